#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/EventSystem.h"

namespace Engine::Testing {
namespace {

// The event system casts for the pointer only when asked, yet the answer must follow the UI
// when the UI changes under a pointer that stands still.
class PointerOverTest : public UIFixture {};

TEST_F(PointerOverTest, UIThatComesAndGoesUnderAStillPointerCounts) {
    EventSystem& events = EventSystem::Of(world);
    const Vector2 at = Screen({0, 0});
    input->MovePointer(at.x, at.y);
    driver.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject());

    Image* panel = ImageNode("Panel", canvas->transform, {0, 0}, {300, 300});
    driver.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject());

    panel->gameObject->SetActive(false);
    EXPECT_TRUE(events.IsPointerOverGameObject()) << "one answer for the whole frame";
    driver.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

} // namespace
} // namespace Engine::Testing
