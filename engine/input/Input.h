#pragma once
// The player's input in this frame, read through the current world's input model
// (engine/input/InputSystem.h), which a host feeds through an InputSource at the start of
// every frame. Positions are screen pixels from the bottom-left corner, y up.
//
//   if (Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began)
//   Aim(Input::GetTouch(0).position); if (Input::GetMouseButtonDown(0)) Pick(Input::MousePosition());
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace Engine::Input {

int TouchCount();
// Touches in the order their fingers came down; outside 0 ... TouchCount() - 1 an error is
// logged and a default touch returned.
Touch GetTouch(int index);

// The pointer position (z is 0) and buttons 0 (left), 1 (right), 2 (middle): held, pressed in
// this frame, released in this frame.
Vector3 MousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

} // namespace Engine::Input
