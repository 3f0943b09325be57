/*
 * Pins down when the relay copies its fields into the static settings of NodeManager. Its first
 * frame passes on speeds alone, the Reset calls store a group and write it at once, and from
 * kEveryFrameAfter on each frame writes all six groups again. The tests set the relay's fields or
 * call its Reset methods, advance frames with Step, and then read the statics. As those statics
 * are shared state, a test that expects no change reads the value beforehand instead of assuming a
 * default.
 */
#include "levels/SpeedAdjuster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chain/NodeManager.h"
#include "support/GameTest.h"

namespace {

using Nodes::NodeManager;

class SpeedAdjusterTest : public GameTesting::GameTest {
protected:
    SpeedAdjuster* MakeRelay() { return Make("SpeedAdjuster")->AddComponent<SpeedAdjuster>(); }
};

TEST_F(SpeedAdjusterTest, TheFirstFrameWritesTheSpeedsOnly) {
    SpeedAdjuster* relay = MakeRelay();
    relay->startSpeed = 3.5f;
    relay->resetSpeed = 1.5f;
    relay->jumpSpeed = 0.9f;
    relay->bombNo = 6;
    // Read before the frame runs: the claim is that these two keep whatever they held, although
    // the relay's own fields now say 0.9 and 6.
    const float jumpSpeed = NodeManager::jumpSpeed;
    const int bombNo = NodeManager::bombNo;

    Step();

    EXPECT_EQ(NodeManager::startSpeed, 3.5f);
    EXPECT_EQ(NodeManager::resetSpeed, 1.5f);
    EXPECT_EQ(NodeManager::jumpSpeed, jumpSpeed);
    EXPECT_EQ(NodeManager::bombNo, bombNo);
    EXPECT_EQ(SpeedAdjuster::Instance(), relay);
}

TEST_F(SpeedAdjusterTest, AStoredGroupIsWrittenAtOnceButTheMoveBackSpeedNever) {
    SpeedAdjuster* relay = MakeRelay();
    const float moveBackSpeed = NodeManager::moveBackSpeed;

    // No Step follows these calls, so the values can only arrive through the calls themselves. Of
    // the six speeds the fifth is the move-back speed: the 5 must stay in the relay, while the 6
    // behind it lands in resetSpeed.
    relay->ResetSpeeds(1, 2, 3, 4, 5, 6);
    relay->ResetTimesAndDistance(7, 8, 9, 10);
    relay->ResetBackwardTimes(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    relay->ResetBackwardSpeeds(1.1f, 1.2f, 1.3f, 1.4f, 1.5f);
    relay->ResetPropNos(2, 3, 4, 5, 6);
    relay->ResetStartPropLevel(7, 8, 9, 10, 11);

    EXPECT_EQ(std::vector<float>({NodeManager::startSpeed, NodeManager::travelSpeed, NodeManager::flySpeed,
                                  NodeManager::disperseSpeed, NodeManager::resetSpeed}),
              std::vector<float>({1, 2, 3, 4, 6}));
    EXPECT_EQ(relay->movebackSpeed, 5);
    EXPECT_EQ(NodeManager::moveBackSpeed, moveBackSpeed);
    EXPECT_EQ(std::vector<float>({NodeManager::forzenTime, NodeManager::idleTime, NodeManager::jumpTime,
                                  NodeManager::jumpSpeed}),
              std::vector<float>({7, 8, 9, 10}));
    EXPECT_EQ(std::vector<float>({NodeManager::backTime2, NodeManager::backTime3, NodeManager::backTime4,
                                  NodeManager::backTime5, NodeManager::backTime6}),
              std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(std::vector<float>({NodeManager::movebackSpeed2, NodeManager::movebackSpeed3,
                                  NodeManager::movebackSpeed4, NodeManager::movebackSpeed5,
                                  NodeManager::movebackSpeed6}),
              std::vector<float>({1.1f, 1.2f, 1.3f, 1.4f, 1.5f}));
    EXPECT_EQ(std::vector<int>({NodeManager::forezenNo, NodeManager::fireNo, NodeManager::lightingNo,
                                NodeManager::arrayNo, NodeManager::bombNo}),
              std::vector<int>({2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>({NodeManager::startFrozenLevel, NodeManager::startFireLevel,
                                NodeManager::startLightLevel, NodeManager::startArrayLevel,
                                NodeManager::startBombLevel}),
              std::vector<int>({7, 8, 9, 10, 11}));
}

// A setting changed behind the relay's back lasts while the relay is younger than a second, and
// only until the next frame from then on, in each of the six groups.
TEST_F(SpeedAdjusterTest, FromOneSecondOnEveryGroupIsWrittenInEveryFrame) {
    struct Group {
        const char* name;
        std::function<void()> change;    // sets a value the relay does not hold
        std::function<bool()> isRelayed; // the chain manager holds the relay's value again
    };
    SpeedAdjuster* relay = MakeRelay();
    const std::vector<Group> groups = {
        {"speeds", [] { NodeManager::flySpeed = 99; },
         [&] { return NodeManager::flySpeed == relay->flySpeed; }},
        {"run lengths", [] { NodeManager::arrayNo = 99; },
         [&] { return NodeManager::arrayNo == relay->arrayNo; }},
        {"start levels", [] { NodeManager::startLightLevel = 99; },
         [&] { return NodeManager::startLightLevel == relay->startLightLevel; }},
        {"times", [] { NodeManager::jumpTime = 99; },
         [&] { return NodeManager::jumpTime == relay->jumpTime; }},
        {"move-back times", [] { NodeManager::backTime4 = 99; },
         [&] { return NodeManager::backTime4 == relay->backTime4; }},
        {"move-back speeds", [] { NodeManager::movebackSpeed6 = 99; },
         [&] { return NodeManager::movebackSpeed6 == relay->movebackSpeed6; }},
    };
    // The relay's first frame writes the speeds even though it is young. Taken inside the loop, it
    // would restore flySpeed while the test still expects 99 to stay.
    Step();

    int keptFrames = 0;
    for (int frame = 0; frame < 80; ++frame) {
        // Each frame starts with 99 in one setting per group, so a match after the step shows a
        // write made in that very frame. This works only while the relay's own values differ from
        // 99.
        for (const Group& group : groups)
            group.change();
        Step();
        const bool rewritten = relay->time >= SpeedAdjuster::kEveryFrameAfter;
        keptFrames += !rewritten;
        for (const Group& group : groups)
            EXPECT_EQ(group.isRelayed(), rewritten) << group.name << " at relay time " << relay->time;
    }
    // The bounds admit 51 to 59 kept frames out of 80, which leaves at least 21 rewritten ones.
    // Both outcomes were therefore seen, and the change came where one second of play should put
    // it.
    EXPECT_GT(keptFrames, 50);
    EXPECT_LT(keptFrames, 60);
}

} // namespace
