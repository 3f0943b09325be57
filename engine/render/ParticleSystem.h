#pragma once
// A particle system: emits small sprites that fly out, age and die, and draws them with its
// material. Particles start at a random point inside a sphere of `shapeRadius` around the
// object and fly outwards in a random direction; the cosmetic random stream picks both, so a
// seeded game shows the same particles.
//
// A cycle lasts `duration` seconds: particles come at `emissionRate` per second plus the
// bursts at their times in the cycle. A looping system starts the next cycle; another one
// stops emitting and stops playing once its last particle has died. The frame step moves the
// particles on by the scaled frame time. Live particles never exceed `maxParticles`.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

struct Particle {
    Vector3 position; // in world space or the system's local space (see simulateInWorldSpace)
    Vector3 velocity; // units per second, in the same space
    float age = 0;
    float lifetime = 0;
    float size = 1;
    Color color = Color::White();
};

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
public:
    ParticleSystem() : Behaviour(RendererKind::Particles) {}
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 0;
    };

    float duration = 5.0f;
    bool loop = true;
    // Starts playing whenever the object becomes active (clones of a template included).
    // Deactivating the object stops the system and clears its particles.
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White(); // of particles emitted from now on
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    float shapeRadius = 0.0f;
    float gravityModifier = 0.0f; // multiples of 9.81 units per second squared, downwards
    // Particles keep their world place when the object moves; else they move with it.
    bool simulateInWorldSpace = false;
    int maxParticles = 1000;

    // Starts a new cycle unless already playing.
    void Play();
    // Stops emitting and playing; particles in flight live out their lives.
    void Stop();
    void Clear();
    // Emits particles at once, playing or not, as far as the cap allows.
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    // Playing, or particles still in flight.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return cycleTime; }
    const std::vector<Particle>& Particles() const { return particles; }
    Vector3 WorldPosition(const Particle& particle) const;

    // Moves the system on by `seconds`: ages, moves and removes particles, then emits.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void AgeParticles(float seconds);
    void EmitOver(float from, float to);

    std::vector<Particle> particles;
    float cycleTime = 0;
    float emissionDebt = 0; // the part of a particle owed by the rate so far
    bool playing = false;
    bool emitting = false;
};

} // namespace Engine
