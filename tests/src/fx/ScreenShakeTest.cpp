/*
 * Checks that a started camera shake leaves its holder findable in the world under the shake tag,
 * which the component sets itself.
 */
#include "fx/ScreenShake.h"

#include <gtest/gtest.h>

#include "core/References.h"
#include "support/GameTest.h"

namespace {

class ScreenShakeTest : public GameTesting::GameTest {};

TEST_F(ScreenShakeTest, TagsItsObjectSoThatItCanBeFound) {
    Engine::GameObject* holder = Make("CameraHolder");
    holder->AddComponent<AnimationManagers::ScreenShake>()->CamShake();
    EXPECT_EQ(world.FindWithTag(References::Tags::SCREENSHAKE), holder);
}

} // namespace
