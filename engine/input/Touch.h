#pragma once
// One finger on the screen, as the input model shows it for one frame.
#include "engine/math/Vector2.h"

namespace Engine {

enum class TouchPhase {
    Began,      // put down in this frame
    Moved,      // moved in this frame
    Stationary, // held still in this frame
    Ended,      // lifted in this frame; gone in the next
    Canceled,   // taken away by the system in this frame; gone in the next
};

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;      // screen pixels, from the bottom-left corner, y up
    Vector2 deltaPosition; // movement in this frame
};

} // namespace Engine
