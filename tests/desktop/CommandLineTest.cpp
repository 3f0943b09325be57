// The desktop game's command line: what it accepts, and one line with status 2 for the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/CommandLine.h"

namespace {

// Builds the argument array a C main would get, with the program name in front as argv[0].
Desktop::CommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "plinkaroo");
    // These pointers point into the strings of the by-value parameter, so the program name is
    // inserted first: growing the vector later could move the strings and leave the pointers
    // dangling.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return Desktop::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(DesktopCommandLineTest, EveryOptionIsRead) {
    const Desktop::CommandLine line =
        Parse({"--data-dir", "/tmp/p", "--seed", "7", "--level", "4", "--fullscreen", "--size", "540x960",
               "--mute", "--autoplay", "random", "--frames", "120", "--screenshot", "last.png", "--fast"});
    // An empty exitCode means the line was accepted; on a refusal the message is printed with the
    // failure.
    ASSERT_FALSE(line.exitCode) << line.output;
    const Desktop::DesktopOptions& options = line.options;
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/p"));
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.level, 4);
    EXPECT_TRUE(options.fullscreen);
    // An ASSERT, because the next lines dereference the size.
    ASSERT_TRUE(options.size);
    EXPECT_EQ(options.size->width, 540);
    EXPECT_EQ(options.size->height, 960);
    EXPECT_TRUE(options.mute);
    EXPECT_EQ(options.autoplay, "random");
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshot, std::filesystem::path("last.png"));
    EXPECT_TRUE(options.fast);

    const Desktop::CommandLine plain = Parse({});
    EXPECT_FALSE(plain.exitCode);
    EXPECT_FALSE(plain.options.seed);
    EXPECT_FALSE(plain.options.level);
    EXPECT_TRUE(plain.options.autoplay.empty());
}

TEST(DesktopCommandLineTest, BadArgumentsGiveOneLineAndStatusTwo) {
    // Each row is one whole command line that must be refused. The sizes cover a missing height, a
    // zero width, a third number and no digits. The last row pairs two options, and its "greedy"
    // is a value the autoplay option takes elsewhere.
    const std::vector<std::vector<std::string>> cases = {
        {"--fly"},
        {"--level", "0"},
        {"--level", "x"},
        {"--seed", "-1"},
        {"--size", "540"},
        {"--size", "0x960"},
        {"--size", "540x960x2"},
        {"--size", "axb"},
        {"--frames", "0"},
        {"--autoplay", "smart"},
        {"--data-dir", ""},
        {"--screenshot", ""},
        {"extra-argument"},
        {"--record", "r.jsonl"},
        {"--autoplay", "greedy", "--replay", "r.jsonl"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const Desktop::CommandLine line = Parse(arguments);
        // Stops the test at the first accepted row, as the next line dereferences exitCode.
        ASSERT_TRUE(line.exitCode) << arguments.front();
        EXPECT_EQ(*line.exitCode, Desktop::kBadArguments) << arguments.front();
        // No line break is allowed anywhere, not even at the end.
        EXPECT_EQ(line.output.find('\n'), std::string::npos) << line.output;
        // Searching backwards from position 0 can match only at the start, so 0 means the output
        // begins with the prefix and a mismatch gives npos.
        EXPECT_EQ(line.output.rfind("plinkaroo: ", 0), 0u) << line.output;
    }
}

TEST(DesktopCommandLineTest, HelpListsTheOptionsKeysAndExamples) {
    const Desktop::CommandLine line = Parse({"--help"});
    ASSERT_TRUE(line.exitCode);
    // Help sets an exit code too, so a set code means stop, and only its value tells success from
    // failure.
    EXPECT_EQ(*line.exitCode, 0);
    // EXPECT inside the loop lets one run report every missing word.
    for (const char* part : {"--autoplay", "--screenshot", "Examples:", "Esc", "Space", "F11", "music",
                             "sound", "plinkaroo-sim"})
        EXPECT_NE(line.output.find(part), std::string::npos) << part;
}

} // namespace
