/*
 * Runs the Input queries against a scripted source, one frame at a time. The fixture hands the
 * script to the world's InputSystem; a test queues presses, moves or clicks, calls driver.Step and
 * then reads Input. Queued events show only from the next step, and down, up, Began and Ended each
 * last one frame. The first finger also moves the pointer and works button 0, while a mouse click
 * makes no touch.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace Engine;

namespace {

struct InputTest : ::testing::Test {
    InputTest() {
        // Captured messages outlast a test, and one test counts errors exactly, so each starts
        // from an empty log.
        Log::ClearCaptured();
        world.System<InputSystem>().SetSource(script);
    }
    // Must stay declared before driver, which is built from it.
    World world;
    HeadlessDriver driver{world};
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();

    // Lists the phases by touch index and is empty without touches, so comparing it checks the
    // number of touches as well.
    std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < Input::TouchCount(); ++i)
            phases.push_back(Input::GetTouch(i).phase);
        return phases;
    }
};

using PhaseList = std::vector<TouchPhase>;

TEST_F(InputTest, TapBeginsInOneFrameAndEndsInTheNext) {
    script->Tap(540, 300);
    EXPECT_EQ(Input::TouchCount(), 0) << "reported from the next frame";
    driver.Step();
    ASSERT_EQ(Phases(), PhaseList{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 300));
    EXPECT_EQ(Input::MousePosition(), Vector3(540, 300, 0)) << "the first finger moves the pointer";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Press and release were queued together, yet the release waits for this frame, so a quick tap
    // is never lost. The ending touch still counts here and is gone one step later.
    driver.Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Ended});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    driver.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldFingerAndButtonHaveOneFrameEdges) {
    script->Press(100, 100);
    driver.Step();
    driver.Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Stationary});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "down lasts one frame";

    // From (100, 100) to (110, 95) gives the delta (10, -5), which falls back to zero in the next
    // frame without a move.
    script->Move(110, 95);
    driver.Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Moved});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    driver.Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Stationary});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    script->Release();
    // The first of these steps shows the release, and the second is already past it.
    driver.Step(2);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "up lasts one frame";
}

TEST_F(InputTest, TwoFingersTappingInOneFrameAreBothSeen) {
    script->Tap(100, 100, 0);
    script->Tap(900, 100, 1);
    driver.Step();
    EXPECT_EQ(Phases(), (PhaseList{TouchPhase::Began, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    driver.Step();
    EXPECT_EQ(Phases(), (PhaseList{TouchPhase::Ended, TouchPhase::Ended}));
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 100, 0)) << "only the first finger moves the pointer";
}

TEST_F(InputTest, ClicksBetweenTwoFramesAreSpreadOverFramesInOrder) {
    script->Click(10, 20, 1);
    script->Click(30, 40, 1);
    std::vector<int> downs, ups;
    // Two clicks make four edges, one per frame: down in 0, up in 1, down in 2, up in 3. The fifth
    // frame shows that nothing follows.
    for (int frame = 0; frame < 5; ++frame) {
        driver.Step();
        if (Input::GetMouseButtonDown(1)) downs.push_back(frame);
        if (Input::GetMouseButtonUp(1)) ups.push_back(frame);
        // The pointer reaches the second click's place by the frame of its button down.
        if (frame == 2) {
            EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
        }
    }
    EXPECT_EQ(downs, (std::vector<int>{0, 2}));
    EXPECT_EQ(ups, (std::vector<int>{1, 3}));
    EXPECT_EQ(Input::TouchCount(), 0) << "a mouse click is no touch";
}

TEST_F(InputTest, CanceledTouchAndQuestionsOutOfRange) {
    script->Press(5, 5, 3);
    driver.Step();
    script->Cancel(3);
    driver.Step();
    EXPECT_EQ(Phases(), PhaseList{TouchPhase::Canceled});
    driver.Step();
    // GetTouch takes an index, not a finger id. With the canceled touch gone, index 0 is out of
    // range and yields a touch with id 0 and one logged error.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "no touch 0"), 1);
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

// Uses no fixture, so no source is ever set and the queries must still answer with empty values.
TEST(InputWithoutSourceTest, ThereIsNoInput) {
    World world;
    world.Tick(1.0f / 60);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
}

} // namespace
