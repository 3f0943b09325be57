// Reading replay files a user may have damaged: numbers out of range and deep nesting are a
// ReplayFileError naming the line and the field, not a narrowed number or a crash.
#include "sim/core/Replay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A default header with its build filled in goes through the real ToJson, and update() then
// overwrites just the keys in changes, so a test line is complete apart from the one value under
// test.
std::string HeaderLine(const nlohmann::json& changes = nlohmann::json::object()) {
    Sim::ReplayHeader header;
    header.build = "0.1+test";
    nlohmann::json line = Sim::ToJson(header);
    line.update(changes);
    return line.dump() + "\n";
}

// Two values would look harmless if narrowed to 32 bits: level 4294967297 (2^32 + 1) would become
// 1 and frame 4294967296 would become 0. A step of 1e-300 would become 0 as a float, and an x of
// 1e300 does not fit one.
TEST(ReplayFileTest, NumbersOutOfRangeAndDeepNestingAreRefused) {
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {HeaderLine({{"level", 0}}), "line 1: bad field 'level'"},
        {HeaderLine({{"level", 100001}}), "line 1: bad field 'level'"},
        {HeaderLine({{"level", 4294967297}}), "line 1: bad field 'level'"},
        {HeaderLine({{"step", 1e-300}}), "line 1: bad field 'step'"},
        {HeaderLine() + R"({"frame": 4294967296, "input": "finger_down", "id": 0, "x": 1, "y": 1})",
         "line 2: bad field 'frame'"},
        {HeaderLine() + R"({"frame": 1, "input": "finger_down", "id": 0, "x": 1e300, "y": 1})",
         "line 2: bad field 'x'"},
        {HeaderLine() + R"({"frame": 1, "check": )" + std::string(100000, '[') + std::string(100000, ']') +
             "}",
         "line 2 is nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        // The nested case is over 200,000 characters long, so the trace shows just its start.
        SCOPED_TRACE(c.text.substr(0, 160));
        std::istringstream in(c.text);
        try {
            Sim::ReadReplay(in, "game.replay");
            // Reached when ReadReplay returns instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const Sim::ReplayFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

} // namespace
