/*
 * Runs the play scene frame by frame and turns a bot's choices into taps on the screen. The
 * constructor sets screen, input and level before it builds the scene; after that all time passes
 * through Tick. BotFrame reads the board, asks the bot and taps, while PlayUntil repeats it until
 * its condition holds.
 */
#include "support/PlayHarness.h"

#include <stdexcept>

#include "cannon/CanonController.h"
#include "core/GameStateManager.h"
#include "engine/draw/SceneDrawer.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "sim/core/Board.h"

namespace DrawTesting {
namespace {

using States::Game::GameState;
using States::Game::GameStateManager;

// As the simulator's session: a quick player's pause between taps, and how far from the
// cannon a shot's direction is tapped.
constexpr int kThinkFrames = 15;
constexpr float kTapReach = 1.2f;

// Casts straight down from the camera's height against the floor layer only, so balls in between
// do not stop the ray. Where there is no floor, the point is put at height 0.
Engine::Vector3 OnFloor(Engine::Vector3 point) {
    Engine::RaycastHit hit;
    const Engine::Ray down({point.x, PlayScene::kCameraHeight, point.z}, Engine::Vector3::Down());
    if (Engine::Physics::Raycast(down, hit, Engine::Physics::kInfinity,
                                 Engine::Layers::GetMask({Controllers::CanonController::kFloorLayer})))
        return hit.point;
    return {point.x, 0, point.z};
}

} // namespace

PlayHarness::PlayHarness(const HarnessOptions& options)
    : game(std::nullopt, options.seed), bot(Sim::MakeBot(options.bot, options.seed)) {
    if (!bot) throw std::invalid_argument("no bot named " + options.bot);
    // The host sets its screen before the scene is built.
    Engine::Screen::SetResolution(options.width, options.height);
    world.System<Engine::InputSystem>().SetSource(input);
    Sim::StorePlayerLevel(options.level);
    scene = PlayScene::Build(world, Sim::GameTable());
    // One frame is run, so callers get a scene that has already been updated once.
    Tick();
}

void PlayHarness::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
        ++frame;
    }
}

void PlayHarness::TapScreen(Engine::Vector2 screen) {
    input->Tap(screen.x, screen.y);
    // Noted before the two frames of the tap, so they count towards the pause: after a tap at
    // frame 100 the bot may tap again at 115.
    lastTap = frame;
    Tick(2);
}

void PlayHarness::TapWorld(Engine::Vector3 point) {
    const Engine::Vector3 screen = scene.mainCamera->WorldToScreenPoint(point);
    TapScreen({screen.x, screen.y});
}

bool PlayHarness::Start() {
    TapScreen({Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f});
    // Waits at most 120 frames, two seconds of game time.
    for (int i = 0; i < 120 && GameStateManager::GetGameState() == GameState::PAUSED; ++i)
        Tick();
    return GameStateManager::GetGameState() != GameState::PAUSED;
}

bool PlayHarness::LevelOver() const {
    const GameState state = GameStateManager::GetGameState();
    // A paused game counts as over too, so PlayWithBot returns at once if Start has not been
    // called.
    return state == GameState::WON || state == GameState::GAMEOVER || state == GameState::PAUSED;
}

void PlayHarness::PlayWithBot(float seconds) {
    PlayUntil(seconds, [this] { return LevelOver(); });
}

void PlayHarness::BotFrame() {
    if (GameStateManager::GetGameState() == GameState::PREINSERTION && frame - lastTap >= kThinkFrames) {
        if (const std::optional<Sim::Board> board = Sim::ReadBoard()) {
            if (const std::optional<Sim::Action> action = bot->Choose(*board)) {
                const Engine::Vector3 from = scene.canon->transform->Position();
                if (action->kind == Sim::Action::Kind::Swap) {
                    TapWorld(from + Engine::Vector3{0, 0.7f, 0});
                    // The tap has already run two frames, so the single Tick at the end is
                    // skipped.
                    return;
                }
                Engine::Vector3 way = action->aim - from;
                // Only the direction on the ground matters. If nothing is left of it, there is no
                // direction to normalise and the aim point itself is tapped.
                way.y = 0;
                TapWorld(OnFloor(way.SqrMagnitude() > 0 ? from + way.Normalized() * kTapReach : action->aim));
                return;
            }
        }
    }
    Tick();
}

void PlayHarness::Draw(OffscreenTarget& target) const {
    Engine::DrawWorld(world, target.Painter());
}

} // namespace DrawTesting
