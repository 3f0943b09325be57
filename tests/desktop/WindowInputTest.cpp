// Mouse and touch events of the window as the engine's fingers, pointer and buttons.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/WindowInput.h"

namespace {

using Desktop::Letterbox;
using Desktop::WindowInput;
using Kind = Engine::InputEvent::Kind;

// A 540x960 window showing a 540x960 screen: window y 0 is screen y 960.
const Letterbox kBox = Letterbox::For({540, 960}, {540, 960}, {540, 960});

// Only the union member that fits the type is filled, so a motion event ignores the button
// argument. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the
// default 0 is an ordinary mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.button = button;
        event.button.which = which;
    }
    return event;
}

// Unlike Mouse, x and y are fractions of the window from 0 to 1, with y growing downwards, as SDL
// reports touches.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

std::vector<Engine::InputEvent> Polled(WindowInput& input) {
    std::vector<Engine::InputEvent> events;
    input.Poll(events);
    return events;
}

std::vector<Kind> Kinds(const std::vector<Engine::InputEvent>& events) {
    std::vector<Kind> kinds;
    for (const Engine::InputEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

TEST(WindowInputTest, LeftButtonIsFingerZeroWithThePointerAndButton) {
    WindowInput input;
    input.Handle(Mouse(SDL_MOUSEMOTION, 100, 900), kBox);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), kBox);
    input.Handle(Mouse(SDL_MOUSEMOTION, 120, 860), kBox);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 130, 850), kBox);
    const std::vector<Engine::InputEvent> events = Polled(input);
    // The first motion has no button held and gives a pointer move alone; the one during the press
    // adds a finger move. A press reports pointer, button, finger, and a release reports pointer,
    // finger, button, so the pointer is in place before anything goes down or up, and the finger's
    // life lies inside the button's.
    const std::vector<Kind> expected = {Kind::PointerMove, Kind::PointerMove, Kind::ButtonDown,
                                        Kind::FingerDown,  Kind::PointerMove, Kind::FingerMove,
                                        Kind::PointerMove, Kind::FingerUp,    Kind::ButtonUp};
    ASSERT_EQ(Kinds(events), expected);
    EXPECT_EQ(events[3].id, 0);
    EXPECT_FLOAT_EQ(events[3].position.x, 100);
    EXPECT_FLOAT_EQ(events[3].position.y, 60); // y up from the bottom
    // The finger lifts where the button was released, not at the last motion: y is 960 - 850 =
    // 110, while the motion before it would give 100.
    EXPECT_FLOAT_EQ(events[7].position.x, 130);
    EXPECT_FLOAT_EQ(events[7].position.y, 110);
    EXPECT_TRUE(Polled(input).empty()); // reported once
}

TEST(WindowInputTest, TouchesAreFingersAndTheirMouseEchoesAreDropped) {
    WindowInput input;
    input.Handle(Touch(SDL_FINGERDOWN, 77, 0.5f, 0.25f), kBox);
    // The echo of finger 77 at the same place: 0.5 * 540 = 270 and 0.25 * 960 = 240. If it were
    // let through, the list below would hold a third FingerDown.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kBox);
    input.Handle(Touch(SDL_FINGERDOWN, 78, 0.1f, 0.9f), kBox);
    input.Handle(Touch(SDL_FINGERUP, 77, 0.5f, 0.25f), kBox);
    input.Handle(Touch(SDL_FINGERUP, 78, 0.1f, 0.9f), kBox);
    const std::vector<Engine::InputEvent> events = Polled(input);
    std::vector<std::pair<Kind, int>> fingers;
    for (const Engine::InputEvent& event : events)
        if (event.kind == Kind::FingerDown || event.kind == Kind::FingerUp)
            fingers.emplace_back(event.kind, event.id);
    // SDL's ids 77 and 78 become 0 and 1 in the order they touch down, and the second finger stays
    // 1 after the first has lifted.
    const std::vector<std::pair<Kind, int>> expected = {
        {Kind::FingerDown, 0}, {Kind::FingerDown, 1}, {Kind::FingerUp, 0}, {Kind::FingerUp, 1}};
    EXPECT_EQ(fingers, expected);
    // The first touch in screen units: 0.5 * 540 = 270 and 960 - 0.25 * 960 = 720.
    EXPECT_FLOAT_EQ(events[2].position.x, 270);
    EXPECT_FLOAT_EQ(events[2].position.y, 720);
}

TEST(WindowInputTest, OtherButtonsAreButtonsAndFocusLossLiftsWhatIsHeld) {
    WindowInput input;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), kBox);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), kBox);
    input.ReleaseAll();
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10), kBox); // its finger was lifted already
    // There is a single FingerUp although the release arrives after ReleaseAll: a finger is not
    // lifted twice.
    const std::vector<Kind> expected = {Kind::PointerMove, Kind::ButtonDown, Kind::PointerMove,
                                        Kind::ButtonDown,  Kind::FingerDown, Kind::PointerMove,
                                        Kind::FingerUp,    Kind::ButtonUp};
    const std::vector<Engine::InputEvent> events = Polled(input);
    EXPECT_EQ(Kinds(events), expected);
    // The right button is number 1 and brings no finger; the one FingerDown above belongs to the
    // left press.
    EXPECT_EQ(events[1].id, 1);
}

} // namespace
