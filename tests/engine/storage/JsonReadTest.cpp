/*
 * Checks that JSON reading refuses texts nested too deeply, tells its kinds of failure apart by
 * message and can keep keys in their written order. Texts are parsed directly first, then through
 * files in a temporary folder. A result carries both a value and an error, and a failed one has a
 * discarded value.
 */
#include "engine/storage/JsonRead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace Engine {
namespace {

// Wraps the inner text in that many array brackets: Nested(2, "1") gives [[1]].
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReadTest, TextsNestedDeeperThanTheLimitAreRefusedBeforeParsing) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The limit itself still passes and one more level fails. Objects count like arrays, so an
    // object around kMaxDepth arrays is one level too deep.
    const Case cases[] = {
        {Nested(JsonRead::kMaxDepth), true},
        {Nested(JsonRead::kMaxDepth + 1), false},
        {Nested(100000), false}, // would exhaust the stack of a recursive reader
        {"{\"a\":" + Nested(JsonRead::kMaxDepth) + "}", false},
        // Brackets inside strings, escaped quotes included, are text.
        {"[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]", true},
        {std::string(100000, '['), false}, // unbalanced and not JSON either
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because some cases are up to 200,000 long.
        SCOPED_TRACE(c.text.substr(0, 80));
        const JsonRead::Parsed parsed = JsonRead::Parse(c.text);
        EXPECT_EQ(parsed.Ok(), c.ok) << parsed.error;
        EXPECT_EQ(parsed.value.is_discarded(), !c.ok);
    }
    EXPECT_EQ(JsonRead::Parse(Nested(65)).error, "is nested deeper than 64 levels");
    EXPECT_EQ(JsonRead::Parse("{").error, "is not JSON");
    // With sorted keys the first would be "a".
    EXPECT_EQ(JsonRead::ParseOrdered(R"({"b": 1, "a": 2})").value.begin().key(), "b");
}

TEST(JsonReadTest, AFileThatCannotBeReadIsToldApartFromOneThatIsNotJson) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("jsonread-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bad.json") << "{";
    std::ofstream(folder / "good.json") << R"({"a": [1]})";

    EXPECT_EQ(JsonRead::ParseFile(folder).error, "is a directory");
    EXPECT_EQ(JsonRead::ParseFile(folder / "none.json").error, "cannot be read: No such file or directory");
    EXPECT_EQ(JsonRead::ParseFile(folder / "bad.json").error, "is not JSON");
    EXPECT_EQ(JsonRead::ParseFile(folder / "good.json").value["a"][0], 1);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Engine
