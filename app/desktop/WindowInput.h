#pragma once
// The player's mouse and touches as the engine's input (engine/input/InputSource.h).
//
// The left mouse button and the first finger on a touch screen are finger 0: down, move and
// up, at the game's screen point (bottom-left origin, y up) under them. Finger 0 also moves the
// pointer and holds button 0, as a phone's first finger does; further fingers are fingers 1,
// 2, …; the mouse's other buttons are buttons 1 (right) and 2 (middle). The pointer is
// reported wherever the mouse goes. Keys that stand for a tap (the swap key) add one.
#include <SDL_events.h>

#include <map>
#include <vector>

#include "desktop/Letterbox.h"
#include "engine/input/InputSource.h"

namespace Desktop {

class WindowInput : public Engine::InputSource {
public:
    // Turns a window event into input events; others are ignored.
    void Handle(const SDL_Event& event, const Letterbox& letterbox);
    // Finger 0 down and up again at a screen point.
    void Tap(Engine::Vector2 screenPoint);
    // Lifts everything held, as when the window loses the mouse.
    void ReleaseAll();

    void Poll(std::vector<Engine::InputEvent>& events) override;
    // Where the mouse was last seen, in screen pixels (off the screen on the bars).
    Engine::Vector2 Pointer() const { return pointer; }

private:
    void MovePointer(Engine::Vector2 at);
    void FingerDown(int finger, Engine::Vector2 at);
    void FingerMove(int finger, Engine::Vector2 at);
    void FingerUp(int finger, Engine::Vector2 at);
    int FingerOf(SDL_FingerID touch) const;
    int FreeFinger() const;

    std::vector<Engine::InputEvent> queued;
    Engine::Vector2 pointer{-1, -1};
    bool mouseFinger = false;                 // the left button holds finger 0
    std::map<SDL_FingerID, int> touchFingers; // touch screen fingers to ours
    std::map<int, Engine::Vector2> held;      // our fingers down, where they are
};

} // namespace Desktop
