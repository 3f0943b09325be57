#pragma once
// A path in the temporary folder that no other test process uses at the same time.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace SimTesting {

inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("plinkaroo-" + std::to_string(static_cast<long>(getpid())) + "-" + name);
}

} // namespace SimTesting
