/*
 * Registers the effect templates and checks that they can be loaded by path and that their
 * particles last as long as the game needs. The first test looks at the templates themselves, the
 * second clones them and runs each clone's particle system through its lifetime. Paths are written
 * out in one test and taken from the game's constants in the other, so a constant that leads to no
 * template is noticed.
 */
#include "scene/FxTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/Constant.h"
#include "engine/render/ParticleSystem.h"
#include "fx/FXMananger.h"
#include "fx/FireWorkManager.h"
#include "support/GameTest.h"

namespace {

class FxTemplatesTest : public GameTesting::GameTest {};

TEST_F(FxTemplatesTest, EveryPathHoldsANamedParticleTemplate) {
    RegisterFxTemplates(world);
    for (std::string_view path :
         {"Prefabs/FX/BZ", "Prefabs/FX/LightningDie", "Prefabs/FX/IceStart", "Prefabs/FX/Ice",
          "Prefabs/FX/IceEnd", "Prefabs/FX/FireStart", "Prefabs/FX/Fire", "Prefabs/FX/Bomb",
          "Prefabs/FX/LightningStar", "Prefabs/FX/hua"}) {
        SCOPED_TRACE(std::string(path));
        Engine::GameObject* effect = world.resources.LoadTemplate(path);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsTemplate());
        // The template is named after the last part of its path: "Prefabs/FX/BZ" must give "BZ".
        EXPECT_EQ(effect->name, path.substr(path.rfind('/') + 1));
        EXPECT_NE(effect->GetComponent<Engine::ParticleSystem>(), nullptr);
    }
}

// How long the game keeps a clone of each effect; attachments stay for as long as their
// ball keeps them, so they loop.
struct EffectLife {
    std::string_view path;
    float lifetime; // 0: loops
};

constexpr EffectLife kLives[] = {
    {Constant::Prefab_FX, 1.0f},
    {Constant::Prefab_LightningDIe, 1.0f},
    {Constant::Prefab_IceStart, FXMananger::kIceStartLifetime},
    {Constant::Prefab_Ice, 0},
    {Constant::Prefab_IceEnd, 1.0f},
    {Constant::Prefab_FireStart, FXMananger::kFireStartLifetime},
    {Constant::Prefab_Fire, FXMananger::kFireLifetime},
    {Constant::Prefab_Bomb, FXMananger::kBombLifetime},
    {Constant::Prefab_LightningStar, 0},
    {Constant::Prefab_HuaFX, FireWorkManager::kLifetime},
};

TEST_F(FxTemplatesTest, EachEffectPlaysOutWithinTheTimeItsCloneIsKept) {
    RegisterFxTemplates(world);
    for (const EffectLife& life : kLives) {
        SCOPED_TRACE(std::string(life.path));
        auto* particles = world.Instantiate(*world.resources.LoadTemplate(life.path))
                              ->GetComponent<Engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        ASSERT_TRUE(particles->IsPlaying());

        // A looping effect has no lifetime to wait for, so it is watched for 10 seconds instead.
        const float kept = life.lifetime > 0 ? life.lifetime : 10.0f;
        int mostParticles = 0;
        // The particles are advanced by hand in steps of the driver's length until at least `kept`
        // seconds have been simulated.
        for (float t = 0; t < kept; t += driver.StepSeconds()) {
            particles->Simulate(driver.StepSeconds());
            // The highest count is kept because a finished effect has no particles left to show
            // that it ever emitted some.
            mostParticles = std::max(mostParticles, particles->ParticleCount());
        }
        EXPECT_GT(mostParticles, 0);
        // One check serves both kinds: an effect with a lifetime must have died out by now, a
        // looping one must still be alive.
        EXPECT_EQ(particles->IsAlive(), life.lifetime == 0);
    }
}

} // namespace
