// The chain's frame step on long chains rolling along a long winding gutter.
//
// While a shot is in flight the whole touching chain steps once per frame, so the cost of a
// frame grows linearly with the chain's length. The counter "allocs_per_step" shows that a
// step allocates nothing: this program counts every call of the global operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "chain/NodeManager.h"
#include "core/GameReset.h"
#include "core/GameStateManager.h"
#include "engine/core/World.h"
#include "tests/support/ChainFixture.h"

namespace {

long allocations = 0;

// Control points of a gutter that winds left and right along +x, about 1300 units long.
std::vector<Engine::Vector3> LongWindingPath() {
    constexpr int kSegments = 100;
    std::vector<Engine::Vector3> points{{0, 0, 0}};
    for (int i = 0; i < kSegments; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        const float side = i % 2 == 0 ? 6.0f : -6.0f;
        points.push_back({x + 3.3f, 0, side});
        points.push_back({x + 6.7f, 0, side});
        points.push_back({x + 10, 0, 0});
    }
    return points;
}

void LayOut(const std::vector<Nodes::NumberNode*>& chain) {
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i]->pathFollower->SetDistanceTravelled(1 + Nodes::NumberNode::DIAMETER * static_cast<float>(i));
}

void BM_ChainFrameStep(benchmark::State& state) {
    ResetGame();
    {
        Engine::World world;
        ChainTesting::ChainScene scene;
        scene.Build(world, LongWindingPath());
        std::vector<Nodes::NumberNode*> chain =
            ChainTesting::LayChainAt(world, std::vector<float>(static_cast<size_t>(state.range(0)), 0.0f));
        LayOut(chain);
        States::Game::GameStateManager::SwitchToShooting();
        world.time.deltaTime = 1.0f / 60;
        const float turnBackAt = scene.gutter->Length() - 10;

        const long before = allocations;
        for (auto _ : state) {
            Nodes::NodeManager::Update();
            if (Nodes::NodeManager::LastNodeDistanceTravelled() > turnBackAt) {
                state.PauseTiming();
                LayOut(chain);
                state.ResumeTiming();
            }
        }
        state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                               static_cast<double>(state.iterations()));
        state.SetComplexityN(state.range(0));
        ResetGame();
    }
}

BENCHMARK(BM_ChainFrameStep)->Arg(100)->Arg(400)->Complexity(benchmark::oN);

} // namespace

// All kept out of line, so the compiler never pairs an inlined malloc() or free() with the other.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
