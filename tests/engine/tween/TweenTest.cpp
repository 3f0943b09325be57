/*
 * Checks tweens, which move a value to its end over time, and sequences, which run tweens, pauses
 * and callbacks one after another. Tests make tweens through the static Tween functions, and the
 * driver then steps the world a quarter of a second at a time, so the expected values follow from
 * counting frames. The tween system belongs to the world, and its count of active tweens shows
 * whether finished, killed or orphaned ones were removed. Other tests cover lookup by target,
 * changes made from within callbacks, and log errors for refused calls.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

namespace {

struct TweenTest : ::testing::Test {
    TweenTest() { Log::ClearCaptured(); }
    // Members are built in this order: the driver and the ball need the world, and the transform
    // comes from the ball.
    World world;
    HeadlessDriver driver{world, 0.25f}; // quarter-second frames: eased fractions land exactly
    GameObject* ball = world.CreateGameObject("Ball");
    Transform* transform = ball->transform;

    // Counts a sequence as one, without the tweens inside it.
    int Active() { return world.System<TweenSystem>().ActiveCount(); }
};

// An ease with the fraction of the way it should have covered after a quarter and after half of
// the time.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

TEST_F(TweenTest, EasesShapeTheValueAndEndOnTheEndValue) {
    // InCubic is t cubed, so 0.25 gives 0.015625. OutCubic is its mirror image, 1 - 0.75 cubed =
    // 0.578125.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
    };
    for (const EaseCase& c : cases) {
        float value = 10;
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 14.0f, 1.0f).SetEase(c.ease);
        driver.Step(); // 0.25 s after it was made
        EXPECT_NEAR(value, 10 + 4 * c.atQuarter, 1e-4f) << static_cast<int>(c.ease);
        driver.Step();
        EXPECT_NEAR(value, 10 + 4 * c.atHalf, 1e-4f) << static_cast<int>(c.ease);
        driver.Step(2);
        // Compared exactly: the end value itself must be stored, not something a rounding error
        // away from it.
        EXPECT_EQ(value, 14.0f);
        EXPECT_EQ(Active(), 0) << "removed when done";
    }
}

// One kind of tween, how to read what it changes, and the values expected after half and all of
// its one second.
struct MoverCase {
    const char* name;
    std::function<TweenHandle(Transform*)> start;
    std::function<Vector3(Transform*)> read;
    Vector3 half;
    Vector3 end;
};

TEST_F(TweenTest, TransformTweensReachTheirEndValuesFromTheirStartValues) {
    Transform* parent = world.CreateGameObject("Parent")->transform;
    // Sets world and local positions 10 apart on x, so a tween that mixed them up would fail:
    // MoveX to 14 passes 12, LocalMoveX to 4 passes 2. No ease is set, so half the time must give
    // half the way.
    parent->SetPosition({10, 0, 0});
    transform->SetParent(parent, false);
    const auto world_ = [](Transform* t) { return t->Position(); };
    const auto local = [](Transform* t) { return t->LocalPosition(); };
    const MoverCase cases[] = {
        {"Move",
         [](Transform* t) {
             return Tween::Move(t, {12, 4, 0}, 1);
         },
         world_,
         {11, 2, 0},
         {12, 4, 0}},
        {"LocalMove",
         [](Transform* t) {
             return Tween::LocalMove(t, {2, 4, 0}, 1);
         },
         local,
         {1, 2, 0},
         {2, 4, 0}},
        {"MoveX", [](Transform* t) { return Tween::MoveX(t, 14, 1); }, world_, {12, 0, 0}, {14, 0, 0}},
        {"MoveY", [](Transform* t) { return Tween::MoveY(t, 4, 1); }, world_, {10, 2, 0}, {10, 4, 0}},
        {"MoveZ", [](Transform* t) { return Tween::MoveZ(t, 4, 1); }, world_, {10, 0, 2}, {10, 0, 4}},
        {"LocalMoveX", [](Transform* t) { return Tween::LocalMoveX(t, 4, 1); }, local, {2, 0, 0}, {4, 0, 0}},
        {"LocalMoveY", [](Transform* t) { return Tween::LocalMoveY(t, 4, 1); }, local, {0, 2, 0}, {0, 4, 0}},
        {"LocalMoveZ",
         [](Transform* t) { return Tween::LocalMoveZ(t, -4, 1); },
         local,
         {0, 0, -2},
         {0, 0, -4}},
        {"Scale",
         [](Transform* t) { return Tween::Scale(t, 3.0f, 1); },
         [](Transform* t) { return t->LocalScale(); },
         {2, 2, 2},
         {3, 3, 3}},
    };
    for (const MoverCase& c : cases) {
        // Cases share one transform, so each starts from the same place. The tween before it has
        // ended by then and no longer writes.
        transform->SetLocalPosition({0, 0, 0});
        transform->SetLocalScale({1, 1, 1});
        c.start(transform);
        driver.Step(2);
        EXPECT_TRUE(Near(c.read(transform), c.half)) << c.name << " " << c.read(transform);
        driver.Step(2);
        EXPECT_TRUE(Near(c.read(transform), c.end)) << c.name << " " << c.read(transform);
    }
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, LocalRotationKeepsTurnsPastAFullCircle) {
    Tween::LocalRotate(transform, {0, 720, 0}, 1);
    driver.Step(); // a quarter of 720 degrees: half a turn, where a shortest turn would stay put
    EXPECT_TRUE(Near(transform->LocalRotation() * Vector3::Forward(), Vector3::Back()));
    driver.Step(3);
    // Two full turns end where they began, so directions are compared, not angles.
    EXPECT_TRUE(Near(transform->LocalRotation() * Vector3::Forward(), Vector3::Forward()));
}

TEST_F(TweenTest, CustomEaseGivesTheLastValueAtTheEndOfTime) {
    // Stays put for two thirds of the time, then goes half as fast as it would need to arrive.
    float alpha = 1;
    bool done = false;
    // The ease receives the elapsed fraction of 1.5 s and returns the fraction of the way. It
    // leaves 0 at two thirds, which is 1.0 s.
    Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.5f)
        .SetEase([](float t) { return t < 1 / 1.5f ? 0.0f : (t - 1 / 1.5f) / 0.5f; })
        .OnComplete([&] { done = true; });
    driver.Step(4); // 1.0 s
    EXPECT_EQ(alpha, 1.0f);
    driver.Step(2);
    EXPECT_TRUE(done);
    // At the end the ease returns (1 - 2/3) / 0.5 = 2/3, so alpha stops at 1 - 2/3. The end value
    // 0 is not forced on an ease that does not reach 1.
    EXPECT_NEAR(alpha, 1.0f / 3, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    std::vector<float> seen;
    Tween::MoveX(transform, 4, 1).SetDelay(0.5f).OnUpdate([&] { seen.push_back(transform->Position().x); });
    driver.Step(1);
    transform->SetPosition({2, 0, 0}); // moved by someone else during the delay
    driver.Step(5);
    // The delay ends in the second frame, which reports the start value 2. The four frames after
    // it cover the way to 4 in steps of 0.5. A start value taken when the tween was made would
    // have been 0.
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 2.5f, 3.0f, 3.5f, 4.0f}));
}

TEST_F(TweenTest, LoopsRestartAndCompleteOnce) {
    float value = 0;
    int completions = 0;
    // The second loop starts from 0 again, although the getter would return 1 by then.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetLoops(2).OnComplete([&] {
        ++completions;
    });
    driver.Step(3); // 0.75 s: half way through the second loop
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Runs half a second past the end of both loops, so a repeated completion would be counted.
    driver.Step(3);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderAndEachMoveStartsWhereTheLastEnded) {
    std::vector<std::string> log;
    GameObject* other = world.CreateGameObject("Other");
    TweenSequence sequence = Tween::NewSequence();
    // Timeline: the first move and the joined scale run from 0 to 0.5 s, the pause lasts until 1.0
    // s, the callback follows at once, and the second move runs from 1.0 to 1.5 s.
    sequence.Append(Tween::MoveX(transform, 2, 0.5f).OnComplete([&] { log.push_back("first"); }))
        .Join(Tween::Scale(other->transform, 2.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(Tween::MoveX(transform, 0, 0.5f).OnComplete([&] { log.push_back("second"); }))
        .OnComplete([&] { log.push_back("sequence"); });
    EXPECT_EQ(Active(), 1) << "the appended tweens run inside the sequence only";

    driver.Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_FLOAT_EQ(transform->Position().x, 2);
    EXPECT_TRUE(Near(other->transform->LocalScale(), {2, 2, 2})) << "joined: ran alongside";
    driver.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "callback"}));
    EXPECT_FLOAT_EQ(transform->Position().x, 2) << "the second move starts after the pause";
    driver.Step(1);
    // The second move reads its start value when its turn comes. Read when it was made, the value
    // would have been 0, its own end value, and nothing would move.
    EXPECT_FLOAT_EQ(transform->Position().x, 1) << "from where the first move ended";
    driver.Step(1);
    // The last step reports its completion before the sequence reports its own.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, ALongFrameRunsEverySequenceStepItPassesInOrder) {
    std::vector<int> log;
    float value = 0;
    TweenSequence sequence = Tween::NewSequence();
    // One loop takes only 0.05 s. Time left over from a step must carry on into the next step and
    // the next loop, or the single frame below would not reach the end.
    sequence.AppendCallback([&] { log.push_back(1); })
        .Append(Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.05f).OnComplete([&] {
            log.push_back(2);
        }))
        .AppendCallback([&] { log.push_back(3); })
        .SetLoops(2);
    driver.Step(1); // 0.25 s covers both loops
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillByTargetStopsItsTweensInsideSequencesTooAndLeavesOthers) {
    GameObject* coin = world.CreateGameObject("Coin");
    int coinCallbacks = 0, sequenceDone = 0;
    TweenSequence flight = Tween::NewSequence();
    flight.Append(Tween::MoveX(coin->transform, 5, 1).OnComplete([&] { ++coinCallbacks; }))
        .AppendCallback([&] { ++sequenceDone; });
    Tween::LocalRotate(coin->transform, {0, 90, 0}, 1).OnComplete([&] { ++coinCallbacks; });
    // Belongs to the ball and serves as the control: it must survive the kill.
    Tween::MoveX(transform, 4, 1);
    driver.Step(2);
    // Asked by game object although the tweens were made on its transform. Either one finds them.
    EXPECT_TRUE(Tween::IsTweening(coin));

    Tween::Kill(coin->transform);
    EXPECT_FALSE(Tween::IsTweening(coin));
    const float stoppedAt = coin->transform->Position().x;
    // Brings the total to 1.25 s, past the length of each move, so one that was still alive would
    // show.
    driver.Step(3);
    EXPECT_EQ(coin->transform->Position().x, stoppedAt);
    EXPECT_EQ(coinCallbacks, 0);
    EXPECT_EQ(sequenceDone, 1) << "the rest of the sequence still runs";
    EXPECT_FLOAT_EQ(transform->Position().x, 4);
}

TEST_F(TweenTest, KillingTheTargetFromItsOwnCompletionIsSafe) {
    // A coin's arrival stops every tween of the coin, the one that is completing included.
    GameObject* coin = world.CreateGameObject("Coin");
    int arrivals = 0;
    TweenSequence flight = Tween::NewSequence();
    flight.Append(Tween::MoveX(coin->transform, 5, 0.5f).OnComplete([&] {
        ++arrivals;
        // Runs while the system is still busy with this tween, so killing must not pull away what
        // the running callback or the update loop still uses.
        Tween::Kill(coin);
    }));
    // Lasts 3 s but only one second is stepped, so only the kill can have brought the active count
    // to zero.
    Tween::LocalRotate(coin->transform, {0, 720, 0}, 3);
    driver.Step(4);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(Tween::IsTweening(coin));
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, CompleteByTargetJumpsToTheEndWithCallbacks) {
    int completions = 0;
    TweenHandle move = Tween::MoveY(transform, 3, 1).OnComplete([&] { ++completions; });
    driver.Step();
    Tween::Complete(transform);
    EXPECT_FLOAT_EQ(transform->Position().y, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.IsActive());
    // Passes the time at which the move would have ended by itself. It must not complete again.
    driver.Step(4);
    EXPECT_EQ(completions, 1);
    move.SetDelay(1).Complete(); // a handle to a removed tween does nothing
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    int updates = 0, completions = 0;
    struct Group : Behaviour<Group> {
        float alpha = 1;
    };
    auto* group = world.CreateGameObject("Toast")->AddComponent<Group>();
    Tween::Move(transform, {0, 5, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    // The lambdas hold a bare pointer to the component, and the tween cannot see what they use.
    // SetTarget ties it to the component, so that it ends before the lambdas would reach a
    // destroyed object.
    Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, 1)
        .SetTarget(group)
        .OnComplete([&] { ++completions; });
    TweenSequence sequence = Tween::NewSequence();
    // The scale would begin at 0.5 s, when its target is already gone. The sequence must get past
    // it and finish, or it would stay in the active count.
    sequence.AppendInterval(0.5f).Append(Tween::Scale(transform, 2.0f, 1));
    driver.Step();
    EXPECT_EQ(updates, 1);

    world.Destroy(ball);
    world.Destroy(group->gameObject);
    // Two seconds, longer than any of these tweens and the 1.5 s sequence.
    driver.Step(8);
    EXPECT_EQ(updates, 1) << "no step once its destruction is asked for";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);
    Tween::MoveX(transform, 4, 1);
    float unscaled = 0;
    // Counts real frame time, so four frames take it to its end while the scaled move stays at 0.
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1).SetUnscaledTime();
    driver.Step(4);
    EXPECT_EQ(transform->Position().x, 0);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsTheNextFrame) {
    float value = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f).OnComplete([&] {
        // Made when the value is 1. Its first frame is the next one, which covers half of its 0.5
        // s and gives 2, half way from 1 to 3.
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.5f);
    });
    driver.Step();
    EXPECT_EQ(value, 1.0f);
    driver.Step();
    EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceBegunAndTweensThatAlreadyRun) {
    TweenHandle running = Tween::MoveX(transform, 1, 1);
    // One frame is enough for the tween to count as running, and a sequence takes only tweens that
    // have not begun.
    driver.Step();
    TweenSequence sequence = Tween::NewSequence();
    // Only the second call is refused, since the sequence itself has not begun yet. The count of
    // errors adds up over the test, so the later refusal makes it 2.
    sequence.AppendInterval(1).Append(running);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "sequence"), 1);
    driver.Step();
    sequence.AppendInterval(1);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "sequence"), 2);
    EXPECT_TRUE(running.IsActive()) << "it keeps running on its own";
}

} // namespace
