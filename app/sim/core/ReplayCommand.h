#pragma once
// plinkaroo-sim replay FILE: plays a replay headless and checks every recorded state.
//
// Exit status: 0 when every check agrees; 1 when one differs (the message names the first
// frame that differs and what differed); a file that is not a replay throws ReplayFileError
// (exit status 2, one line).
#include <filesystem>
#include <ostream>

namespace Sim {

int RunReplayCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

} // namespace Sim
