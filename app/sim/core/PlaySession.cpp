#include "sim/core/PlaySession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/storage/PreferenceStore.h"
#include "frame/GameData.h"
#include "levels/LoadCellData.h"
#include "scene/PlayScene.h"
#include "sim/core/Board.h"
#include "sim/core/Bots.h"
#include "sim/core/FreshGame.h"
#include "sim/core/ReplayRecorder.h"
#include "sim/core/SimErrors.h"
#include "ui/CanvasManager.h"

namespace Sim {

namespace {

using Controllers::CanonController;
using Engine::Vector3;
using States::Game::GameState;
using States::Game::GameStateManager;

// How long the tap that opens a level (the first tap, or the result panel's button) may take
// to start play before the run counts as broken.
constexpr float kStartWaitSeconds = 2.0f;
// How long a result panel may take to open after the level's end; the lose panel waits
// CanvasManager::kLosePanelDelay.
constexpr float kPanelWaitSeconds = CanvasManager::kLosePanelDelay + 1.0f;
// A tap is down in the frame after it is asked for and up in the one after that.
constexpr int kTapFrames = 2;
// A shot only needs its direction from the cannon: the bot's aim point is tapped this far
// from the cannon, past the cannon's own collider and clear of the canvas's bars.
constexpr float kTapReach = 1.2f;

// The record's level, as the game reads it at the level's start.
int SavedLevel() {
    Frame::GameData::Instance()->Init();
    return PlayerLevel();
}

// Keeps a copy of a stored record whose level is about to be set to `level`.
void KeepSaveBefore(int level) {
    if (!Engine::PreferenceStore::HasKey(Frame::GameData::StoreKey()) || SavedLevel() == level) return;
    const std::optional<std::filesystem::path> backup =
        Engine::PreferenceStore::Backup(Frame::GameData::StoreKey());
    if (!backup)
        throw InputError("--data-dir holds a save at level " + std::to_string(PlayerLevel()) +
                         " and no copy of it could be kept; it is left as it is");
    Engine::Log::Warning("The save at level " + std::to_string(PlayerLevel()) + " is kept in " +
                         backup->string() + " before the run sets level " + std::to_string(level));
}

// One game, in one world, from the first level's start to the end of the run.
class Session {
public:
    Session(const PlayOptions& options, const RunLimits& limits, Bot& bot, const LevelReport& report)
        : options(options), limits(limits), bot(bot), report(report), frameLimit(Frames(options.maxSeconds)),
          startWait(Frames(kStartWaitSeconds)), panelWait(Frames(kPanelWaitSeconds)),
          thinkFrames(Frames(options.thinkSeconds)),
          tapGapFrames(TakesItsOwnTime(options.bot) ? 0 : thinkFrames) {}

    std::vector<PlayResult> Run(CellData table) {
        Engine::World world;
        if (options.continueSaved) {
            // The saved level, once, as a player who opens the game again.
            lastLevel = SavedLevel();
            tries = 1;
        } else {
            if (options.dataDir) KeepSaveBefore(options.level);
            StorePlayerLevel(options.level);
        }
        if (options.recordPath)
            recorder = std::make_shared<ReplayRecorder>(
                *options.recordPath, ReplayStart{PlayerLevel(), options.seed, options.step}, input);
        world.System<Engine::InputSystem>().SetSource(recorder ? recorder
                                                               : std::shared_ptr<Engine::InputSource>(input));
        if (options.prepare) options.prepare(world);
        BeginLevel(); // the first level's time runs from the scene's start
        scene = PlayScene::Build(world, std::move(table));
        if (scene.canvas == nullptr || scene.canon == nullptr || scene.mainCamera == nullptr)
            throw InternalError("the play scene has no canvas, cannon or camera");
        for (bool running = true; running;) {
            world.Tick(options.step);
            ++frame;
            if (recorder) recorder->FrameEnded();
            running = phase == Phase::Playing ? Play() : phase == Phase::Ending ? End() : Start();
            if (options.afterFrame && !options.afterFrame(!running)) running = false;
        }
        if (recorder && !results.empty()) recorder->Finish(OutcomeName(results.back().result));
        return std::move(results);
    }

private:
    enum class Phase {
        Starting, // until the opening tap has resumed play
        Playing,  // until the game pauses at the level's end
        Ending,   // until the result panel has opened and, to play on, its button is tapped
    };

    struct Level {
        PlayResult result;
        std::chrono::steady_clock::time_point wallStart;
        std::set<uint64_t> props;
        int openingTap = -1; // the frame the tap that starts the level was asked for
        int endFrame = 0;
        int panelFrame = -1; // the frame its result panel was seen open
    };

    int Frames(float seconds) const { return static_cast<int>(std::ceil(seconds / options.step)); }

    void BeginLevel() {
        current = Level();
        current.result.level = PlayerLevel();
        current.result.bot = options.bot;
        current.result.seed = options.seed;
        current.result.closestToDoor = std::numeric_limits<float>::max();
        current.wallStart = std::chrono::steady_clock::now();
        phase = Phase::Starting;
    }

    // The first level waits for a tap on the start panel; a later one starts with the tap on
    // the result panel's button that came before it.
    bool Start() {
        Observe();
        if (GameStateManager::GetGameState() != GameState::PAUSED) {
            phase = Phase::Playing;
        } else if (current.openingTap < 0) {
            TapScreen({Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f});
            current.openingTap = frame;
        } else if (frame - current.openingTap > startWait) {
            throw InternalError(results.empty() ? "the first tap did not start the level"
                                                : "the result panel's button did not start the level");
        }
        return true;
    }

    bool Play() {
        Observe();
        // Both the win and the loss end by pausing; only a win raises the player's level.
        if (GameStateManager::GetGameState() == GameState::PAUSED) {
            current.result.result = PlayerLevel() > current.result.level ? Outcome::Won : Outcome::Lost;
            current.endFrame = frame;
            phase = Phase::Ending;
            return true;
        }
        if (current.result.frames >= frameLimit) {
            Report();
            return false;
        }
        if (GameStateManager::GetGameState() == GameState::PREINSERTION && frame >= lastTap + kTapFrames &&
            frame - lastTap >= tapGapFrames)
            Act();
        return true;
    }

    // The level's line once its panel is open; then, to play on, the panel's button after a
    // moment's thought, as a player would.
    bool End() {
        const bool won = current.result.result == Outcome::Won;
        if (current.panelFrame < 0) {
            const Engine::Handle<Engine::GameObject>& panel =
                won ? scene.canvas->winPanel : scene.canvas->losePanel;
            if (panel && panel->ActiveSelf()) {
                current.panelFrame = frame;
                Report();
                return PlaysOn();
            }
            if (frame - current.endFrame > panelWait)
                throw InternalError(won ? "the win panel did not open" : "the lose panel did not open");
            return true;
        }
        if (frame - current.panelFrame < thinkFrames) return true;
        const Engine::Handle<Engine::Button>& button =
            won ? scene.canvas->winButton : scene.canvas->loseButton;
        if (!button)
            throw InternalError(won ? "the win panel has no button" : "the lose panel has no button");
        BeginLevel();
        TapScreen(button->gameObject->GetComponent<Engine::RectTransform>()->ScreenRect().Center());
        current.openingTap = frame;
        return true;
    }

    // After the level just reported: whether the run goes on.
    bool PlaysOn() {
        if (limits.maxLevels > 0 && static_cast<int>(results.size()) >= limits.maxLevels) return false;
        if (current.result.result == Outcome::Won) {
            lossesInARow = 0;
            return PlayerLevel() <= lastLevel;
        }
        return ++lossesInARow < tries;
    }

    void Report() {
        PlayResult& result = current.result;
        result.seconds = result.frames * static_cast<double>(options.step);
        if (result.closestToDoor == std::numeric_limits<float>::max()) result.closestToDoor = 0;
        if (scene.loader != nullptr) result.balls = scene.loader->totalAmount;
        result.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - current.wallStart)
                .count();
        results.push_back(result);
        if (report) report(result);
    }

    // Counts the frame just run into the level and notes what the game did in it.
    void Observe() {
        PlayResult& result = current.result;
        ++result.frames;
        result.maxCombo = std::max(result.maxCombo, Nodes::NodeManager::comboNum);
        int living = 0;
        for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes()) {
            if (node == nullptr || !node->alive) continue;
            ++living;
            if (IsPropValue(node->value)) current.props.insert(node->InstanceId());
            if (node->pathFollower && node->pathFollower->gutterPath)
                result.closestToDoor =
                    std::min(result.closestToDoor,
                             node->pathFollower->gutterPath->Length() - node->GetPathDistanceTravelled());
        }
        result.propsMade = static_cast<int>(current.props.size());
        result.chainPeak = std::max(result.chainPeak, living);
        // A floor tap fires in the frame it comes down, unless the cannon refused it.
        if (shotTapped && frame == lastTap + 1) {
            shotTapped = false;
            const Nodes::NumberNode* shot = scene.canon->newNode.Get();
            if (shot != nullptr && shot->InstanceId() != lastShot) {
                lastShot = shot->InstanceId();
                ++result.shots;
            }
        }
    }

    void Act() {
        std::optional<Board> board = ReadBoard();
        if (!board) return;
        board->time = static_cast<float>(frame * static_cast<double>(options.step));
        const std::optional<Action> action = bot.Choose(*board);
        if (!action) return;
        if (action->kind == Action::Kind::Swap) {
            TapWorld(CanonTop());
        } else {
            TapWorld(OnFloor(Towards(action->aim)));
            shotTapped = true;
        }
    }

    void TapScreen(Engine::Vector2 screen) {
        input->Tap(screen.x, screen.y);
        lastTap = frame;
    }
    void TapWorld(Vector3 point) {
        const Vector3 screen = scene.mainCamera->WorldToScreenPoint(point);
        TapScreen({screen.x, screen.y});
    }

    // The point kTapReach from the cannon on the way to `aim`, in the floor plane.
    Vector3 Towards(Vector3 aim) const {
        const Vector3 from = scene.canon->transform->Position();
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
        const CanonController& canon = *scene.canon;
        Vector3 top = canon.transform->Position();
        if (const auto* collider = canon.gameObject->GetComponent<Engine::BoxCollider>())
            top += collider->center + Vector3{0, collider->size.y / 2, 0};
        return top;
    }

    const PlayOptions& options;
    const RunLimits& limits;
    Bot& bot;
    const LevelReport& report;
    int lastLevel = limits.lastLevel;
    int tries = limits.tries;
    const int frameLimit;
    const int startWait;
    const int panelWait;
    const int thinkFrames;
    const int tapGapFrames; // least frames between two taps in play
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    std::shared_ptr<ReplayRecorder> recorder; // when the run is recorded
    PlayScene::Objects scene;
    Phase phase = Phase::Starting;
    Level current; // the level being played
    std::vector<PlayResult> results;
    int frame = 0;
    int lossesInARow = 0;
    int lastTap = -kTapFrames;
    bool shotTapped = false;
    uint64_t lastShot = 0;
};

void Check(const PlayOptions& options) {
    if (options.level < 1 || options.level > Frame::kMaxLevel)
        throw InputError("--level must be from 1 to " + std::to_string(Frame::kMaxLevel));
    if (!(options.maxSeconds > 0 && options.maxSeconds <= kMaxSecondsLimit))
        throw InputError("--max-seconds must be above 0 and at most " +
                         std::to_string(static_cast<int>(kMaxSecondsLimit)));
    if (!(options.step > 0)) throw InputError("the step must be above 0");
    if (!(options.thinkSeconds >= 0) || !(options.botSettings.thinkSeconds.value_or(0) >= 0))
        throw InputError("--think must be 0 or more");
    if (!(options.botSettings.aimErrorDegrees.value_or(0) >= 0))
        throw InputError("--aim-error must be 0 or more");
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

std::vector<PlayResult> PlayLevels(const PlayOptions& options, const RunLimits& limits,
                                   const LevelReport& report) {
    Check(options);
    if (limits.lastLevel < options.level) throw InputError("the last level comes before the first");
    if (limits.tries < 1) throw InputError("--tries must be 1 or more");
    if (options.recordPath && options.table)
        throw InputError("a replay is recorded with the game's own level table");
    const std::unique_ptr<Bot> bot = MakeBot(options.bot, options.seed, options.botSettings);
    if (!bot) throw InputError("--bot must be greedy, random, human or expert, not '" + options.bot + "'");
    if (limits.lastLevel > Frame::kMaxLevel)
        throw InputError("the last level must be at most " + std::to_string(Frame::kMaxLevel));
    FreshGame game(options.dataDir, options.seed);
    Session session(options, limits, *bot, report);
    return session.Run(options.table ? *options.table : GameTable());
}

PlayResult PlayLevel(const PlayOptions& options) {
    return PlayLevels(options, {options.level, 1}).front();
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
