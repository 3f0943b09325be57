/*
 * Turns argv into a CommandLine with CLI11, without printing or ending the program itself. Some
 * options are bound straight to fields of DesktopOptions, the others to locals. Once the parse
 * succeeds, the locals whose option was really given are checked and copied into the optional
 * fields, so an option left out stays empty and the caller can choose its own default. A set
 * exitCode tells the caller to print the output text and stop.
 */
#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

#include "frame/JsonData.h"

namespace Desktop {

namespace {

constexpr const char* kExamples = R"(Examples:
  plinkaroo                              play, starting at the level after your last win
  plinkaroo --level 5 --size 540x960     play level 5 in a 540x960 window
  plinkaroo --autoplay greedy --level 3  watch the greedy bot play from level 3
  plinkaroo --autoplay random --frames 600 --screenshot shot.png --mute
                                         let a bot play 10 seconds, save the last picture
Without a display, a bot plays in the simulator instead: plinkaroo-sim play --level 1

Controls:
  mouse or touch   tap the floor to aim and shoot; tap the frog to swap balls
  Space            swap the ball in the cannon with the next one
  Esc              open or close the settings
  M                music on or off
  S                sound on or off
  F11, Alt+Enter   fullscreen on or off

The save is kept in $XDG_DATA_HOME/plinkaroo (else ~/.local/share/plinkaroo), or in
--data-dir. Exit status: 0 when the game ran, 2 for bad arguments or no display, 1 when the
game failed.)";

// Succeeds only when the whole text is one number in the range of int: from_chars takes no leading
// space or plus sign and reports overflow, and the test against end refuses leftovers. "540"
// passes; "540px" and an empty text fail, though value may already have been written.
bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

} // namespace

std::optional<PixelSize> ParseSize(const std::string& text) {
    // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which ParseInt refuses.
    // An x at the very end leaves an empty height, which is refused too.
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    PixelSize size;
    if (!ParseInt(std::string_view(text).substr(0, cross), size.width) ||
        !ParseInt(std::string_view(text).substr(cross + 1), size.height) || size.width < 1 || size.height < 1)
        return std::nullopt;
    return size;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    DesktopOptions& options = result.options;
    CLI::App app{"Plinkaroo: shoot numbered balls into the rolling chain; equal neighbours are eaten "
                 "and doubled."};
    app.footer(kExamples);
    const CLI::Range oneOrMore(1, std::numeric_limits<int>::max());

    // CLI11 keeps references to these locals and fills them during parse, so they have to live as
    // long as app is used.
    std::string dataDir;
    uint64_t seed = 0;
    int level = 0;
    std::string size;
    std::string screenshot;
    CLI::Option* dataDirOption = app.add_option("--data-dir", dataDir, "Folder of the player's save");
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the game's random streams (and the bot's)")
            ->check(CLI::NonNegativeNumber);
    CLI::Option* levelOption =
        app.add_option("--level", level, "Start at this level (it becomes the player's level)")
            ->check(CLI::Range(1, Frame::kMaxLevel));
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
    CLI::Option* sizeOption = app.add_option("--size", size, "Window size WxH in points, e.g. 540x960");
    app.add_flag("--mute", options.mute, "No sound: the audio device is not opened");
    // The comparison is case-sensitive: "greedy" is accepted, "Greedy" is a parse error.
    app.add_option("--autoplay", options.autoplay, "A bot plays, visibly: greedy or random")
        ->check(CLI::IsMember({"greedy", "random"}));
    app.add_option("--frames", options.frames, "Quit after N frames of the game")->check(oneOrMore);
    CLI::Option* screenshotOption =
        app.add_option("--screenshot", screenshot, "Save the last frame as a PNG file");
    app.add_flag("--fast", options.fast, "One step per drawn frame, as fast as it goes (tests)");

    try {
        // CallForHelp derives from ParseError, so its handler has to stay first; otherwise --help
        // would end with kBadArguments and an error line.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitCode = kBadArguments;
        result.output = std::string("plinkaroo: ") + error.what();
        return result;
    }
    // An Option tests true when it was given on the command line, which the bound string alone
    // cannot tell.
    if (*sizeOption) {
        options.size = ParseSize(size);
        if (!options.size) {
            result.exitCode = kBadArguments;
            result.output =
                "plinkaroo: --size must be WxH with whole numbers of 1 or more, not '" + size + "'";
            return result;
        }
    }
    if (*dataDirOption) {
        // Given but empty is an error, while an option left out never gets here.
        if (dataDir.empty()) {
            result.exitCode = kBadArguments;
            result.output = "plinkaroo: --data-dir needs a folder";
            return result;
        }
        options.dataDir = dataDir;
    }
    if (*screenshotOption) {
        if (screenshot.empty()) {
            result.exitCode = kBadArguments;
            result.output = "plinkaroo: --screenshot needs a file name";
            return result;
        }
        options.screenshot = screenshot;
    }
    // Thanks to this test --seed 0 is a real seed, distinct from no seed at all.
    if (*seedOption) options.seed = seed;
    if (*levelOption) options.level = level;
    return result;
}

} // namespace Desktop
