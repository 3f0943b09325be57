/*
 * Tests how gutter layouts are read, measured and judged. ReadText checks the form of a text and
 * gives one error; Load adds the measured path and the rules of CheckLayout, which takes the
 * length that NeededLength works out from the level table. The failure tests break one thing at a
 * time in a layout known to be good and look for a fragment of the message. The assets folder is a
 * setting shared by the whole process, so the test that moves it has to put it back.
 */
#include "levels/GutterLayouts.h"

#include "frame/AssetsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(GutterLayoutsTest, EveryShippedLayoutIsPlayableForItsLevels) {
    const CellDataFile::Result table = CellDataFile::Load();
    ASSERT_TRUE(table.Ok()) << table.error;
    // The cannon's and the door's place in each layout.
    const struct {
        // Entry i belongs to layout i + 1. The array takes its size from kLayoutCount, so a layout
        // added without an entry here still compiles and is then compared with default vectors.
        Vector3 canon, canonAngles, door, doorAngles;
    } places[GutterLayouts::kLayoutCount] = {
        {{0.24f, 0, -0.3f}, {0, 180, 0}, {-1.07f, 0, -2.05f}, {0, 0, 0}},
        {{0.28f, 0, 0}, {0, 0, 0}, {2.29f, 0, 2.4f}, {0, 90, 0}},
        {{0.28f, 0, 0.3f}, {0, 180, 0}, {2.05f, 0, -1.86f}, {0, 52.74f, 0}},
        {{0.76f, 0, 2.58f}, {0, 180, 0}, {2.23f, 0, -2.04f}, {0, 90, 0}},
        {{0.28f, 0, 2.77f}, {0, 180, 0}, {1.49f, 0, -2.3f}, {0, 90, 0}},
        {{-0.19f, 0, 0.27f}, {0, 300, 0}, {-1.36f, 0, 2.61f}, {0, 0, 0}},
    };
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        const std::string name = GutterLayouts::ResourcePath(number);
        const GutterLayouts::Result result = GutterLayouts::Load(number);
        ASSERT_TRUE(result.Ok()) << result.error;
        const GutterLayout& layout = result.layout;
        // Comparing with an empty list makes a failure print the problems found. The needed length
        // comes from the shipped table, so a change there can fail this check with the layout
        // files untouched.
        EXPECT_EQ(GutterLayouts::CheckLayout(layout, GutterLayouts::NeededLength(table.cellData, number)),
                  std::vector<std::string>{})
            << name;
        ExpectNear(layout.canonPosition, places[number - 1].canon, name + " cannon");
        ExpectNear(layout.canonAngles, places[number - 1].canonAngles, name + " cannon angles");
        ExpectNear(layout.doorPosition, places[number - 1].door, name + " door");
        ExpectNear(layout.doorAngles, places[number - 1].doorAngles, name + " door angles");
    }
}

// Load hands on the path its checks measured, and the verdict kept for a layout's text is
// not given for a file changed since.
TEST(GutterLayoutsTest, LoadGivesTheMeasuredPathAndChecksAChangedFileAgain) {
    const GutterLayouts::Result shipped = GutterLayouts::Load(2);
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    ASSERT_NE(shipped.path, nullptr);
    // Built anew from the same control points, so the comparisons below can be exact: the same
    // input through the same construction gives the same floats.
    const Engine::BezierPath fresh(shipped.layout.path);
    EXPECT_EQ(shipped.path->ControlPoints(), fresh.ControlPoints());
    EXPECT_EQ(shipped.path->Length(), fresh.Length());
    for (float d = 0; d < fresh.Length(); d += 1.7f)
        EXPECT_EQ(shipped.path->GetPointAtDistance(d), fresh.GetPointAtDistance(d)) << d;
    EXPECT_EQ(GutterLayouts::ReadFile(Frame::AssetsFolder() / "Levels/Gutter2.json").path, nullptr);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("plinkaroo-gutter-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder / "Levels");
    const std::filesystem::path file = folder / "Levels" / "Gutter2.json";
    // Copied before the folder is switched, because AssetsFolder() names the source here and would
    // otherwise lead to the copy itself.
    std::filesystem::copy_file(Frame::AssetsFolder() / "Levels/Gutter2.json", file);
    Frame::SetAssetsFolder(folder);
    // This load has to pass first: it leaves a good verdict behind, and the failure below then
    // shows that changed text is judged afresh.
    EXPECT_TRUE(GutterLayouts::Load(2).Ok());
    nlohmann::json moved = nlohmann::json::parse(std::ifstream(file));
    moved["door"]["position"][0] = moved["door"]["position"][0].get<double>() + 0.5;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it again.
    std::ofstream(file, std::ios::trunc) << moved.dump();
    const GutterLayouts::Result broken = GutterLayouts::Load(2);
    EXPECT_NE(broken.error.find("not at the door"), std::string::npos) << broken.error;
    EXPECT_EQ(broken.path, nullptr);
    // The checks since the switch are EXPECTs, so a failed one still gets here. Left in place, the
    // setting would send later tests to a folder that has been removed.
    Frame::SetAssetsFolder({});
    std::filesystem::remove_all(folder);
}

TEST(GutterLayoutsTest, LoadWithAGivenTableMeasuresAgainstThatTable) {
    const CellDataFile::Result shipped = CellDataFile::Load();
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    const GutterLayouts::Result plain = GutterLayouts::Load(3);
    ASSERT_TRUE(plain.Ok()) << plain.error;
    const GutterLayouts::Result given = GutterLayouts::Load(3, shipped);
    ASSERT_TRUE(given.Ok()) << given.error;
    EXPECT_EQ(given.path->Length(), plain.path->Length());

    // Level 3 asking for more start balls than the path holds, then the shipped table again:
    // each answer is the one for the table given, not the one kept from before.
    CellDataFile::Result crowded = shipped;
    // Index 2 is level 3, which plays layout 3. At no less than a ball's diameter of 0.5 each,
    // 100000 balls ask for more than 50000 of path. The change is made in a copy, so shipped keeps
    // its row for the next load.
    crowded.cellData.m_Items[2].startAmount = 100000;
    const GutterLayouts::Result tooShort = GutterLayouts::Load(3, crowded);
    EXPECT_NE(tooShort.error.find("its levels need"), std::string::npos) << tooShort.error;
    EXPECT_TRUE(GutterLayouts::Load(3, shipped).Ok());
    // A table that cannot be read leaves only the room after the start.
    const CellDataFile::Result unread{CellData{}, "Level table: the file cannot be opened"};
    EXPECT_TRUE(GutterLayouts::Load(3, unread).Ok());
}

TEST(GutterLayoutsTest, TheChecksFindEachBrokenRule) {
    const GutterLayouts::Result base = GutterLayouts::Load(1);
    ASSERT_TRUE(base.Ok()) << base.error;
    ASSERT_TRUE(GutterLayouts::CheckLayout(base.layout, 20.0f).empty());
    const struct {
        const char* problem;
        std::function<void(GutterLayout&)> breakIt;
        float neededLength = 20.0f;
    } cases[] = {
        {"path[5] is not on the floor", [](GutterLayout& l) { l.path[5].y = 0.2f; }},
        {"path[2] lies outside the floor", [](GutterLayout& l) { l.path[2].x = 3.7f; }},
        {"not at the door", [](GutterLayout& l) { l.doorPosition.x += 0.5f; }},
        {"of the cannon",
         [](GutterLayout& l) {
             l.canonPosition = {2.0f, 0, 0};
         }},
        {"closer than 0.8",
         [](GutterLayout& l) {
             // Points 9 to 11 are the first three control points of the fourth segment (3 * 3 + 0,
             // 1 and 2); putting them on one place drags the curve there.
             l.path[9] = l.path[10] = l.path[11] = {-2.9f, 0, 0};
         }},
        {"degrees around the cannon",
         [](GutterLayout& l) {
             l.canonPosition = {-2.0f, 0, 6.0f};
         }},
        {"its levels need 100", [](GutterLayout&) {}, 100.0f},
        {"long, more than 1e+03",
         [](GutterLayout& l) {
             // The floor grows first, so that x = -99 and x = 99 stay within its half width of
             // 100. Neighbouring control points then lie at least 198 apart, which stretches the
             // path past the limit of 1000.
             l.floorWidth = l.floorDepth = 200;
             for (size_t i = 0; i < l.path.size(); ++i)
                 l.path[i].x = i % 2 == 0 ? -99.0f : 99.0f;
         }},
    };
    for (const auto& c : cases) {
        GutterLayout layout = base.layout;
        c.breakIt(layout);
        const std::vector<std::string> problems = GutterLayouts::CheckLayout(layout, c.neededLength);
        // One break can upset several rules at once, so the wanted message may stand anywhere in
        // the list and others beside it are accepted.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
            << c.problem << "; found: " << ::testing::PrintToString(problems);
    }
}

TEST(GutterLayoutsTest, ABadFileGivesOneErrorNamingTheFileAndTheField) {
    const nlohmann::json good = {
        {"path", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"canon", {{"position", {0, 0, 1}}, {"angles", {0, 180, 0}}}},
        {"door", {{"position", {3, 0, 0}}, {"angles", {0, 0, 0}}}},
        {"floor", {{"width", 7.2}, {"depth", 12}}},
    };
    // Four points are the smallest open path, 3 * 1 + 1. This one is just 3 long: ReadText does
    // not ask whether a level has room on it.
    ASSERT_TRUE(GutterLayouts::ReadText(good.dump(), "g.json").Ok());
    const struct {
        const char* error;
        std::function<void(nlohmann::json&)> breakIt;
    } cases[] = {
        {"the file is not JSON", nullptr},
        {R"("path" holds 6 points; an open path needs 3n + 1)",
         [](nlohmann::json& j) {
             j["path"].insert(j["path"].end(), {{4, 0, 0}, {5, 0, 0}});
         }},
        {R"("path[1]" is not a point of three numbers)",
         [](nlohmann::json& j) {
             j["path"][1] = {1, 0};
         }},
        {R"("path" is missing)", [](nlohmann::json& j) { j.erase("path"); }},
        {R"("canon" is missing)", [](nlohmann::json& j) { j.erase("canon"); }},
        {R"("door.angles" is missing)", [](nlohmann::json& j) { j["door"].erase("angles"); }},
        {R"("door.position" is not a point)", [](nlohmann::json& j) { j["door"]["position"] = "left"; }},
        {R"("floor.width" is not a number above 0)", [](nlohmann::json& j) { j["floor"]["width"] = 0; }},
        {R"("doors" is not a field)", [](nlohmann::json& j) { j["doors"] = 1; }},
        // Far points would make the path and its checks run on without end.
        {R"("path[2]" lies further than 100 from the origin)",
         [](nlohmann::json& j) { j["path"][2][0] = 1e7; }},
        {R"("path[1]" lies further)", [](nlohmann::json& j) { j["path"][1][2] = -1e300; }},
        {R"("canon.position" lies further)", [](nlohmann::json& j) { j["canon"]["position"][0] = 5e3; }},
        {R"("floor.depth" is above 200)", [](nlohmann::json& j) { j["floor"]["depth"] = 1e30; }},
    };
    for (const auto& c : cases) {
        nlohmann::json broken = good;
        // Cut off inside an array, this text stays in use for the case without a breakIt. Changing
        // the document could not produce it, since dump() writes well-formed JSON.
        std::string text = "{\"path\": [";
        if (c.breakIt) {
            c.breakIt(broken);
            text = broken.dump();
        }
        const GutterLayouts::Result result = GutterLayouts::ReadText(text, "Levels/Gutter9.json");
        EXPECT_FALSE(result.Ok()) << c.error;
        // rfind from position 0 can match at the very start and nowhere else, so this is a prefix
        // test. The name is a label passed along with the text.
        EXPECT_EQ(result.error.rfind("Gutter layout Levels/Gutter9.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_TRUE(result.layout.path.empty()) << c.error;
    }
}

TEST(GutterLayoutsTest, ALayoutNeedsRoomForTheStartBallsOfEveryLevelOnIt) {
    CellData::Item row;
    row.initDistance = 3;
    row.startAmount = 10;
    row.startSpeed = 2.0f;
    row.startperiod = 0.3f; // the chain rolls 0.6 between two spawns
    // 0.3 s at speed 2 rolls 0.6, more than a ball's diameter of 0.5, so the roll sets the
    // spacing. 2 / 60 adds a sixtieth of a second's roll per ball, giving 3 + 10 * 0.6333 = 9.333.
    EXPECT_NEAR(GutterLayouts::StartRushLength(row), 3 + 10 * (0.6f + 2.0f / 60), 1e-4f);
    row.startperiod = 0.1f; // spawns wait for the head: a ball's diameter each
    // 0.1 s at speed 2 rolls just 0.2, so the diameter takes over: 3 + 10 * 0.5333 = 8.333.
    EXPECT_NEAR(GutterLayouts::StartRushLength(row), 3 + 10 * (0.5f + 2.0f / 60), 1e-4f);

    // Level n plays layout n; levels from 7 on draw theirs from 1 … 5.
    CellData table;
    table.m_Items.resize(8);
    table.m_Items[1].startAmount = 4;  // level 2
    table.m_Items[5].startAmount = 40; // level 6
    table.m_Items[7].startAmount = 20; // level 8 and beyond
    const auto needs = [&](int startAmount) {
        CellData::Item r;
        r.startAmount = startAmount;
        return GutterLayouts::StartRushLength(r) + GutterLayouts::kRoomAfterStart;
    };
    EXPECT_FLOAT_EQ(GutterLayouts::NeededLength(table, 6), needs(40));
    // Layout 2 serves level 2 with 4 balls and can also be drawn by level 8 with 20, and the
    // larger need counts. Layout 6 is outside the draw, so level 6 alone decides it above.
    EXPECT_FLOAT_EQ(GutterLayouts::NeededLength(table, 2), needs(20));
    table.m_Items.resize(3); // levels 3 and beyond play the last row
    table.m_Items[2].startAmount = 12;
    EXPECT_FLOAT_EQ(GutterLayouts::NeededLength(table, 1), needs(12));
    // Level 6 has lost its own row and its 40 balls, so it asks for the last row's 12 like the
    // levels that draw.
    EXPECT_FLOAT_EQ(GutterLayouts::NeededLength(table, 6), needs(12));
}

} // namespace
