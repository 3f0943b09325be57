/*
 * Plays one shot into a prepared chain of balls and reports what came of it. ReadChainScenario
 * checks the JSON and fills a ChainScenario, SetUpChainScenario turns that into balls on the
 * gutter, HandOverShot makes the shot touch one of them, and RunChainScenario does both and then
 * ticks the world until the phase is over or time runs out. ToJson writes the result out. The
 * chain itself lives in static fields of NodeManager and the phase in GameStateManager, so
 * settings and frozen state written here outlast a run.
 */
#include "scene/ChainScenario.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "chain/PathFollower.h"
#include "core/References.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/path/PathCreator.h"
#include "engine/path/SpiralPath.h"
#include "engine/physics/Collider.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "levels/CellData.h"
#include "scene/BallTemplate.h"
#include "ui/CanvasManager.h"

namespace Scenarios {

using nlohmann::json;
using Nodes::NodeManager;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

// A chain manager setting: a float or an int field.
struct Setting {
    // Exactly one of the two pointers is set, and it tells the readers below which kind of number
    // the setting takes.
    std::string_view name;
    float* real = nullptr;
    int* whole = nullptr;
};

// The one list of names a scenario may set: reading, applying and IsChainSetting all go through
// it. The pointers lead to static fields, so copies of an entry still reach the live value.
std::vector<Setting> ChainSettings() {
    return {
        {"startSpeed", &NodeManager::startSpeed},
        {"travelSpeed", &NodeManager::travelSpeed},
        {"flySpeed", &NodeManager::flySpeed},
        {"disperseSpeed", &NodeManager::disperseSpeed},
        {"moveBackSpeed", &NodeManager::moveBackSpeed},
        {"resetSpeed", &NodeManager::resetSpeed},
        {"forzenTime", &NodeManager::forzenTime},
        {"idleTime", &NodeManager::idleTime},
        {"jumpTime", &NodeManager::jumpTime},
        {"jumpSpeed", &NodeManager::jumpSpeed},
        {"backTime2", &NodeManager::backTime2},
        {"backTime3", &NodeManager::backTime3},
        {"backTime4", &NodeManager::backTime4},
        {"backTime5", &NodeManager::backTime5},
        {"backTime6", &NodeManager::backTime6},
        {"movebackSpeed2", &NodeManager::movebackSpeed2},
        {"movebackSpeed3", &NodeManager::movebackSpeed3},
        {"movebackSpeed4", &NodeManager::movebackSpeed4},
        {"movebackSpeed5", &NodeManager::movebackSpeed5},
        {"movebackSpeed6", &NodeManager::movebackSpeed6},
        {"forezenNo", nullptr, &NodeManager::forezenNo},
        {"fireNo", nullptr, &NodeManager::fireNo},
        {"lightingNo", nullptr, &NodeManager::lightingNo},
        {"arrayNo", nullptr, &NodeManager::arrayNo},
        {"bombNo", nullptr, &NodeManager::bombNo},
        {"startFrozenLevel", nullptr, &NodeManager::startFrozenLevel},
        {"startFireLevel", nullptr, &NodeManager::startFireLevel},
        {"startLightLevel", nullptr, &NodeManager::startLightLevel},
        {"startArrayLevel", nullptr, &NodeManager::startArrayLevel},
        {"startBombLevel", nullptr, &NodeManager::startBombLevel},
    };
}

// The name must match exactly, including case; nothing is returned for an unknown one.
std::optional<Setting> FindSetting(std::string_view name) {
    for (const Setting& setting : ChainSettings())
        if (setting.name == name) return setting;
    return std::nullopt;
}

// The default range of Reader::Int, which then checks only that the number fits an int.
constexpr std::pair<int, int> kAnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Distances, speeds and times of a scenario stay within this, which keeps them finite floats.
constexpr double kMaxNumber = 1e6;
constexpr int kLargestPlainValue = 65536;
constexpr std::array<int, 10> kPropBallValues{NodeManager::forezenBallValue,  NodeManager::forezenBallValue2,
                                              NodeManager::fireBallValue,     NodeManager::fireBallValue2,
                                              NodeManager::lightingBallValue, NodeManager::lightingBallValue2,
                                              NodeManager::arrayBallValue,    NodeManager::arrayBallValue2,
                                              NodeManager::bombBallValue,     NodeManager::bombBallValue2};

bool IsBallValue(int value) {
    // A power of two has a single bit set. The lower bound comes first in the test: it rules out
    // 1, which also has a single bit, and negative numbers before the cast to unsigned.
    const bool plain =
        value >= 2 && value <= kLargestPlainValue && std::has_single_bit(static_cast<unsigned>(value));
    return plain || std::find(kPropBallValues.begin(), kPropBallValues.end(), value) != kPropBallValues.end();
}

// Joins the prop values with commas for the error message; the separator is left out before the
// first.
std::string PropValues() {
    std::string text;
    for (int value : kPropBallValues)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// Drops the fraction, so a limit reads as 1000000 in a message and not as 1000000.000000.
std::string Whole(double number) {
    return std::to_string(static_cast<long long>(number));
}

// Field readers: each returns false with a message naming the field.
class Reader {
public:
    // Writes into the caller's string, which must outlive the reader and is left alone as long as
    // nothing fails.
    explicit Reader(std::string& error) : error(error) {}

    // Returns false so that a reader can report and give up in a single return statement.
    bool Fail(const std::string& field, const std::string& problem) {
        error = "scenario field '" + field + "': " + problem;
        return false;
    }
    // A whole number from `least` to `most`.
    bool Int(const json& value, const std::string& field, int& out, int least = kAnyInt.first,
             int most = kAnyInt.second) {
        // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
        // refused.
        if (!value.is_number_integer()) return Fail(field, "must be a whole number");
        // Unsigned values are compared as unsigned first, so one beyond the signed range cannot
        // wrap round to a negative and pass. Raising a negative upper limit to 0 keeps it from
        // turning into a huge unsigned one.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= static_cast<uint64_t>(std::max(most, 0)) &&
                                    static_cast<int64_t>(value.get<uint64_t>()) >= least
                              : value.get<int64_t>() >= least && value.get<int64_t>() <= most;
        if (!fits)
            return Fail(field, "must be from " + std::to_string(least) + " to " + std::to_string(most));
        // Reached only when the value is in range, so the conversion to int loses nothing.
        out = value.get<int>();
        return true;
    }
    // A number from `least` to kMaxNumber.
    bool Number(const json& value, const std::string& field, double& out, double least = -kMaxNumber) {
        if (!value.is_number()) return Fail(field, "must be a number");
        out = value.get<double>();
        if (out < least || out > kMaxNumber)
            return Fail(field, "must be from " + Whole(least) + " to " + Whole(kMaxNumber));
        return true;
    }
    // A value a ball can hold: a plain value (a power of two from 2 to 65536) or a prop's.
    bool BallValue(const json& value, const std::string& field, int& out) {
        // Whether it is a whole number that fits an int is settled first, so that each mistake
        // gets its own message.
        if (!Int(value, field, out)) return false;
        if (!IsBallValue(out))
            return Fail(field,
                        "must be a ball's value: 2, 4, 8, ... 65536, or a prop's (" + PropValues() + ")");
        return true;
    }
    bool Bool(const json& value, const std::string& field, bool& out) {
        if (!value.is_boolean()) return Fail(field, "must be true or false");
        out = value.get<bool>();
        return true;
    }

private:
    std::string& error;
};

// Needs scenario.chain to be filled already, since the touched index is checked against its
// length.
bool ReadShot(const json& shot, ChainScenario& scenario, Reader& read) {
    if (!shot.is_object()) return read.Fail("shot", "must be an object with 'value' and 'touch'");
    if (!shot.contains("value")) return read.Fail("shot.value", "is missing");
    if (!shot.contains("touch")) return read.Fail("shot.touch", "is missing");
    if (!read.BallValue(shot["value"], "shot.value", scenario.shot.value)) return false;
    // The chain is never empty here, so this is at least 0; for five balls the index runs from 0
    // to 4.
    const int last = static_cast<int>(scenario.chain.size()) - 1;
    // Replaces the message Int may have written with one that says what the index refers to.
    if (!shot["touch"].is_number_integer() ||
        !read.Int(shot["touch"], "shot.touch", scenario.shot.touch, 0, last))
        return read.Fail("shot.touch", "must be an index into 'chain' (0 to " + std::to_string(last) + ")");
    // The side is optional: without it the scenario's default stays.
    return !shot.contains("ahead") || read.Bool(shot["ahead"], "shot.ahead", scenario.shot.ahead);
}

// Bounds the number of balls when the scenario brings its own gutter.
constexpr size_t kMostBallsOnASpiral = 200000;

bool ReadGutter(const json& gutter, ChainScenario& scenario, Reader& read) {
    if (!gutter.is_object() || !gutter.contains("spiral"))
        return read.Fail("gutter", "must be an object with 'spiral'");
    // Unknown fields are refused by name, so a misspelt one is reported and not silently ignored.
    for (const auto& [key, value] : gutter.items())
        if (key != "spiral") return read.Fail("gutter." + key, "is not a kind of gutter");
    const json& spiral = gutter["spiral"];
    if (!spiral.is_object() || !spiral.contains("length"))
        return read.Fail("gutter.spiral", "must be an object with 'length'");
    for (const auto& [key, value] : spiral.items())
        if (key != "length") return read.Fail("gutter.spiral." + key, "is not a spiral field");
    double length = 0;
    if (!read.Number(spiral["length"], "gutter.spiral.length", length, 0)) return false;
    // Number lets its lower limit through, so a length of exactly 0 has to be refused separately.
    if (length <= 0) return read.Fail("gutter.spiral.length", "must be above 0");
    scenario.spiralLength = static_cast<float>(length);
    return true;
}

// Gives the gutter's existing PathCreator a new path and leaves the component in place. Without a
// tagged gutter, or without that component on it, nothing changes.
void SwapGutter(Engine::World& world, float spiralLength) {
    Engine::GameObject* gutter = world.FindWithTag(References::Tags::GUTTER);
    auto* path = gutter != nullptr ? gutter->GetComponent<Engine::PathCreator>() : nullptr;
    if (path != nullptr)
        path->SetPath(std::make_shared<const Engine::BezierPath>(Engine::SpiralPath(spiralLength)));
}

// Only collects the values; ApplySettings writes them, so a scenario that fails to read leaves the
// chain manager untouched.
bool ReadSettings(const json& settings, ChainScenario& scenario, Reader& read) {
    if (!settings.is_object()) return read.Fail("settings", "must be an object of chain settings");
    for (const auto& [name, value] : settings.items()) {
        const std::string field = "settings." + name;
        const std::optional<Setting> setting = FindSetting(name);
        if (!setting) return read.Fail(field, "is not a chain setting");
        double number = 0;
        if (setting->whole != nullptr) {
            // Run lengths of 2 or more, within a level's balls; start levels within the record's.
            const bool runLength = name.ends_with("No");
            // "fireNo" ends in "No" and so takes 2 up to a level's ball count, while
            // "startFireLevel" takes 1 up to the highest level.
            int whole = 0;
            if (!read.Int(value, field, whole, runLength ? 2 : 1,
                          runLength ? CellData::kMaxLevelBalls : Frame::kMaxLevel))
                return false;
            // A double holds every int exactly, so one list can carry both kinds of setting.
            number = whole;
        } else if (!read.Number(value, field, number, 0)) {
            return false;
        }
        scenario.settings.emplace_back(name, number);
    }
    return true;
}

// The fields are static: a value set here stays for later scenarios until something writes it
// again.
void ApplySettings(const ChainScenario& scenario) {
    for (const auto& [name, value] : scenario.settings) {
        const std::optional<Setting> setting = FindSetting(name);
        // A scenario may also be filled in by hand, without ReadSettings having checked the names.
        if (!setting) continue;
        if (setting->real != nullptr) *setting->real = static_cast<float>(value);
        if (setting->whole != nullptr) *setting->whole = static_cast<int>(value);
    }
}

// BuildBallTemplate registers what it builds under the same path, so later calls find it and the
// template is built only once.
Engine::GameObject& BallTemplateOf(Engine::World& world) {
    Engine::GameObject* original = world.resources.LoadTemplate(BallTemplate::kPath);
    return original != nullptr ? *original : *BuildBallTemplate(world);
}

// Makes both the chain's balls and the shot; the role tells them apart.
NumberNode* MakeBall(Engine::World& world, const Engine::GameObject& ballTemplate, int value,
                     Nodes::NodeState role) {
    NumberNode* node = world.Instantiate(ballTemplate)->GetComponent<NumberNode>();
    node->NodeSetValue(value);
    node->SetState(role);
    // The ball is put in its place directly, so its own motor must not drive it.
    if (node->nodeMotor) node->nodeMotor->SetEnabled(false);
    return node;
}

// Sets the follower's distance and the position together, so that the two agree before the first
// tick. A ball without a gutter path gets only the distance.
void PlaceOnPath(NumberNode& node, float distance) {
    node.pathFollower->SetDistanceTravelled(distance);
    if (node.pathFollower->gutterPath)
        node.transform->SetPosition(
            node.pathFollower->gutterPath->GetPointAtDistance(distance, node.pathFollower->endRule));
}

// Half a ball from the touched ball along the path, on the side asked for.
Engine::Vector3 ShotPosition(const NumberNode& touched, bool ahead) {
    // Without a path, Vector3::Right() stands in for the direction of the chain.
    const Engine::PathCreator* path = touched.pathFollower->gutterPath.Get();
    const Engine::Vector3 direction = path != nullptr
                                          ? path->GetDirectionAtDistance(touched.GetPathDistanceTravelled(),
                                                                         Engine::EndOfPathInstruction::Loop)
                                          : Engine::Vector3::Right();
    // Ahead means towards larger path distances, which is where balls later in the scenario's list
    // lie.
    const float offset = NumberNode::DIAMETER / 2;
    return touched.transform->Position() + direction * (ahead ? offset : -offset);
}

// The states at which a run stops: ready for the next shot, paused, won or lost.
bool PhaseOver(GameState state) {
    return state == GameState::PREINSERTION || state == GameState::PAUSED || state == GameState::WON ||
           state == GameState::GAMEOVER;
}

// A run reads the praise requests from the canvas manager, so where there is none, a bare one
// without panels is made to hold them.
CanvasManager& Canvas(Engine::World& world) {
    if (CanvasManager* canvas = CanvasManager::Instance()) return *canvas;
    return *world.CreateGameObject("Canvas")->AddComponent<CanvasManager>();
}

} // namespace

bool IsChainSetting(std::string_view name) {
    return FindSetting(name).has_value();
}

// Stops at the first problem and returns false with the message in `error`. The scenario may then
// be partly filled and should not be used.
bool ReadChainScenario(const json& input, ChainScenario& scenario, std::string& error) {
    Reader read(error);
    // Starts from the defaults, so nothing from an earlier read remains and fields missing from
    // the input keep their default.
    scenario = ChainScenario();
    if (!input.is_object()) return read.Fail("(top)", "the scenario must be a JSON object");

    if (!input.contains("chain") || !input["chain"].is_array() || input["chain"].empty())
        return read.Fail("chain", "must be a non-empty list of ball values");
    // A level's gutter holds a level's balls; a generated one is made as long as asked.
    const size_t mostBalls = input.contains("gutter") ? kMostBallsOnASpiral : CellData::kMaxLevelBalls;
    // Checked before any ball is read, so an overlong list is turned down at once.
    if (input["chain"].size() > mostBalls)
        return read.Fail("chain", "holds more than " + std::to_string(mostBalls) + " balls");
    for (size_t i = 0; i < input["chain"].size(); ++i) {
        int value = 0;
        if (!read.BallValue(input["chain"][i], "chain[" + std::to_string(i) + "]", value)) return false;
        scenario.chain.push_back(value);
    }
    double number = 0;
    if (input.contains("spacing")) {
        // As with the spiral's length, 0 passes the range check and is refused on the next line:
        // balls without spacing would all lie on one point.
        if (!read.Number(input["spacing"], "spacing", number, 0)) return false;
        if (number <= 0) return read.Fail("spacing", "must be above 0");
        scenario.spacing = static_cast<float>(number);
    }
    if (input.contains("front")) {
        if (!read.Number(input["front"], "front", number)) return false;
        scenario.front = static_cast<float>(number);
    }
    if (input.contains("frozen") && !read.Bool(input["frozen"], "frozen", scenario.frozen)) return false;
    if (!input.contains("shot")) return read.Fail("shot", "is missing");
    // Comes after the chain has been read, because the touched index depends on its length.
    if (!ReadShot(input["shot"], scenario, read)) return false;
    if (input.contains("settings") && !ReadSettings(input["settings"], scenario, read)) return false;
    if (input.contains("gutter") && !ReadGutter(input["gutter"], scenario, read)) return false;
    if (input.contains("level")) {
        int level = 0;
        if (!read.Int(input["level"], "level", level, 1, Frame::kMaxLevel)) return false;
        scenario.level = level;
    }
    if (input.contains("seed")) {
        // The parser stores whole numbers of 0 or more as unsigned, so this turns away negatives
        // and fractions while allowing the full 64 bits.
        if (!input["seed"].is_number_unsigned())
            return read.Fail("seed", "must be a whole number, 0 or more");
        scenario.seed = input["seed"].get<uint64_t>();
    }
    return true;
}

// Returns the balls in the scenario's order, so an index into its chain is also an index into the
// result.
std::vector<NumberNode*> SetUpChainScenario(Engine::World& world, const ChainScenario& scenario) {
    // Seeded before anything else, so that whatever draws random numbers from here on repeats from
    // run to run.
    if (scenario.seed) Engine::Random::SeedAll(*scenario.seed);
    if (scenario.level) Frame::GameData::Instance()->JsonData.PlayerData.level = *scenario.level;
    ApplySettings(scenario);
    NodeManager::isForzen = scenario.frozen;
    // A static count: time left from an earlier run must not carry over into this one.
    NodeManager::cntForzenTime = 0;
    // Must come before the balls are made, because they are placed by the gutter's path.
    if (scenario.spiralLength) SwapGutter(world, *scenario.spiralLength);

    std::vector<NumberNode*> chain;
    const size_t count = scenario.chain.size();
    chain.reserve(count);
    // Null only for an empty chain, in which case the loop that uses it does not run.
    const Engine::GameObject* ballTemplate = count > 0 ? &BallTemplateOf(world) : nullptr;
    for (size_t i = 0; i < count; ++i) {
        NumberNode* node = MakeBall(world, *ballTemplate, scenario.chain[i], Nodes::NodeState::GUTTER);
        // The last ball lies at `front` and the others behind it. Three balls with a front of 4
        // and a spacing of 0.5 lie at 3, 3.5 and 4. A long chain can reach below 0, where the
        // follower's end rule decides the position.
        PlaceOnPath(*node, scenario.front - scenario.spacing * static_cast<float>(count - 1 - i));
        chain.push_back(node);
    }
    // The first ball becomes the head.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        NodeManager::AddNode(*it);
    return chain;
}

// Stands in for the flight: the shot is made already touching its target, on the side asked for.
NumberNode* HandOverShot(Engine::World& world, NumberNode& touched, int value, bool ahead) {
    NumberNode* shot = MakeBall(world, BallTemplateOf(world), value, Nodes::NodeState::PROJECTILE);
    shot->transform->SetPosition(ShotPosition(touched, ahead));
    // The shot must be in place and the game in its shooting state before the contact is reported,
    // since the handler acts on both.
    GameStateManager::SwitchToShooting();
    // Calls the touched ball's handler directly, without waiting for the physics to find the
    // overlap.
    if (shot->boxCollider) touched.OnTriggerEnter(*shot->boxCollider);
    return shot;
}

// `step` is the length of a tick in seconds and must be above 0, as the frame limit is divided by
// it.
ChainScenarioResult RunChainScenario(Engine::World& world, const ChainScenario& scenario, float step,
                                     float maxSeconds) {
    ChainScenarioResult result;
    if (scenario.chain.empty()) return result; // no ball to touch
    CanvasManager& canvas = Canvas(world);
    Frame::SoundManager& sounds = *Frame::SoundManager::Instance();
    // Both request lists go on growing from run to run. Their lengths are noted before the set-up,
    // so that only what this run adds is reported.
    const size_t soundsBefore = sounds.playOnceRequests.size();
    const size_t promotesBefore = canvas.promoteRequests.size();

    const std::vector<NumberNode*> chain = SetUpChainScenario(world, scenario);
    // Keeps an index from a scenario filled in by hand within the chain: with five balls, 9
    // becomes 4 and -1 becomes 0.
    const size_t touch = std::min(static_cast<size_t>(std::max(scenario.shot.touch, 0)), chain.size() - 1);
    HandOverShot(world, *chain[touch], scenario.shot.value, scenario.shot.ahead);

    // The first entry is the state right after the contact, before any tick.
    result.states.push_back(GameStateManager::GetGameState());
    // Rounded up, so a started step counts as a whole one: 1.1 seconds at 0.25 a step allow 5
    // frames.
    const int frameLimit = static_cast<int>(std::ceil(maxSeconds / step));
    while (!PhaseOver(GameStateManager::GetGameState()) && result.frames < frameLimit) {
        world.Tick(step);
        ++result.frames;
        // Keeps the highest value seen, since the counter may have dropped again by the end.
        result.combo = std::max(result.combo, NodeManager::comboNum);
        // Only changes are recorded, and only as seen after a tick: a state entered and left
        // within one tick does not appear.
        if (GameStateManager::GetGameState() != result.states.back())
            result.states.push_back(GameStateManager::GetGameState());
    }
    // False means the frames ran out first; the chain below is then a snapshot from the middle of
    // a phase.
    result.finished = PhaseOver(GameStateManager::GetGameState());

    // Entries that are null or no longer alive are skipped, so only balls still in play are
    // listed, in the manager's order.
    for (const NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr && node->alive) result.chain.push_back(node->value);
    for (size_t i = soundsBefore; i < sounds.playOnceRequests.size(); ++i)
        result.sounds.push_back(sounds.playOnceRequests[i].name);
    // The last request of 2 or more wins: 2, 3, 0 gives 3. Without one, praise stays unset.
    for (size_t i = promotesBefore; i < canvas.promoteRequests.size(); ++i)
        if (canvas.promoteRequests[i] >= 2) result.praise = canvas.promoteRequests[i];
    result.backTime = NodeManager::backTime;
    return result;
}

json ToJson(const ChainScenarioResult& result) {
    json states = json::array();
    for (GameState state : result.states)
        states.push_back(std::string(GameStateName(state)));
    // Each inner pair starts with a string, so the JSON library reads the whole list as an object.
    // Praise that was never given becomes null, so the key is there in either case.
    return {
        {"chain", result.chain},        {"combo", result.combo},
        {"sounds", result.sounds},      {"praise", result.praise ? json(*result.praise) : json(nullptr)},
        {"back_time", result.backTime}, {"states", states},
        {"frames", result.frames},
    };
}

// The names match the enumerators letter for letter, mixed case included, and end up in the JSON
// result, so changing one changes the output.
std::string_view GameStateName(GameState state) {
    switch (state) {
    case GameState::PREINSERTION:
        return "PREINSERTION";
    case GameState::SHOOTING:
        return "SHOOTING";
    case GameState::DISPERSING:
        return "DISPERSING";
    case GameState::RESETTING:
        return "RESETTING";
    case GameState::EAT:
        return "EAT";
    case GameState::COMBINE:
        return "COMBINE";
    case GameState::CHECKPOINT:
        return "CHECKPOINT";
    case GameState::PAUSED:
        return "PAUSED";
    case GameState::MOVEBACK:
        return "MOVEBACK";
    case GameState::Prop:
        return "Prop";
    case GameState::Trigger:
        return "Trigger";
    case GameState::MOVEFRONT:
        return "MOVEFRONT";
    case GameState::WON:
        return "WON";
    case GameState::GAMEOVER:
        return "GAMEOVER";
    }
    // Reached only by a value that has no case above.
    return "?";
}

} // namespace Scenarios
