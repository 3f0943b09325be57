/*
 * Turns a gutter layout's JSON text into a GutterLayout and decides whether a level can be played
 * on it. Reading stops at the first problem: each Read function returns an empty Problem or a
 * message that its caller passes straight up, and ReadText puts the file's name before it. Load
 * then runs CheckLayout, which gathers several broken rules into one message, and keeps the
 * outcome in a map shared by later calls. The length a layout must have comes from the level table
 * through NeededLength. ReadFile and ReadText stop after the reading and apply none of the playing
 * rules.
 */
#include "levels/GutterLayouts.h"

#include "engine/math/Mathf.h"
#include "engine/path/BezierPath.h"
#include "engine/storage/JsonRead.h"
#include "frame/AssetsFolder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

namespace GutterLayouts {
namespace {

using Json = nlohmann::json;
using Engine::Vector3;
using Problem = std::optional<std::string>;

std::string Quoted(const std::string& where) {
    return "\"" + where + "\"";
}

// Three significant digits, not three decimals: 12.345 gives "12.3" and 1000 gives "1e+03". Meant
// for messages only, since the rounded text can equal a limit that the value itself misses.
std::string Number(float value) {
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}

// The first key of `object` that is not among `known`, as a problem.
Problem UnknownKey(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    for (const auto& entry : object.items()) {
        const std::string& key = entry.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; }))
            return Quoted(where + key) + " is not a field of a gutter layout";
    }
    return std::nullopt;
}

// The member `key` of `object`, or a problem when it is missing.
Problem Member(const Json& object, const std::string& where, const char* key, const Json*& member) {
    // On success `member` points into `object`, so it is valid only while the parsed document
    // lives. When the key is missing the pointer is left as it was, and callers return before
    // using it.
    const auto found = object.find(key);
    if (found == object.end()) return Quoted(where + key) + " is missing";
    member = &*found;
    return std::nullopt;
}

// A point's coordinates lie within `reach` of 0: kMaxCoordinate for places, 360 for angles.
Problem ReadPoint(const Json& value, const std::string& where, Vector3& point, float reach = kMaxCoordinate) {
    const bool numbers = value.is_array() && value.size() == 3 &&
                         std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
    if (!numbers) return Quoted(where) + " is not a point of three numbers";
    // Compared as doubles, before the narrowing to float: 100.000001 would round to 100 as a float
    // and pass, but is refused here. The narrowing below then only sees values within `reach`.
    if (!std::all_of(value.begin(), value.end(),
                     [&](const Json& v) { return std::abs(v.get<double>()) <= reach; }))
        return Quoted(where) + (reach == kMaxCoordinate ? " lies further than " : " has a value beyond ") +
               Number(reach) + (reach == kMaxCoordinate ? " from the origin" : "");
    point = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return std::nullopt;
}

// {"position": [...], "angles": [...]}
Problem ReadPlace(const Json& root, const char* key, Vector3& position, Vector3& angles) {
    const Json* place = nullptr;
    if (auto problem = Member(root, "", key, place)) return problem;
    const std::string where = std::string(key) + ".";
    if (!place->is_object()) return Quoted(key) + " is not an object";
    if (auto problem = UnknownKey(*place, where, {"position", "angles"})) return problem;
    // Position comes before angles, so when both are wrong the position is the one reported.
    // Comparing the pointer with &angles picks the limit that belongs to the field.
    for (auto [name, point] : {std::pair{"position", &position}, std::pair{"angles", &angles}}) {
        const Json* value = nullptr;
        if (auto problem = Member(*place, where, name, value)) return problem;
        if (auto problem =
                ReadPoint(*value, where + name, *point, point == &angles ? kMaxAngle : kMaxCoordinate))
            return problem;
    }
    return std::nullopt;
}

Problem ReadFloor(const Json& root, GutterLayout& layout) {
    const Json* floor = nullptr;
    if (auto problem = Member(root, "", "floor", floor)) return problem;
    if (!floor->is_object()) return Quoted("floor") + " is not an object";
    if (auto problem = UnknownKey(*floor, "floor.", {"width", "depth"})) return problem;
    for (auto [name, size] :
         {std::pair{"width", &layout.floorWidth}, std::pair{"depth", &layout.floorDepth}}) {
        const Json* value = nullptr;
        if (auto problem = Member(*floor, "floor.", name, value)) return problem;
        // Tested as a float, the type that is stored: a positive double as small as 1e-50 becomes
        // 0 and is refused, so the size kept is above 0.
        if (!value->is_number() || value->get<float>() <= 0.0f)
            return Quoted(std::string("floor.") + name) + " is not a number above 0";
        // The floor is centred on the origin, so points from -100 to 100 span at most 200.
        if (value->get<double>() > 2 * kMaxCoordinate)
            return Quoted(std::string("floor.") + name) + " is above " + Number(2 * kMaxCoordinate);
        *size = value->get<float>();
    }
    return std::nullopt;
}

Problem ReadPath(const Json& root, GutterLayout& layout) {
    const Json* path = nullptr;
    if (auto problem = Member(root, "", "path", path)) return problem;
    if (!path->is_array()) return Quoted("path") + " is not a list";
    // The first anchor stands alone and each curve adds three points: 7 points give 6 % 3 = 0 and
    // pass, 6 points give 5 % 3 = 2 and fail. The test for fewer than 4 must come first, as it
    // catches a single point (0 % 3 = 0) and an empty list, whose size minus 1 would wrap round.
    if (path->size() < 4 || (path->size() - 1) % 3 != 0)
        return Quoted("path") + " holds " + std::to_string(path->size()) +
               " points; an open path needs 3n + 1 (4, 7, 10, ...)";
    // Each point is appended before it is read, so a bad one leaves a partly filled path behind.
    // ReadText drops that layout and returns an empty one with the error.
    for (size_t i = 0; i < path->size(); ++i)
        if (auto problem =
                ReadPoint((*path)[i], "path[" + std::to_string(i) + "]", layout.path.emplace_back()))
            return problem;
    return std::nullopt;
}

Problem ReadLayout(const Json& root, GutterLayout& layout) {
    if (!root.is_object()) return "the file does not hold an object";
    if (auto problem = UnknownKey(root, "", {"path", "canon", "door", "floor"})) return problem;
    if (auto problem = ReadPath(root, layout)) return problem;
    if (auto problem = ReadPlace(root, "canon", layout.canonPosition, layout.canonAngles)) return problem;
    if (auto problem = ReadPlace(root, "door", layout.doorPosition, layout.doorAngles)) return problem;
    return ReadFloor(root, layout);
}

// Height is left out, so a door above or below the floor still counts as reached when x and z
// agree.
float DistanceXZ(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Degrees the path turns around `centre`, seen from above, measured every `spacing`; the sign
// gives the direction.
float WindingAround(const Engine::BezierPath& path, Vector3 centre, float spacing = 0.05f) {
    const auto angleAt = [&](float distance) {
        const Vector3 p = path.GetPointAtDistance(distance, Engine::EndOfPathInstruction::Stop);
        return std::atan2(p.z - centre.z, p.x - centre.x);
    };
    float turned = 0.0f;
    float previous = angleAt(0.0f);
    // Counted in whole steps: a float distance stops growing on a very long path.
    const int steps = static_cast<int>(std::ceil(path.Length() / spacing));
    for (int step = 1; step <= steps; ++step) {
        const float angle = angleAt(std::min(static_cast<float>(step) * spacing, path.Length()));
        float change = angle - previous;
        // The angle jumps by a full turn where it crosses from pi to -pi. Going from 3.1 to -3.1
        // gives -6.2, which becomes about 0.08 once a turn is added. This holds as long as one
        // step turns less than half a circle around the centre.
        if (change > Engine::Mathf::kPi) change -= 2.0f * Engine::Mathf::kPi;
        if (change < -Engine::Mathf::kPi) change += 2.0f * Engine::Mathf::kPi;
        turned += change;
        previous = angle;
    }
    return turned * Engine::Mathf::kRad2Deg;
}

// Row of the table that level `level` plays.
const CellData::Item& RowOfLevel(const CellData& table, int level) {
    // Levels past the table play its last row: with 3 rows, level 9 gets index 2. The table must
    // have a row and the level must be at least 1, or the index falls below 0.
    const int rows = static_cast<int>(table.m_Items.size());
    return table.m_Items[static_cast<size_t>(std::min(level, rows) - 1)];
}

} // namespace

std::string ResourcePath(int number) {
    return "Levels/Gutter" + std::to_string(number);
}

Result Load(int number) {
    return Load(number, CellDataFile::Load());
}

Result Load(int number, const CellDataFile::Result& table) {
    const std::filesystem::path file = Frame::AssetsFolder() / (ResourcePath(number) + ".json");
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return {GutterLayout{}, "Gutter layout " + file.string() + ": the file " + error, nullptr};
    // With a table that could not be read the layout is still checked, but only for the room after
    // the start.
    const float needed = table.Ok() ? NeededLength(table.cellData, number) : kRoomAfterStart;
    // Every level start loads the layouts again, and the rules cost far more than reading: what
    // was made of the same file name, text and length is kept, with the path the checks built
    // (the gutter is drawn and followed on that same path).
    using Key = std::tuple<std::string, std::string, float>;
    static std::mutex guard;
    static std::map<Key, Result> kept;
    // The length is part of the key because the same text can pass for one table and be too short
    // for another. An edited file has a different text and so is checked afresh.
    Key key{file.string(), *text, needed};
    {
        // The lock is held for the lookup only, not while the layout is read and checked, so two
        // threads may both do the work for one key.
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto found = kept.find(key); found != kept.end()) return found->second;
    }
    Result result = ReadText(*text, file.string());
    if (result.Ok()) {
        std::string problems;
        for (const std::string& problem : CheckLayout(result.layout, needed, &result.path))
            problems += (problems.empty() ? "" : "; ") + problem;
        // A layout that breaks a rule is replaced as a whole, path included, so the caller gets
        // the message and nothing playable. Such failures are kept in the map like good results.
        if (!problems.empty())
            result = {GutterLayout{}, "Gutter layout " + file.string() + ": " + problems, nullptr};
    }
    const std::lock_guard<std::mutex> lock(guard);
    // If another thread stored this key in the meantime, try_emplace keeps that entry and it is
    // returned, so later callers share one built path.
    return kept.try_emplace(std::move(key), std::move(result)).first->second;
}

Result ReadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return {GutterLayout{}, "Gutter layout " + file.string() + ": the file " + error, nullptr};
    return ReadText(*text, file.string());
}

Result ReadText(std::string_view text, std::string_view fileName) {
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(text);
    const Json& root = parsed.value;
    Result result;
    Problem problem = !parsed.Ok() ? Problem("the file " + parsed.error) : ReadLayout(root, result.layout);
    if (problem) return {GutterLayout{}, "Gutter layout " + std::string(fileName) + ": " + *problem, nullptr};
    return result;
}

// With startSpeed 2 and startperiod 0.3 the chain rolls 0.6 between spawns, more than the diameter
// of 0.5. One frame adds 2 / 60 = 0.033, so each ball takes 0.633; 8 start balls from initDistance
// 1 reach about 6.07.
float StartRushLength(const CellData::Item& row) {
    constexpr float kBallDiameter = 0.5f;
    constexpr float kFrame = 1.0f / 60.0f; // a spawn waits for the first frame that allows it
    const float perBall = std::max(kBallDiameter, row.startSpeed * row.startperiod) + row.startSpeed * kFrame;
    return static_cast<float>(row.initDistance) + static_cast<float>(row.startAmount) * perBall;
}

float NeededLength(const CellData& table, int number) {
    const int rows = static_cast<int>(table.m_Items.size());
    if (rows == 0) return kRoomAfterStart;
    constexpr int kFirstDrawnLevel = 7;
    float rush = StartRushLength(RowOfLevel(table, number));
    // The upper bound is at least 7 so that a table of 5 rows still runs the loop once, for its
    // last row. Levels beyond the table need no pass of their own, as they get that same row.
    if (number < kLayoutCount)
        for (int level = kFirstDrawnLevel; level <= std::max(rows, kFirstDrawnLevel); ++level)
            rush = std::max(rush, StartRushLength(RowOfLevel(table, level)));
    return rush + kRoomAfterStart;
}

// Works in stages: the points first, then the total length, then the rules that measure the path.
// A failure in one of the first two ends the check, so the later rules may go unreported. `built`
// is written only once the points have passed.
std::vector<std::string> CheckLayout(const GutterLayout& layout, float neededLength,
                                     std::shared_ptr<const Engine::BezierPath>* built) {
    std::vector<std::string> problems;
    const auto firstPoint = [&](auto broken) {
        const auto found = std::find_if(layout.path.begin(), layout.path.end(), broken);
        return found == layout.path.end() ? -1 : static_cast<int>(found - layout.path.begin());
    };
    const auto pointName = [](int index) { return "path[" + std::to_string(index) + "]"; };
    // A Bezier curve stays within its control points, so checking them checks the whole path.
    if (int i = firstPoint([](Vector3 p) { return p.y != 0.0f; }); i >= 0)
        problems.push_back(pointName(i) + " is not on the floor (y = " + Number(layout.path[i].y) + ")");
    if (int i = firstPoint([&](Vector3 p) {
            return std::abs(p.x) > layout.floorWidth / 2 || std::abs(p.z) > layout.floorDepth / 2;
        });
        i >= 0)
        problems.push_back(pointName(i) + " lies outside the floor");
    if (layout.path.empty()) problems.push_back("the layout has no path");
    // The rest measure the path itself: not worth it (and slow) for one off the floor.
    if (!problems.empty()) return problems;

    const auto measured = std::make_shared<const Engine::BezierPath>(layout.path);
    if (built != nullptr) *built = measured;
    const Engine::BezierPath& path = *measured;
    // This bound also limits the fine winding count below, to 1000 / 0.05 = 20000 steps.
    if (path.Length() > kMaxPathLength) {
        problems.push_back("the path is " + Number(path.Length()) + " long, more than " +
                           Number(kMaxPathLength));
        return problems;
    }
    const Vector3 end = layout.path.back();
    if (DistanceXZ(end, layout.doorPosition) > kDoorTolerance)
        problems.push_back("the path ends at (" + Number(end.x) + ", " + Number(end.z) +
                           "), not at the door (" + Number(layout.doorPosition.x) + ", " +
                           Number(layout.doorPosition.z) + ")");
    if (path.SelfIntersectsXZ(kLaneSeparation))
        problems.push_back("two stretches of the path come closer than " + Number(kLaneSeparation));
    const float clearance = path.MinDistanceToXZ(layout.canonPosition);
    if (clearance < kCanonClearance)
        problems.push_back("the path comes within " + Number(clearance) + " of the cannon");
    // Where the path keeps clear of the cannon, a step of 0.5 turns less than 20 degrees round
    // it, so the turn measured in such steps is the fine one within far less than a degree:
    // one clearly above the least settles it without the fine count.
    constexpr float kCoarseStep = 0.5f;
    // The clearance test comes first because the coarse count can only be relied on away from the
    // cannon. The extra degree is the margin: a coarse 270.5 is not accepted here and goes to the
    // fine count.
    const bool windsClearly =
        clearance >= kCanonClearance &&
        std::abs(WindingAround(path, layout.canonPosition, kCoarseStep)) >= kLeastWinding + 1.0f;
    // A path already settled gets exactly kLeastWinding, which is not below the limit, so no
    // problem is added. The absolute value accepts either direction of turning.
    if (const float winding =
            windsClearly ? kLeastWinding : std::abs(WindingAround(path, layout.canonPosition));
        winding < kLeastWinding)
        problems.push_back("the path turns only " + Number(winding) + " degrees around the cannon");
    if (path.Length() < neededLength)
        problems.push_back("the path is " + Number(path.Length()) + " long; its levels need " +
                           Number(neededLength));
    return problems;
}

} // namespace GutterLayouts
