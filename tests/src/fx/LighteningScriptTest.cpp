/*
 * Checks the flickering line that LighteningScript draws from its own object to a target: the
 * renderer and texture cells it sets up, the jitter of the inner points and the pace of its steps.
 * Some tests call Initialize and StepLine by hand to look at single steps, while others let frames
 * run and count the steps with StepsIn. The expected positions rest on the places that SetUp gives
 * the two objects.
 */
#include "fx/LighteningScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "support/GameTest.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

class LighteningScriptTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* far = Make("Target");
        far->transform->SetPosition({4, 0, 0});
        Engine::GameObject* near = Make("Line");
        near->transform->SetPosition({0, 1, 0});
        script = near->AddComponent<LighteningScript>();
        script->mat = sheet;
        script->SetTargetObject(far);
    }

    // Steps taken since the last call, read from the advancing cell.
    int StepsIn(float seconds) {
        int steps = 0;
        int cell = script->index;
        // Reckons with 60 frames to the second, so 0.5 s is 30 frames.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
            Step();
            // Adding max before the modulo keeps the difference from going negative when the cell
            // starts over: from 15 to 0 with 16 cells, (0 - 15 + 16) % 16 is 1. It needs a max
            // other than 0, and a full round within one frame would count as 0.
            steps += (script->index - cell + script->max) % script->max;
            cell = script->index;
        }
        return steps;
    }

    // The test and the script hold the same material, so the scale and offset that the script sets
    // can be read here.
    std::shared_ptr<Engine::Material> sheet = std::make_shared<Engine::Material>("Sheet");
    LighteningScript* script = nullptr;
};

TEST_F(LighteningScriptTest, InitializeBuildsTheRendererAndTheCellTable) {
    script->Initialize();
    ASSERT_TRUE(script->rend);
    EXPECT_EQ(script->rend->gameObject, script->gameObject);
    EXPECT_EQ(script->rend->SharedMaterial(), sheet);
    EXPECT_EQ(script->rend->PositionCount(), 5);
    EXPECT_EQ(script->rend->sortingLayerName, "Foreground");
    EXPECT_TRUE(script->run);
    EXPECT_EQ(script->max, 16);
    // Two columns and eight rows make the 16 cells, each 1/2 wide and 1/8 high.
    EXPECT_EQ(script->size, Vector2(0.5f, 0.125f));
    EXPECT_EQ(sheet->MainTextureScale(), Vector2(0.5f, 0.125f));
    ASSERT_EQ(script->offsets.size(), 16u);
    EXPECT_EQ(script->offsets[0], Vector2(0, 0));
    // Cells run along a row before going up to the next: cell 3 is column 1 of row 1, and cell 14
    // is column 0 of row 7, with 7 * 0.125 = 0.875.
    EXPECT_EQ(script->offsets[3], Vector2(0.5f, 0.125f));
    EXPECT_EQ(script->offsets[14], Vector2(0, 0.875f));
}

TEST_F(LighteningScriptTest, TextureStepsThroughEveryCellAndStartsOver) {
    script->Initialize();
    std::vector<Vector2> seen;
    // Sixteen steps must show 16 different cells, and the seventeenth must land where the first
    // one did.
    for (int step = 0; step < 17; ++step) {
        script->StepLine();
        seen.push_back(sheet->MainTextureOffset());
    }
    EXPECT_EQ(seen[0], Vector2(0.5f, 0)); // the first step moves on to cell 1
    EXPECT_EQ(seen[2], Vector2(0.5f, 0.125f));
    std::set<std::pair<float, float>> cells;
    for (int i = 0; i < 16; ++i)
        cells.insert({seen[i].x, seen[i].y});
    EXPECT_EQ(cells.size(), 16u);
    EXPECT_EQ(seen[16], seen[0]);
    // Initialize alone leaves the line on "Foreground"; stepping it moves it to this layer.
    EXPECT_EQ(script->rend->sortingLayerName, "New Layer 2");
    EXPECT_EQ(script->rend->sortingOrder, 500);
}

struct LineCase {
    const char* name;
    int points;
    bool distanceBasedDisplacement;
    bool zDisplacement;
    // With jitter by distance, 5 points on a line of length 4.12 allow 4.12 * 0.1 / 5, about 0.08.
    // Fixed jitter allows 0.1 at any length.
    float range; // the largest jitter of an inner point
};

// GoogleTest finds this function by its name and argument type, and uses it to print a case by
// name when a test fails.
void PrintTo(const LineCase& line, std::ostream* out) {
    *out << line.name;
}

class LighteningScriptLineTest : public LighteningScriptTest,
                                 public ::testing::WithParamInterface<LineCase> {};

// From A = (0, 1, 0) to B = (4, 0, 0): |A - B| is the square root of 17.
INSTANTIATE_TEST_SUITE_P(Lines, LighteningScriptLineTest,
                         ::testing::Values(LineCase{"TwoPointsMakeAStraightSegment", 2, true, false, 0},
                                           LineCase{"JitterGrowsWithLength", 5, true, false,
                                                    std::sqrt(17.0f) * 0.1f / 5},
                                           LineCase{"FixedJitter", 5, false, false, 0.1f},
                                           LineCase{"DepthJitterToo", 8, false, true, 0.1f}),
                         [](const auto& info) { return info.param.name; });

TEST_P(LighteningScriptLineTest, EndsSitOnTheObjectsAndInnerPointsJitterAroundTheLine) {
    const LineCase& line = GetParam();
    // Set before Initialize, which already gives the renderer its number of points.
    script->points = line.points;
    script->distanceBasedDisplacement = line.distanceBasedDisplacement;
    script->zDisplacement = line.zDisplacement;
    script->Initialize();
    script->StepLine();
    const std::vector<Vector3> first = script->rend->Positions();
    script->StepLine();
    const std::vector<Vector3> points = script->rend->Positions();

    ASSERT_EQ(points.size(), static_cast<size_t>(line.points));
    EXPECT_EQ(points.front(), Vector3(0, 1, 0));
    EXPECT_EQ(points.back(), Vector3(4, 0.5f, 0)); // the target raised by half a ball
    bool depthMoved = false;
    for (int i = 1; i < line.points - 1; ++i) {
        // With 5 points, i = 1 gives t = 0.25 and the place (1, 0.75, 0). Inner points are
        // measured against the line to the target's own position, not to the raised end.
        const float t = static_cast<float>(i) / static_cast<float>(line.points - 1);
        const Vector3 onLine = Vector3(0, 1, 0) + (Vector3(4, 0, 0) - Vector3(0, 1, 0)) * t;
        EXPECT_LE(std::abs(points[i].x - onLine.x), line.range + 1e-5f);
        EXPECT_LE(std::abs(points[i].y - onLine.y), line.range + 1e-5f);
        EXPECT_LE(std::abs(points[i].z), line.range + 1e-5f);
        EXPECT_NE(points[i], first[i]) << "inner point " << i << " should take a new place each step";
        depthMoved = depthMoved || points[i].z != 0;
    }
    // Depth has to move when it is asked for and stay exactly 0 otherwise. The two-point line has
    // no inner points, so nothing moves there.
    EXPECT_EQ(depthMoved, line.zDisplacement);
}

TEST_F(LighteningScriptTest, RunsByItselfAndStopsWhileItsObjectIsInactive) {
    Step();
    ASSERT_TRUE(script->rend);
    const int running = StepsIn(1);
    // That is one step in every three frames on average.
    EXPECT_EQ(running, 20); // steps per second

    script->gameObject->SetActive(false);
    EXPECT_FALSE(script->rend->IsEnabled());
    EXPECT_FALSE(script->run);
    EXPECT_EQ(StepsIn(0.5f), 0);

    script->gameObject->SetActive(true);
    EXPECT_TRUE(script->rend->IsEnabled());
    // The same pace as before shows that the stepping resumed once and not twice.
    EXPECT_EQ(StepsIn(1), running);
}

TEST_F(LighteningScriptTest, DisabledAndEnabledAgainInOneFrameStillStepsOnce) {
    Step();
    const int running = StepsIn(1);
    // No frame passes between the two calls. If the old stepping went on beside a newly started
    // one, the count would double.
    script->SetEnabled(false);
    script->SetEnabled(true);
    EXPECT_EQ(StepsIn(1), running);
}

} // namespace
