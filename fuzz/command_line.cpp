// The simulator's command line: any arguments give an exit status of 0, 1 or 2 and never hand
// the session a level out of range (the session checks its other options itself). The session
// is replaced by a check of what it is given, so that no level is played; the input is the
// arguments, one per line.
#include "FuzzTarget.h"
#include "frame/JsonData.h"
#include "sim/core/PlaySession.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int SimMain(int argc, char** argv);

// The linker sends the command line's calls of Sim::PlayLevels here (--wrap, see CMakeLists.txt).
std::vector<Sim::PlayResult>
CheckedPlayLevels(const Sim::PlayOptions& options, const Sim::RunLimits& limits,
                  const Sim::LevelReport& report) asm("__wrap__ZN3Sim10PlayLevelsERKNS_11PlayOptionsERKNS_"
                                                      "9RunLimitsERKSt8functionIFvRKNS_10PlayResultEEE");

std::vector<Sim::PlayResult> CheckedPlayLevels(const Sim::PlayOptions& options, const Sim::RunLimits& limits,
                                               const Sim::LevelReport&) {
    Fuzz::Require(options.continueSaved || (options.level >= 1 && options.level <= Frame::kMaxLevel));
    Fuzz::Require(limits.lastLevel <= Frame::kMaxLevel && limits.tries >= 1);
    return {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"plinkaroo-sim"};
    std::string current;
    for (const char c : Fuzz::Text(data, size)) {
        if (c == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) arguments.push_back(current);
    // A real scenario or replay file would be run in full (their readers have targets of their
    // own), and balance starts worker processes.
    if (arguments.size() > 1 && arguments[1] == "balance") return 0;
    for (const std::string& argument : arguments)
        if (std::error_code code; std::filesystem::is_regular_file(argument, code)) return 0;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = SimMain(static_cast<int>(arguments.size()), argv.data());
    Fuzz::Require(status == 0 || status == 1 || status == 2);
    return 0;
}
