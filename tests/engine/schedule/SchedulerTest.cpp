/*
 * Checks the timing and cancelling of delayed calls, repeating calls, routines and tasks. The
 * driver advances the world in fixed frames, and each test counts what its callbacks did before
 * and after the moment they are due. Calls and routines belong to a behaviour and end with it;
 * tasks are started on the scheduler itself under a name.
 */
#include "engine/schedule/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// An empty behaviour that exists only to own calls and routines.
class Owner : public Behaviour<Owner> {};

struct SchedulerTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world}; // 1/60 s frames
    Owner* owner = world.CreateGameObject("Owner")->AddComponent<Owner>();
};

TEST_F(SchedulerTest, DelayedCallRunsOnceWhenDue) {
    int calls = 0;
    owner->Invoke("Rebuild", 0.08f, [&] { ++calls; });
    EXPECT_TRUE(owner->IsInvoking("Rebuild"));
    driver.Step(4); // 0.067 s
    EXPECT_EQ(calls, 0);
    driver.Step(1); // 0.083 s
    EXPECT_EQ(calls, 1);
    driver.Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner->IsInvoking("Rebuild"));
}

TEST_F(SchedulerTest, RepeatingCallAndCancelByName) {
    int ticks = 0, other = 0;
    owner->InvokeRepeating("Tick", 0, 0.5f, [&] { ++ticks; });
    owner->Invoke("Other", 10, [&] { ++other; });
    // The next call would be due at 1.5 s. After the cancel, the further 2 s would have brought
    // four more.
    driver.RunFor(1.26f); // due at 0, 0.5, 1.0
    EXPECT_EQ(ticks, 3);
    owner->CancelInvoke("Tick");
    driver.RunFor(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(owner->IsInvoking("Other"));
}

TEST_F(SchedulerTest, DelayedCallFollowsScaledTime) {
    int calls = 0;
    // At half speed a delay of 1 s takes 2 s of driver time: 1.5 s gives only 0.75 s of game time,
    // and 2.05 s gives just over 1 s.
    Time::SetTimeScale(0.5f);
    owner->Invoke("Late", 1.0f, [&] { ++calls; });
    driver.RunFor(1.5f);
    EXPECT_EQ(calls, 0);
    driver.RunFor(0.55f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, NothingRunsAfterTheOwnerIsDestroyed) {
    int calls = 0, steps = 0;
    owner->Invoke("Call", 0.1f, [&] { ++calls; });
    owner->StartCoroutine(Sequence().WaitSeconds(0.1f).Do([&] { ++steps; }).Build());
    // Destroyed before either the call or the routine's wait of 0.1 s is due.
    world.Destroy(owner->gameObject);
    driver.RunFor(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(steps, 0);
}

TEST_F(SchedulerTest, RoutineWaitsInGameTimeAndStopsWhenItsObjectIsDeactivated) {
    std::vector<int> log;
    owner->StartCoroutine(Sequence()
                              .Do([&] { log.push_back(1); })
                              .WaitSeconds(0.5f)
                              .Do([&] { log.push_back(2); })
                              .WaitSeconds(0.5f)
                              .Do([&] { log.push_back(3); })
                              .Build());
    EXPECT_EQ(log, std::vector<int>{1}); // the first step runs at once
    driver.RunFor(0.48f);
    EXPECT_EQ(log, std::vector<int>{1});
    // The total goes from 0.48 s to 0.52 s, just past the first wait.
    driver.RunFor(0.04f);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // Switching the object off ends the routine for good. Switching it on again does not resume
    // it, so the third step never runs, although its wait would be over within the next second.
    owner->gameObject->SetActive(false);
    owner->gameObject->SetActive(true);
    driver.RunFor(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, RoutineCanBeStoppedAndFrameWaitsTakeAFrame) {
    int frames = 0;
    RoutineId id = owner->StartCoroutine([&] {
        ++frames;
        // The routine asks for another frame every time and so never ends by itself. It runs once
        // on starting and once in each of the three frames, which makes 4.
        return Wait::NextFrame();
    });
    EXPECT_EQ(frames, 1);
    driver.Step(3);
    EXPECT_EQ(frames, 4);
    owner->StopCoroutine(id);
    driver.Step(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(SchedulerTest, TaskStartsOneFrameLaterAndReportsHowItEnded) {
    int runs = 0;
    std::vector<bool> endings;
    world.scheduler.RunTask(
        "Game", Sequence().Do([&] { ++runs; }).Build(), [&](bool stopped) { endings.push_back(stopped); },
        world.time);
    // Unlike a routine started on a behaviour, a task has not run its first step yet, but it
    // already counts as running.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(world.scheduler.IsTaskRunning("Game"));
    driver.Step();
    EXPECT_EQ(runs, 1);
    // The callback receives false when a task ran to its end, and true when it was stopped.
    EXPECT_EQ(endings, std::vector<bool>{false});

    // Two tasks under one id both run; stopping the id stops both.
    for (int i = 0; i < 2; ++i)
        world.scheduler.RunTask(
            "Game", Sequence().WaitSeconds(5).Build(), [&](bool stopped) { endings.push_back(stopped); },
            world.time);
    driver.Step();
    world.scheduler.StopTask("Game");
    // Both callbacks have run by the time StopTask returns, with no frame in between.
    EXPECT_EQ(endings, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(world.scheduler.IsTaskRunning("Game"));
}

} // namespace
