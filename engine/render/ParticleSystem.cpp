/*
 * Runs the emission cycle and moves the live particles. Update() hands the frame time to
 * Simulate(), which first ages and moves the particles already there, then walks the cycle and
 * emits through EmitOver() and Emit(). New particles therefore stay at age 0 and at their start
 * until the next step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 0.01f; // keeps a zero duration from stalling the step
} // namespace

void ParticleSystem::Play() {
    if (playing) return;
    playing = true;
    emitting = true;
    cycleTime = 0;
    emissionDebt = 0;
}

void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(maxParticles, 0) - ParticleCount();
    // With a cap of 1000 and 995 alive, a request for 20 emits 5. If the cap was lowered below the
    // live count, the room is negative and the loop does not run.
    count = std::min(count, room);
    Random& random = Random::Cosmetic();
    for (int i = 0; i < count; ++i) {
        Vector3 start = random.InsideUnitSphere() * shapeRadius;
        Vector3 velocity = random.OnUnitSphere() * startSpeed;
        if (simulateInWorldSpace) {
            start = transform->TransformPoint(start);
            velocity = transform->TransformDirection(velocity);
        }
        particles.push_back({start, velocity, 0, startLifetime, startSize, startColor});
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulateInWorldSpace ? particle.position : transform->TransformPoint(particle.position);
}

void ParticleSystem::AgeParticles(float seconds) {
    std::erase_if(particles, [seconds](Particle& particle) {
        particle.age += seconds;
        return particle.age >= particle.lifetime;
    });
    const Vector3 fall = Vector3::Down() * (kGravity * gravityModifier * seconds);
    for (Particle& particle : particles) {
        // Velocity changes before position, so this step's fall already counts in this step's
        // movement.
        particle.velocity += fall;
        particle.position += particle.velocity * seconds;
    }
}

void ParticleSystem::EmitOver(float from, float to) {
    emissionDebt += std::max(emissionRate, 0.0f) * (to - from);
    // Only whole particles are emitted and the fraction is carried over. At 10 per second and
    // 0.016 s steps the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps
    // 0.12.
    const int due = static_cast<int>(emissionDebt);
    emissionDebt -= static_cast<float>(due);
    int count = due;
    // The range includes its start but not its end, so a burst at 1.0 fires in the step that
    // starts there and not also in the one that ends there.
    for (const Burst& burst : bursts)
        if (burst.time >= from && burst.time < to) count += burst.count;
    Emit(count);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    AgeParticles(seconds);
    const float cycle = std::max(duration, kShortestCycle);
    float left = seconds;
    // Walk the cycles the step spans, so a long step still fires every burst of each cycle.
    while (emitting && left > 0) {
        // With a duration of 5, a cycle time of 4.9 and a step of 0.3, this emits over 4.9 to 5,
        // starts again at 0 and emits over 0 to 0.2.
        const float step = std::min(left, cycle - cycleTime);
        EmitOver(cycleTime, cycleTime + step);
        cycleTime += step;
        left -= step;
        if (cycleTime < cycle) break;
        if (loop) {
            cycleTime = 0;
        } else {
            cycleTime = cycle;
            emitting = false;
        }
    }
    // Checked after emission, so particles born in this step keep a finished system playing.
    if (playing && !emitting && particles.empty()) playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

} // namespace Engine
