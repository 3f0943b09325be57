#pragma once
// The desktop game: one window, the game's world stepped at its fixed 1/60 s and drawn once per
// display frame, the player's mouse, touches and keys as its input, its sound on the mixer.
//
// The frame loop, after every step of the world:
//   1. window events: input for the next step, keys, focus, size, quitting;
//   2. while no whole step is owed: draw the world, present it (in step with the display when
//      the driver offers vsync), and add the real time that passed to the clock, which owes
//      at most FrameClock::kCeilingSeconds at once;
//   3. the next step.
// With --fast every drawn frame owes exactly one step. While a person plays, a dotted line shows
// where a tap at the pointer would shoot. Losing the focus tells the game
// (OnApplicationFocus); when the game does not run in the background it is paused as well
// (OnApplicationPause) and steps no more until the focus is back. Closing the window quits
// through the game's own quit path (Application::Quit).
//
// With --autoplay a bot of the simulator plays (sim/core/PlaySession.h) on the simulator's
// screen size, drawn scaled into the window, and no input of the window reaches the game:
// the same level, seed and bot give the same game as in plinkaroo-sim. --record writes that
// game as a replay; --replay shows a recorded game, checked frame by frame as it plays.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/DesktopOptions.h"
#include "desktop/FrameClock.h"
#include "desktop/Letterbox.h"
#include "scene/PlayScene.h"

struct SDL_Renderer;
union SDL_Event;

namespace Engine {
class Painter;
class World;
} // namespace Engine

namespace Desktop {

class MixerOutput;
class Window;
class WindowInput;

class Host {
public:
    explicit Host(DesktopOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Plays until the window closes, the game quits, --frames have run or the bot's run ends.
    // Returns the exit status: 0, 2 for no display or a bad data folder (one line on the error
    // stream), 1 when the game failed.
    int Run();

    // For tests: called after every step of the world, before the frame is drawn.
    std::function<void(Host&)> afterStep;

    // While running.
    Engine::World* World() const { return world; }
    const PlayScene::Objects& Scene() const { return scene; }
    const Letterbox& Picture() const { return letterbox; }
    Window* GameWindow() const { return window.get(); }
    MixerOutput* Mixer() const { return mixer.get(); }
    int Frames() const { return frames; }
    // The time from the start of Run() to the first presented frame.
    std::optional<double> FirstFrameSeconds() const { return firstFrameSeconds; }

private:
    // Neither a bot nor a recording: the window's input plays.
    bool PersonPlays() const { return options.autoplay.empty() && !options.replay; }
    int PlayAsPerson();
    int PlayAsBot();
    // A recorded game (--replay), checked as it plays like the simulator's replay command.
    int WatchReplay();
    void Attach(Engine::World& target);
    // After each step: false to stop. `runEnds`: the world's run ends anyway.
    bool NextStep(bool runEnds);
    // Window events; false once the window has closed.
    bool HandleEvents();
    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void FocusChanged(bool focused);
    void Resized();
    void DrawFrame(bool last);
    void DrawAim();
    void UseFonts();
    void PrintResult(const std::string& line) const;

    DesktopOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine::Painter> painter;
    std::shared_ptr<MixerOutput> mixer;
    std::shared_ptr<WindowInput> input;
    PixelSize screen; // the game's screen
    Letterbox letterbox;
    FrameClock clock;
    Engine::World* world = nullptr;
    PlayScene::Objects scene;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastFrame;
    std::optional<double> firstFrameSeconds;
    int frames = 0;
    bool closed = false;
    bool focusPaused = false;
    bool minimised = false;
    bool screenshotTaken = false;
};

} // namespace Desktop
