#pragma once
// The two ways a simulator command fails, told apart by the exit status.
#include <stdexcept>

namespace Sim {

// Bad arguments or input: exit status 2, with this one message.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game could not be run as asked: exit status 1.
struct InternalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace Sim
