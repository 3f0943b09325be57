#pragma once
// The real play scene run headless as the simulator runs it (a fresh game, the scene built in
// code, a fixed 1/60 s step, taps through the game's own input path), on a screen of the
// chosen size, so that tests and the screenshot tool can draw it at any moment.
//
//   PlayHarness game({.level = 3});
//   game.Start();                  // taps the start panel away
//   game.PlayWithBot(5);           // five seconds of a greedy bot's shots
//   OffscreenTarget target(540, 960);
//   game.Draw(target);
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "scene/PlayScene.h"
#include "sim/core/Bots.h"
#include "sim/core/FreshGame.h"
#include "support/OffscreenTarget.h"

namespace DrawTesting {

struct HarnessOptions {
    int level = 1;
    uint64_t seed = 1;
    std::string bot = "greedy";
    int width = 540;
    int height = 960;
};

class PlayHarness {
public:
    explicit PlayHarness(const HarnessOptions& options);

    void Tick(int frames = 1);
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60)); }
    // A tap at a screen point (pixels from the bottom-left, y up), down and up over two frames.
    void TapScreen(Engine::Vector2 screen);
    void TapWorld(Engine::Vector3 world);
    // Taps the start panel and runs until play has begun; false if it never does.
    bool Start();
    // Lets the bot shoot for that long, or until the level ends.
    void PlayWithBot(float seconds);
    // Plays until the predicate holds (checked every frame) or the seconds run out.
    template <class Done> bool PlayUntil(float seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            BotFrame();
        }
        return done();
    }
    bool LevelOver() const;

    void Draw(OffscreenTarget& target) const;
    const PlayScene::Objects& Scene() const { return scene; }
    Engine::World& World() { return world; }

private:
    void BotFrame();

    Sim::FreshGame game; // before the world: the statics are reset around it
    Engine::World world;
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    std::unique_ptr<Sim::Bot> bot;
    PlayScene::Objects scene;
    int frame = 0;
    int lastTap = -100;
};

} // namespace DrawTesting
