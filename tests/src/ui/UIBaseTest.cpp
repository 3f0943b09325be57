/*
 * Checks a panel's lifecycle as callers see it: when its one-shot enter and exit callbacks fire,
 * when it is hidden, and which labels a counter message changes. The helpers register a panel
 * template, open it through the UI manager's stack, then step the headless game frame by frame and
 * compare the frame count with the clip lengths. Panels without an animator finish within the
 * call, animated ones after a wait. The counter tests send messages through the shared
 * MessageCenter and read the label texts back.
 */
#include "ui/UIBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/animation/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/MessageCenter.h"
#include "scene/AnimationTemplates.h"
#include "src/ui/PanelFixture.h"

namespace {

using Frame::DataType;
using UITesting::TestPanel;

constexpr DataType kGoldAndDiamond = DataType::Gold | DataType::Diamond;
constexpr DataType kAll = DataType::Gold | DataType::Level | DataType::Diamond | DataType::Process;

// GoogleTest builds a new fixture for each test, so both counters start at zero. The listeners
// capture it and write to them.
class UIBaseTest : public UITesting::PanelFixture {
protected:
    // A panel opened through the stack, with its enter and exit callbacks counted.
    TestPanel* OpenCounted(bool animated) {
        AddPanelTemplate(Constant::MainUI, animated);
        TestPanel* panel = Open(Constant::MainUI);
        // Tests that also need enters counted add their own listener to enterHander after opening.
        panel->exitHander.AddListener([this] { ++exits; });
        return panel;
    }

    // Frames stepped until the count moves past `before`; -1 when it does not within 2 s.
    int FramesUntil(const int& count, int before) {
        // 120 frames at 1/60 s are the 2 s limit. The count is taken by reference, so increments
        // made by a listener during Step are seen here.
        for (int frame = 1; frame <= 120; ++frame) {
            Step();
            if (count > before) return frame;
        }
        return -1;
    }

    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.5 s gives 30.5, cut to 30. Valid for lengths of zero or more.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

    int enters = 0;
    int exits = 0;
};

TEST_F(UIBaseTest, WithoutAnimatorExitHidesAtOnceAndCallsBackInTheSameCall) {
    TestPanel* panel = OpenCounted(false);
    panel->enterHander.AddListener([this] { ++enters; });
    // Open had already entered the panel before the listener was added, so a second enter is
    // needed to fire it.
    panel->OnEnter();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(panel->enterHander.ListenerCount(), 0) << "callbacks fire once";

    manager->CloseUI();
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
    EXPECT_EQ(exits, 1);
    // The exit listener was dropped when it fired, so exiting again must leave the count at 1.
    panel->OnExit();
    EXPECT_EQ(exits, 1);
}

TEST_F(UIBaseTest, AnimatedPanelCallsBackOneFramePlusTheAnimationLater) {
    TestPanel* panel = OpenCounted(true);
    EXPECT_TRUE(panel->animator->GetCurrentStateInfo().IsName("Enter"));
    panel->enterHander.AddListener([this] { ++enters; });
    // The listener is added after opening but still fires, because the enter wait is only
    // beginning. The extra 1 is the frame the wait takes on top of the clip's length.
    EXPECT_EQ(FramesUntil(enters, 0), 1 + Frames(kEnterLength));

    manager->CloseUI();
    EXPECT_TRUE(panel->animator->GetCurrentStateInfo().IsName("Exit"));
    EXPECT_TRUE(panel->gameObject->ActiveSelf()) << "the exit animation hides it";
    EXPECT_EQ(FramesUntil(exits, 0), 1 + Frames(kExitLength));
    EXPECT_EQ(enters, 1);
}

// With the game's own panel clips the exit really hides the panel: once its wait has run out
// the panel is switched off, and opening it again brings it back in.
TEST_F(UIBaseTest, WithTheShippedPanelClipsTheExitSwitchesThePanelOff) {
    // The animator and the child go onto the template before Open, because the opened panel is
    // cloned from it.
    TestPanel* shipped = AddPanelTemplate(Constant::MainUI);
    shipped->animator = shipped->gameObject->AddComponent<Engine::Animator>(
        AnimationTemplates::Load(AnimationTemplates::kPanel));
    world.CreateGameObject("Window", shipped->transform)->AddComponent<Engine::RectTransform>();
    TestPanel* panel = Open(Constant::MainUI);
    panel->exitHander.AddListener([this] { ++exits; });
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0) << "it fades in";
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1);

    manager->CloseUI();
    // FramesUntil gives -1 on a timeout, so a positive result means that the exit callback came
    // within 2 s. The exact frame is left open here.
    EXPECT_GT(FramesUntil(exits, 0), 0);
    EXPECT_FALSE(panel->gameObject->ActiveInHierarchy()) << "hidden when its exit has been waited for";

    EXPECT_EQ(Open(Constant::MainUI), panel);
    EXPECT_TRUE(panel->gameObject->ActiveInHierarchy());
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1);
}

// Closing neither cancels nor restarts the enter wait. This needs an enter clip more than two
// frames longer than the exit clip, or enters would no longer be 0 when the exit fires.
TEST_F(UIBaseTest, ExitDuringTheEnterWaitLetsBothWaitsRunOut) {
    AddPanelTemplate(Constant::MainUI, true);
    TestPanel* panel = Open(Constant::MainUI);
    panel->enterHander.AddListener([this] { ++enters; });
    panel->exitHander.AddListener([this] { ++exits; });
    const int closedAt = 2;
    Step(closedAt);
    manager->CloseUI();

    const int exitFrames = FramesUntil(exits, 0);
    EXPECT_EQ(exitFrames, 1 + Frames(kExitLength));
    EXPECT_EQ(enters, 0);
    // Counts from the opening: 2 frames before the close, the frames of the exit wait, then those
    // still left until the enter callback.
    const int enterFrames = closedAt + exitFrames + FramesUntil(enters, 0);
    EXPECT_EQ(enterFrames, 1 + Frames(kEnterLength));
}

TEST_F(UIBaseTest, ADestroyedPanelGetsNoCallbackAndLeavesTheMessageCenter) {
    TestPanel* panel = OpenCounted(true);
    Step();
    // A reference to the live list, not a copy, so the second count below sees the panel's
    // removal.
    const std::vector<Frame::IMessage*>& receivers = Frame::MessageCenter::Instance()->m_handles;
    ASSERT_EQ(std::count(receivers.begin(), receivers.end(), panel), 1);
    manager->CloseUI();
    // The exit wait has just begun and takes at least one frame, so the panel is destroyed with
    // its callback still pending.
    world.Destroy(panel->gameObject);
    Step(Frames(1));
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(std::count(receivers.begin(), receivers.end(), static_cast<Frame::IMessage*>(panel)), 0);
}

// Counter messages reach the labels that the panel's flags ask for.
struct CounterCase {
    const char* type;
    DataType flags;
    const char* gold;
    const char* level;
    const char* diamond;
};

// Adds the table row to the fixture, so the test has both OpenCounted and GetParam.
class UIBaseCounterTest : public UIBaseTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(UIBaseCounterTest, MessageUpdatesTheLabelsOfItsFlags) {
    const CounterCase& c = GetParam();
    TestPanel* panel = OpenCounted(false);
    panel->dataType = c.flags;
    auto label = [&](const char* name) {
        auto* text = Make(name, panel->gameObject)->AddComponent<Engine::Text>();
        // The dash marks a label no message has written to, which the table expects wherever the
        // flags or the message type rule a label out.
        text->text = "-";
        return text;
    };
    panel->SetLabels(label("Gold"), label("Level"), label("Diamond"));
    Step(); // the panel registers at its first frame

    Frame::MessagePtr message = Frame::s_message::Make(c.type);
    message->m_ints = {120};
    Frame::MessageCenter::Instance()->add_message(message);
    Step();

    EXPECT_EQ(panel->Gold()->text, c.gold);
    EXPECT_EQ(panel->Level()->text, c.level);
    EXPECT_EQ(panel->Diamond()->text, c.diamond);
}

// The same level message is ignored without the Level flag and shown with it. The last two types
// touch no counter label even with all flags set.
INSTANTIATE_TEST_SUITE_P(Counters, UIBaseCounterTest,
                         ::testing::Values(CounterCase{"UpdateUIGold", kGoldAndDiamond, "120", "-", "-"},
                                           CounterCase{"UpdateUILevel", kGoldAndDiamond, "-", "-", "-"},
                                           CounterCase{"UpdateUIDiamond", kGoldAndDiamond, "-", "-", "120"},
                                           CounterCase{"UpdateUILevel", kAll, "-", "120", "-"},
                                           CounterCase{"UpdateProcess", kAll, "-", "-", "-"},
                                           CounterCase{"ShowTip", kAll, "-", "-", "-"}));

TEST_F(UIBaseTest, ACounterMessageWithoutValueIsIgnored) {
    TestPanel* panel = OpenCounted(false);
    panel->dataType = kGoldAndDiamond;
    // The Diamond flag is on but its label is null, so the second message also checks that a
    // missing label does no harm.
    panel->SetLabels(Make("Gold", panel->gameObject)->AddComponent<Engine::Text>(), nullptr, nullptr);
    Step();
    Frame::MessageCenter::Instance()->add_message(Frame::s_message::Make("UpdateUIGold"));
    Frame::MessageCenter::Instance()->add_message(Frame::s_message::Make("UpdateUIDiamond"));
    Step();
    EXPECT_EQ(panel->Gold()->text, "");
}

} // namespace
