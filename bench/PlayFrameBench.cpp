// The whole frame of the real play scene (World::Tick: input, the UI, every component, the
// schedule, tweens and physics) with real balls on a long spiral gutter, the start-up to the
// first frame, and the level's ball order at many balls.
//
// Frame benchmarks report "per_ball", the frame's cost in seconds shared out over its balls: a frame
// that grows linearly with the chain keeps it flat from 100 to 100,000 balls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/NodeSpawner.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/path/PathCreator.h"
#include "engine/path/SpiralPath.h"
#include "frame/JsonData.h"
#include "levels/BallOrder.h"
#include "levels/SpeedAdjuster.h"
#include "scene/ChainScenario.h"
#include "scene/PlayScene.h"
#include "sim/core/FreshGame.h"

namespace {

using Nodes::NodeManager;
using States::Game::GameState;
using States::Game::GameStateManager;

constexpr float kStep = 1.0f / 60;
constexpr float kSpacing = Nodes::NumberNode::DIAMETER;
// Room on the spiral ahead of the chain's front, and where the chain is laid out again.
constexpr float kRoomAhead = 400;

// A fresh game at level 1, its scene built and its first frame run, as the simulator starts
// a scenario: the spawner reset, the tuning relay off, the chain manager cleared.
struct PlayGame {
    Sim::FreshGame game{std::nullopt, 1};
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    PlayScene::Objects scene;

    PlayGame() {
        Sim::StorePlayerLevel(1);
        scene = PlayScene::Build(*world, Sim::GameTable());
        world->Tick(kStep);
        scene.spawner->ResetSpawn();
        scene.relay->SetEnabled(false);
        NodeManager::InitNode();
    }
    ~PlayGame() { world.reset(); } // before the game's statics are reset

    // Lays `balls` balls of alternating values (nothing to eat) on a spiral gutter that keeps
    // clear of the play field when `clearOfField`; returns them from the path's start.
    std::vector<Nodes::NumberNode*> LayChain(int balls, bool clearOfField) {
        Scenarios::ChainScenario chain;
        for (int i = 0; i < balls; ++i)
            chain.chain.push_back(i % 2 == 0 ? 4 : 8);
        chain.spacing = kSpacing;
        chain.front = kSpacing * static_cast<float>(balls) + 1;
        const float length = chain.front + kRoomAhead;
        if (auto* gutter = world->FindWithTag(References::Tags::GUTTER))
            gutter->GetComponent<Engine::PathCreator>()->SetPath(std::make_shared<const Engine::BezierPath>(
                Engine::SpiralPath(length, 1.5f, clearOfField ? 12.0f : 3.0f)));
        std::vector<Nodes::NumberNode*> laid = Scenarios::SetUpChainScenario(*world, chain);
        GameStateManager::SwitchToPreInsertion(); // the first tap is in: the level runs
        return laid;
    }

    // The first frames after laying start every new ball's components (BM_FirstFrameAfterLaying
    // times that); the frame benchmarks time the frames after them.
    void Settle() {
        for (int frame = 0; frame < 2; ++frame)
            world->Tick(kStep);
    }
};

// Back to where they were laid, once the front has used up most of the room ahead.
void LayOutAgain(const std::vector<Nodes::NumberNode*>& chain) {
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i]->pathFollower->SetDistanceTravelled(1 + kSpacing * static_cast<float>(i));
}

void ReportPerBall(benchmark::State& state, int balls) {
    state.counters["per_ball"] = benchmark::Counter(balls, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    state.counters["balls"] = balls;
    state.SetComplexityN(balls);
}

// The chain rolling along the gutter as it does while the game waits for a shot: every ball
// moves in every frame.
void BM_PlayFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    PlayGame play;
    const std::vector<Nodes::NumberNode*> chain = play.LayChain(balls, false);
    const float turnBackAt = kSpacing * static_cast<float>(balls) + kRoomAhead / 2;
    play.Settle();
    for (auto _ : state) {
        play.world->Tick(kStep);
        if (NodeManager::LastNodeDistanceTravelled() > turnBackAt) {
            state.PauseTiming();
            LayOutAgain(chain);
            state.ResumeTiming();
        }
    }
    if (GameStateManager::GetGameState() != GameState::PREINSERTION) state.SkipWithError("the chain stopped");
    ReportPerBall(state, balls);
}
BENCHMARK(BM_PlayFrame)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 150 balls and a shot in flight: the cannon fires away from the chain, which lies outside
// the play field, and fires again once the shot has left the field.
void BM_PlayFrameWithShot(benchmark::State& state) {
    constexpr int kBalls = 150;
    PlayGame play;
    const std::vector<Nodes::NumberNode*> chain = play.LayChain(kBalls, true);
    const float turnBackAt = kSpacing * kBalls + kRoomAhead / 2;
    play.Settle();
    int shots = 0;
    for (auto _ : state) {
        if (GameStateManager::GetGameState() == GameState::PREINSERTION) {
            play.scene.canon->Shoot(play.scene.canon->transform->Position() + Engine::Vector3(0, 0, 5));
            ++shots;
        }
        play.world->Tick(kStep);
        if (NodeManager::LastNodeDistanceTravelled() > turnBackAt) {
            state.PauseTiming();
            LayOutAgain(chain);
            state.ResumeTiming();
        }
    }
    state.counters["frames_per_shot"] = static_cast<double>(state.iterations()) / std::max(shots, 1);
    ReportPerBall(state, kBalls);
}
BENCHMARK(BM_PlayFrameWithShot)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame of the play scene.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        PlayGame play;
        benchmark::DoNotOptimize(play.scene.canon);
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Laying a long chain on the spiral and running the first frame after it; "frame_ms" is the
// frame alone.
void BM_FirstFrameAfterLaying(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    double frameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PlayGame play;
            state.ResumeTiming();
            play.LayChain(balls, false);
            const auto frameStart = std::chrono::steady_clock::now();
            play.world->Tick(kStep);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = 1000 * frameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstFrameAfterLaying)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The level's ball order for a row of the level table whose nine values come N / 9 times each.
void BM_BallOrder(benchmark::State& state) {
    const int each = static_cast<int>(state.range(0)) / 9;
    const CellData table = Sim::GameTable();
    CellData::Item row = table.m_Items.back();
    for (int32_t* count : {&row.data_2, &row.data_4, &row.data_8, &row.data_16, &row.data_32, &row.data_64,
                           &row.data_128, &row.data_256, &row.data_512})
        *count = each;
    Frame::Player player;
    player.level = static_cast<int32_t>(table.m_Items.size());
    int32_t made = 0;
    int32_t tries = 0;
    int32_t passes = 0;
    for (auto _ : state) {
        Engine::Random random(1);
        BallOrder order(table, row, player, {4, 4, 4, 4, 4}, random);
        order.CalBallsOrder();
        made = order.totalAmount;
        tries = order.triesMade;
        passes = order.repairPasses;
        benchmark::DoNotOptimize(order.ballValues.data());
    }
    state.counters["balls"] = made;
    state.counters["tries"] = tries;          // shuffles made until one had the wanted prop runs
    state.counters["repair_passes"] = passes; // reworks of a long order's tries over every kind
    state.SetComplexityN(made);
}
BENCHMARK(BM_BallOrder)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
