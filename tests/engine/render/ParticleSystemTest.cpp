/*
 * Checks how particles are emitted, aged, moved, capped and cleared. Tests of playback set up a
 * system on a template, clone it into the scene and let the headless driver run frames. Tests of
 * single particles skip playback: they call Emit and Simulate directly on a system that does not
 * play, so the number of particles and the time passed are exact.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct ParticleSystemTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world};

    ParticleSystem* MakeSystem(bool playOnAwake = true) {
        // A template does not start playing, so a test can set every value before anything is
        // emitted.
        GameObject* object = world.CreateTemplate("Effect");
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = playOnAwake;
        return system;
    }
    ParticleSystem* Clone(const ParticleSystem* templateSystem) {
        // A system with playOnAwake set is already playing when this returns, so the prototype's
        // settings must be complete before the call.
        return world.Instantiate(*templateSystem->gameObject)->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, NonLoopingSystemEmitsForItsDurationThenAgesOutAndStops) {
    ParticleSystem* prototype = MakeSystem();
    prototype->loop = false;
    prototype->duration = 1;
    prototype->emissionRate = 30;
    prototype->startLifetime = 0.5f;
    ParticleSystem* system = Clone(prototype);
    ASSERT_TRUE(system->IsPlaying());

    // At 0.75 s the particles born before 0.25 s have expired, which leaves 0.5 s at 30 a second,
    // or 15. The margin of 1 allows for frame steps.
    driver.RunFor(0.75f);
    // Particles older than their lifetime are gone: about half a second's worth remain.
    EXPECT_NEAR(system->ParticleCount(), 15, 1);
    for (const Particle& particle : system->Particles()) {
        EXPECT_GE(particle.age, 0);
        EXPECT_LT(particle.age, particle.lifetime);
    }
    EXPECT_TRUE(system->IsEmitting());

    // The clock is now at about 1.05 s. Particles born just before 1 s live until almost 1.5 s, so
    // the system still counts as playing without emitting.
    driver.RunFor(0.3f); // past the duration: no more emission, the last particles still fly
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_GT(system->ParticleCount(), 0);

    // At about 1.55 s even the last particle has outlived its 0.5 s.
    driver.RunFor(0.5f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemFiresItsBurstsEveryCycle) {
    ParticleSystem* prototype = MakeSystem();
    prototype->duration = 1;
    prototype->emissionRate = 0;
    prototype->startLifetime = 10;
    // Each burst is a time within the cycle and a count. With no steady emission and a lifetime of
    // 10 s, the running total shows exactly which bursts have fired.
    prototype->bursts = {{0, 5}, {0.5f, 3}};
    ParticleSystem* system = Clone(prototype);

    // This first frame fires the burst at 0 and puts the clock slightly ahead, so each half second
    // below clearly passes its mark: 3 more at 0.5 s, then 5 more as the second cycle starts at 1
    // s.
    driver.Step();
    EXPECT_EQ(system->ParticleCount(), 5);
    driver.RunFor(0.5f);
    EXPECT_EQ(system->ParticleCount(), 8);
    driver.RunFor(0.5f);
    EXPECT_EQ(system->ParticleCount(), 13);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticleCountNeverExceedsTheCap) {
    ParticleSystem* prototype = MakeSystem();
    prototype->emissionRate = 1000;
    prototype->maxParticles = 20;
    ParticleSystem* system = Clone(prototype);
    // Five frames at 1000 a second would give about 83 particles, well over the cap of 20.
    // Emitting by hand meets the same cap.
    driver.Step(5);
    EXPECT_EQ(system->ParticleCount(), 20);
    system->Emit(100);
    EXPECT_EQ(system->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, StopEndsEmissionWhileParticlesInFlightLiveOut) {
    ParticleSystem* prototype = MakeSystem();
    prototype->startLifetime = 0.5f;
    ParticleSystem* system = Clone(prototype);
    driver.RunFor(0.25f);
    const int inFlight = system->ParticleCount();
    ASSERT_GT(inFlight, 0);

    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    // The oldest particle is only about 0.27 s old after this frame, so an unchanged count means
    // that none was added and none was removed by the stop.
    driver.Step();
    EXPECT_EQ(system->ParticleCount(), inFlight);
    driver.RunFor(0.5f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EmittedParticlesTakeTheStartValuesOfTheirMoment) {
    ParticleSystem* system = MakeSystem(false);
    system->startSpeed = 2;
    system->startSize = 0.3f;
    system->Emit(2);
    system->startColor = Color::Red();
    system->Emit(1);
    ASSERT_EQ(system->ParticleCount(), 3);
    EXPECT_EQ(system->Particles()[0].color, Color::White());
    EXPECT_EQ(system->Particles()[2].color, Color::Red());

    // Half a second at speed 2 is a distance of 1, whatever direction a particle took.
    system->Simulate(0.5f);
    for (const Particle& particle : system->Particles()) {
        EXPECT_NEAR(particle.position.Magnitude(), 1, 1e-4f); // out from the centre at start speed
        EXPECT_FLOAT_EQ(particle.size, 0.3f);
    }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* system = MakeSystem(false);
    // Without a start speed, all the velocity comes from gravity: -9.81 times 0.5 s is about -4.9.
    system->startSpeed = 0;
    system->gravityModifier = 1;
    system->Emit(1);
    system->Simulate(0.5f);
    EXPECT_NEAR(system->Particles()[0].velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(system->Particles()[0].position.y, 0);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereWhenTheObjectMoves) {
    // The particle is emitted while the object is at (5, 0, 0), and the object then moves to (0,
    // 1, 0). In local space the particle is carried along; in world space it stays behind.
    for (bool worldSpace : {false, true}) {
        ParticleSystem* system = MakeSystem(false);
        system->simulateInWorldSpace = worldSpace;
        system->startSpeed = 0;
        system->transform->SetPosition({5, 0, 0});
        system->Emit(1);
        system->transform->SetPosition({0, 1, 0});
        const Vector3 expected = worldSpace ? Vector3(5, 0, 0) : Vector3(0, 1, 0);
        EXPECT_TRUE(Near(system->WorldPosition(system->Particles()[0]), expected)) << worldSpace;
    }
}

TEST_F(ParticleSystemTest, ClonesPlayOnAwakeAndStopWhenDeactivated) {
    ParticleSystem* playing = MakeSystem(true);
    EXPECT_FALSE(playing->IsPlaying()); // a template never plays
    EXPECT_FALSE(Clone(MakeSystem(false))->IsPlaying());

    ParticleSystem* clone = Clone(playing);
    EXPECT_TRUE(clone->IsPlaying());
    driver.RunFor(0.5f);
    ASSERT_GT(clone->ParticleCount(), 0);
    // Deactivating drops the particles at once, without waiting for a frame, and activating again
    // starts playback anew.
    clone->gameObject->SetActive(false);
    EXPECT_FALSE(clone->IsPlaying());
    EXPECT_EQ(clone->ParticleCount(), 0);
    clone->gameObject->SetActive(true);
    EXPECT_TRUE(clone->IsPlaying());
}

TEST_F(ParticleSystemTest, SameCosmeticSeedGivesTheSameParticles) {
    ParticleSystem* system = MakeSystem(false);
    system->shapeRadius = 1;
    const auto emitFresh = [system] {
        system->Clear();
        system->Emit(4);
        std::vector<Vector3> starts;
        for (const Particle& particle : system->Particles())
            starts.push_back(particle.position + particle.velocity);
        return starts;
    };
    Random::SeedAll(42);
    const std::vector<Vector3> first = emitFresh();
    // The second batch goes on from where the first left the random numbers, so it must differ;
    // seeding again with 42 must bring the first batch back.
    const std::vector<Vector3> other = emitFresh();
    Random::SeedAll(42);
    EXPECT_EQ(emitFresh(), first);
    EXPECT_NE(other, first);
}

} // namespace
} // namespace Engine
