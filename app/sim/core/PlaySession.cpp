#include "sim/core/PlaySession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "levels/LoadCellData.h"
#include "scene/PlayScene.h"
#include "sim/core/Board.h"
#include "sim/core/Bots.h"
#include "sim/core/FreshGame.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

using Controllers::CanonController;
using Engine::Vector3;
using States::Game::GameState;
using States::Game::GameStateManager;

// How long the first tap may take to start the level before the run counts as broken.
constexpr float kStartWaitSeconds = 2.0f;
// A tap is down in the frame after it is asked for and up in the one after that.
constexpr int kTapFrames = 2;
// A shot only needs its direction from the cannon: the bot's aim point is tapped this far
// from the cannon, past the cannon's own collider and clear of the canvas's bars.
constexpr float kTapReach = 1.2f;

class Session {
public:
    Session(const PlayOptions& options, Bot& bot) : options(options), bot(bot) {}

    PlayResult Run(CellData table) {
        Engine::World world;
        world.System<Engine::InputSystem>().SetSource(input);
        StorePlayerLevel(options.level);
        const PlayScene::Objects scene = PlayScene::Build(world, std::move(table));
        camera = scene.mainCamera;
        canon = scene.canon;

        PlayResult result;
        result.level = options.level;
        result.bot = options.bot;
        result.seed = options.seed;
        const int frameLimit = static_cast<int>(std::ceil(options.maxSeconds / options.step));
        const int startWait = static_cast<int>(std::ceil(kStartWaitSeconds / options.step));
        const int thinkFrames = static_cast<int>(std::ceil(options.thinkSeconds / options.step));
        bool started = false;
        int startTap = -1;
        while (result.frames < frameLimit) {
            world.Tick(options.step);
            const int frame = ++result.frames;
            const GameState state = GameStateManager::GetGameState();
            Observe(result);
            if (!started) {
                started = state != GameState::PAUSED;
                if (started) continue;
                if (startTap < 0) {
                    TapScreen({Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f, 0});
                    startTap = frame;
                } else if (frame - startTap > startWait) {
                    throw InternalError("the first tap did not start the level");
                }
                continue;
            }
            // Both the win and the loss end by pausing; only a win raises the player's level.
            if (state == GameState::PAUSED) {
                result.result = PlayerLevel() > options.level ? Outcome::Won : Outcome::Lost;
                break;
            }
            if (state == GameState::PREINSERTION && frame >= lastTap + kTapFrames &&
                frame - lastTap >= thinkFrames)
                Act(frame);
        }
        result.seconds = result.frames * static_cast<double>(options.step);
        if (LoadCellData* loader = scene.loader) result.balls = loader->totalAmount;
        return result;
    }

private:
    void Observe(PlayResult& result) {
        result.maxCombo = std::max(result.maxCombo, Nodes::NodeManager::comboNum);
        for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes())
            if (node != nullptr && node->alive && IsPropValue(node->value)) props.insert(node->InstanceId());
        result.propsMade = static_cast<int>(props.size());
        // A floor tap fires in the frame it comes down, unless the cannon refused it.
        if (shotTapped && result.frames == lastTap + 1) {
            shotTapped = false;
            const Nodes::NumberNode* shot = canon != nullptr ? canon->newNode.Get() : nullptr;
            if (shot != nullptr && shot->InstanceId() != lastShot) {
                lastShot = shot->InstanceId();
                ++result.shots;
            }
        }
    }

    void Act(int frame) {
        const std::optional<Board> board = ReadBoard();
        if (!board) return;
        const std::optional<Action> action = bot.Choose(*board);
        if (!action) return;
        if (action->kind == Action::Kind::Swap) {
            TapWorld(CanonTop());
        } else {
            TapWorld(OnFloor(Towards(action->aim)));
            shotTapped = true;
        }
        lastTap = frame;
    }

    void TapScreen(Vector3 screen) { input->Tap(screen.x, screen.y); }
    void TapWorld(Vector3 point) { TapScreen(camera->WorldToScreenPoint(point)); }

    // The point kTapReach from the cannon on the way to `aim`, in the floor plane.
    Vector3 Towards(Vector3 aim) const {
        const Vector3 from = canon->transform->Position();
        Vector3 way = aim - from;
        way.y = 0;
        if (way.SqrMagnitude() == 0) return aim;
        return from + way.Normalized() * kTapReach;
    }

    // The point of the floor's surface above or below `point`.
    static Vector3 OnFloor(Vector3 point) {
        Engine::RaycastHit hit;
        const Engine::Ray down({point.x, PlayScene::kCameraHeight, point.z}, Vector3::Down());
        if (Engine::Physics::Raycast(down, hit, Engine::Physics::kInfinity,
                                     Engine::Layers::GetMask({CanonController::kFloorLayer})))
            return hit.point;
        return {point.x, 0, point.z};
    }

    // The middle of the top of the cannon's collider.
    Vector3 CanonTop() const {
        Vector3 top = canon->transform->Position();
        if (const auto* collider = canon->gameObject->GetComponent<Engine::BoxCollider>())
            top += collider->center + Vector3{0, collider->size.y / 2, 0};
        return top;
    }

    const PlayOptions& options;
    Bot& bot;
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    Engine::Camera* camera = nullptr;
    CanonController* canon = nullptr;
    int lastTap = -kTapFrames;
    bool shotTapped = false;
    uint64_t lastShot = 0;
    std::set<uint64_t> props;
};

void Check(const PlayOptions& options) {
    if (options.level < 1) throw InputError("--level must be 1 or more");
    if (!(options.maxSeconds > 0)) throw InputError("--max-seconds must be above 0");
    if (!(options.step > 0)) throw InputError("the step must be above 0");
}

} // namespace

std::string_view OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    case Outcome::Timeout:
        return "timeout";
    }
    return "timeout";
}

PlayResult PlayLevel(const PlayOptions& options) {
    Check(options);
    const std::unique_ptr<Bot> bot = MakeBot(options.bot, options.seed);
    if (!bot) throw InputError("--bot must be greedy or random, not '" + options.bot + "'");
    const auto wallStart = std::chrono::steady_clock::now();
    PlayResult result;
    {
        FreshGame game(options.dataDir, options.seed);
        Session session(options, *bot);
        result = session.Run(options.table ? *options.table : GameTable());
    }
    result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

std::string ResultLine(const PlayResult& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", result.seconds);
    const std::string shots = std::to_string(result.shots) + (result.shots == 1 ? " shot" : " shots");
    const std::string level = "level " + std::to_string(result.level) + ": ";
    switch (result.result) {
    case Outcome::Won:
        return level + "won in " + seconds + ", " + shots;
    case Outcome::Lost:
        return level + "lost in " + seconds + ", " + shots;
    case Outcome::Timeout:
        break;
    }
    return level + "timed out after " + seconds + ", " + shots;
}

nlohmann::json ToJson(const PlayResult& result) {
    return {
        {"level", result.level},
        {"bot", result.bot},
        {"seed", result.seed},
        {"result", std::string(OutcomeName(result.result))},
        {"seconds", std::round(result.seconds * 1000) / 1000},
        {"frames", result.frames},
        {"shots", result.shots},
        {"balls", result.balls},
        {"max_combo", result.maxCombo},
        {"props_made", result.propsMade},
        {"wall_ms", std::round(result.wallMs * 10) / 10},
    };
}

} // namespace Sim
