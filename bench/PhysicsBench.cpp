// One physics step with many moving colliders.
//
// PhysicsStep: balls with triggers and kinematic bodies, some boxes, and one bounds volume
// holding them all. The cost should grow about linearly with the count.
// ChainStep: a chain as in play: box triggers with kinematic bodies, turned to follow a
// winding gutter and overlapping their neighbours, creeping along it over a floor collider,
// all inside a bounds volume.
// StaticStep: the same field as PhysicsStep, but only one collider in fifty moves: the rest
// should cost next to nothing.
// PileStep: balls waiting behind the gutter's start, all on one point and overlapping each
// other, set there again in every step while a few others move about.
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

// Balls with triggers and kinematic bodies, some boxes, and one bounds volume holding them all;
// every `movingEvery`-th ball drifts.
void FieldStep(benchmark::State& state, int movingEvery) {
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
        ball->AddComponent<Rigidbody>()->SetKinematic(true);
        if (i % movingEvery != 0) continue;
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

void PhysicsStep(benchmark::State& state) {
    FieldStep(state, 1);
}
BENCHMARK(PhysicsStep)->Arg(300)->Arg(1000)->Arg(3000)->Arg(30000)->Complexity();

void StaticStep(benchmark::State& state) {
    FieldStep(state, 50);
}
BENCHMARK(StaticStep)->Arg(1000)->Arg(30000)->Complexity();

void PileStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    auto* bounds = world.CreateGameObject("Bounds")->AddComponent<BoxCollider>();
    bounds->isTrigger = true;
    bounds->size = {100, 10, 100};
    auto makeBall = [&](Vector3 position) {
        GameObject* ball = world.CreateGameObject("Ball");
        ball->transform->SetPosition(position);
        ball->AddComponent<BoxCollider>()->isTrigger = true;
        ball->AddComponent<Rigidbody>()->SetKinematic(true);
        return ball->transform;
    };
    const Vector3 start(-20, 0, -20);
    std::vector<Transform*> piled;
    for (int i = 0; i < count; ++i)
        piled.push_back(makeBall(start));
    std::vector<Transform*> moving;
    for (int i = 0; i < 20; ++i)
        moving.push_back(makeBall({static_cast<float>(i), 0, 0}));

    float travelled = 0;
    for (auto _ : state) {
        travelled += 0.01f;
        for (Transform* ball : piled)
            ball->SetPosition(start);
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->SetPosition({static_cast<float>(i) + travelled, 0, 0});
        physics.Step(world);
    }
}
BENCHMARK(PileStep)->Arg(50)->Arg(200);

// A loop of gutter inside the bounds: an ellipse, walked at even angles.
constexpr float kRadiusX = 3.5f;
constexpr float kRadiusZ = 6.0f;
constexpr float kLoopLength = 30.5f; // about the ellipse's circumference

void PlaceOnLoop(Transform& ball, float distance) {
    const float angle = distance / kLoopLength * 6.2831853f;
    ball.SetPosition({kRadiusX * std::cos(angle), 0.2f, kRadiusZ * std::sin(angle)});
    const float headingDegrees =
        std::atan2(-kRadiusX * std::sin(angle), kRadiusZ * std::cos(angle)) * 57.29578f;
    ball.SetEulerAngles({0, headingDegrees, 0});
}

void ChainStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    auto* bounds = world.CreateGameObject("Bounds")->AddComponent<BoxCollider>();
    bounds->isTrigger = true;
    bounds->size = {8, 4, 13};
    bounds->center = {0, 1, 0};
    auto* floor = world.CreateGameObject("Floor")->AddComponent<BoxCollider>();
    floor->size = {8, 0.1f, 13};
    floor->center = {0, -0.05f, 0};

    constexpr float kSpacing = 0.44f; // a little less than the trigger's size: neighbours overlap
    std::vector<Transform*> balls;
    for (int i = 0; i < count; ++i) {
        GameObject* ball = world.CreateGameObject("Ball");
        auto* trigger = ball->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {0.45f, 0.45f, 0.45f};
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        body->useGravity = false;
        balls.push_back(ball->transform);
    }

    float travelled = 0;
    for (auto _ : state) {
        travelled += 0.01f;
        for (size_t i = 0; i < balls.size(); ++i)
            PlaceOnLoop(*balls[i], travelled + kSpacing * static_cast<float>(i));
        physics.Step(world);
    }
}
BENCHMARK(ChainStep)->Arg(30)->Arg(60);

} // namespace
