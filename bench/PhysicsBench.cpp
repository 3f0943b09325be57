// One physics step with many moving colliders: chain-like balls with triggers and kinematic
// bodies, some boxes, and one bounds volume holding them all. The cost should grow about
// linearly with the count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace Engine;

void PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    auto* bounds = world.CreateGameObject("Bounds")->AddComponent<BoxCollider>();
    bounds->isTrigger = true;
    bounds->size = {1000, 10, 1000};

    // Keep the density of a play field: about one ball per two square units.
    const float side = std::sqrt(static_cast<float>(count) * 2.0f);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(0, side), drift(-0.05f, 0.05f);
    std::vector<Transform*> moving;
    std::vector<Vector3> steps;
    for (int i = 0; i < count; ++i) {
        GameObject* ball = world.CreateGameObject("Ball");
        ball->transform->SetPosition({place(random), 0, place(random)});
        if (i % 5 == 0) {
            ball->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
            ball->transform->SetEulerAngles({0, 30, 0});
        } else {
            ball->AddComponent<SphereCollider>()->isTrigger = true;
        }
        ball->AddComponent<Rigidbody>()->isKinematic = true;
        moving.push_back(ball->transform);
        steps.emplace_back(drift(random), 0, drift(random));
    }

    for (auto _ : state) {
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->Translate(steps[i]);
        physics.Step(world);
    }
    state.SetComplexityN(count);
}
BENCHMARK(PhysicsStep)->Arg(300)->Arg(1000)->Arg(3000)->Complexity();

} // namespace
