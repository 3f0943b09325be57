#pragma once
// The desktop game's command line:
//
//   plinkaroo [--data-dir DIR] [--seed S] [--level N] [--fullscreen] [--size WxH] [--mute]
//             [--autoplay greedy|random] [--frames N] [--screenshot FILE] [--fast]
//
// A bad argument gives one line on the error stream and exit status 2.
#include <optional>
#include <string>

#include "desktop/DesktopOptions.h"

namespace Desktop {

inline constexpr int kBadArguments = 2;

struct CommandLine {
    DesktopOptions options;
    // Set when the program ends here: 0 after --help, kBadArguments after a bad argument.
    std::optional<int> exitCode;
    std::string output; // the help text or the one-line error, to print as it stands
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// "540x960" gives {540, 960}; nothing for anything else or a side below 1.
std::optional<PixelSize> ParseSize(const std::string& text);

} // namespace Desktop
