/*
 * Checks when a spawner drops copies of its ball, where they appear and how long they live. The
 * parameterised test runs the world one frame at a time and notes the frame in which each ball
 * appears and the one in which it is gone. These frame numbers are then compared with the ones
 * worked out by hand for two frame lengths.
 */
#include "fx/BallSpawner.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "support/GameTest.h"

namespace {

using Engine::Vector3;

// Frame lengths that add up exactly, so that the frames of the drops are known.
struct Rhythm {
    float step;
    std::vector<int> dropFrames; // the frames (counted from 1) at which the first balls appear
    int lifeFrames;              // for how many frames each ball is there
};

void PrintTo(const Rhythm& rhythm, std::ostream* out) {
    *out << "frames of " << rhythm.step << " s";
}

class BallSpawnerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* spawnerObject = Make("Spawner");
        spawnerObject->transform->SetPosition(kPlace);
        spawnerObject->transform->SetEulerAngles({0, 30, 0});
        spawner = spawnerObject->AddComponent<BallSpawner>();
        spawner->ball = world.CreateTemplate("Drop");
    }

    static constexpr Vector3 kPlace{1, 2, 3};
    BallSpawner* spawner = nullptr;
};

class BallSpawnerRhythmTest : public BallSpawnerTest, public ::testing::WithParamInterface<Rhythm> {};

TEST_P(BallSpawnerRhythmTest, DropsABallEveryTwoSecondsThatLivesFourSeconds) {
    const Rhythm& rhythm = GetParam();
    Engine::HeadlessDriver run(world, rhythm.step);

    struct Drop {
        // The handle turns empty once the ball is destroyed, which is how its last frame is found.
        // A plain pointer could not be asked.
        Engine::Handle<Engine::GameObject> object;
        int born;
        int gone = 0;
    };
    std::map<uint64_t, Drop> drops; // by instance id
    // Runs until the last listed ball is due to be gone, for example 64 + 32 = 96 frames.
    const int frames = rhythm.dropFrames.back() + rhythm.lifeFrames;
    for (int frame = 1; frame <= frames; ++frame) {
        run.Step();
        for (auto& [id, drop] : drops)
            if (!drop.object && drop.gone == 0) drop.gone = frame;
        for (Engine::GameObject* root : world.RootObjects()) {
            if (root->name != "Drop" || drops.count(root->InstanceId())) continue;
            drops.emplace(root->InstanceId(), Drop{root, frame});
            EXPECT_TRUE(Engine::Near(root->transform->Position(), kPlace));
            EXPECT_TRUE(Engine::Near(root->transform->EulerAngles(), {0, 30, 0}, 1e-3f));
        }
    }

    std::vector<int> born;
    for (const auto& [id, drop] : drops) {
        born.push_back(drop.born);
        // Balls dropped after the last listed one may still be alive when the run ends, so their
        // lifetime is not checked.
        if (drop.born <= rhythm.dropFrames.back()) {
            EXPECT_EQ(drop.gone - drop.born, rhythm.lifeFrames);
        }
    }
    // Cuts off those later drops: at 0.125 s balls also appear at frames 80 and 96. If too few had
    // appeared, the zeros added here would fail the comparison.
    born.resize(rhythm.dropFrames.size());
    EXPECT_EQ(born, rhythm.dropFrames);
}

// At 0.125 s, two and four seconds are exactly 16 and 32 frames. At 0.3 s, they are first reached
// after 7 and 14 frames.
INSTANTIATE_TEST_SUITE_P(Steps, BallSpawnerRhythmTest,
                         ::testing::Values(Rhythm{0.125f, {16, 32, 48, 64}, 32},
                                           // Each drop overshoots by 0.1 s, which is dropped:
                                           // the drops come 2.1 s apart and live 4.2 s.
                                           Rhythm{0.3f, {7, 14, 21, 28}, 14}));

TEST_F(BallSpawnerTest, WithoutABallItKeepsItsRhythmAndDropsNothing) {
    spawner->ball.Reset();
    driver.RunFor(2.5f);
    EXPECT_EQ(world.RootObjects().size(), 1u);
    // The timer counts down and starts again after a period even without a ball. After 2.5 s it is
    // half a second into its second round.
    EXPECT_NEAR(spawner->time, BallSpawner::kPeriod - 0.5f, 0.02f);
}

} // namespace
