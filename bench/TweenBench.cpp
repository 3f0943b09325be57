// Cost of a frame's tween step with many moving objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

// Creates the objects and their tweens before the timed loop, so the result covers the step alone.
static void BM_TweenStep(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> transforms;
    for (int i = 0; i < count; ++i)
        transforms.push_back(world.CreateGameObject("Coin")->transform);
    for (Transform* transform : transforms) {
        // Long enough never to finish while measured.
        Tween::Move(transform, {1, 2, 3}, 1e6f).SetEase(Ease::OutCubic);
        Tween::LocalRotate(transform, {0, 720, 0}, 1e6f);
    }
    TweenSystem& system = world.System<TweenSystem>();
    world.time.frameCount = 1;
    // Nothing here ticks the world, so the frame time is set by hand and stays the same for each
    // measured step.
    world.time.deltaTime = 1.0f / 60;
    for (auto _ : state)
        system.Step(world);
    // Each object carries two tweens, so 100 objects count as 200 items per iteration.
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_TweenStep)->Arg(100)->Arg(1000);
