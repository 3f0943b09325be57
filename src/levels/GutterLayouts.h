#pragma once
// The six gutter layouts: for each, the Bezier path of the gutter on the floor, the cannon's
// place and the door's place at the path's end, and the size of the floor.
//
// Layout n is read from "<assets folder>/Levels/Gutter<n>.json":
//   {"path": [[x, 0, z], ...], "canon": {"position": [x, y, z], "angles": [x, y, z]},
//    "door": {"position": [...], "angles": [...]}, "floor": {"width": w, "depth": d}}
// The path's points are those of an open path, anchor, control, control, anchor, ... (3n + 1),
// in the floor's space; the floor is centred on the origin. Angles are Euler angles in degrees.
#include "engine/math/Vector3.h"
#include "engine/path/BezierPath.h"
#include "levels/CellData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GutterLayout {
    std::vector<Engine::Vector3> path;
    Engine::Vector3 canonPosition;
    Engine::Vector3 canonAngles;
    Engine::Vector3 doorPosition;
    Engine::Vector3 doorAngles;
    float floorWidth = 0.0f; // along x
    float floorDepth = 0.0f; // along z
};

namespace GutterLayouts {

inline constexpr int kLayoutCount = 6;

// "Levels/Gutter<n>", under the assets folder, without ".json".
std::string ResourcePath(int number);

struct Result {
    GutterLayout layout;
    std::string error; // empty when the file was read; otherwise names the file and the field
    // The path built from layout.path by the checks of Load(); null from ReadFile and ReadText.
    std::shared_ptr<const Engine::BezierPath> path;
    bool Ok() const { return error.empty(); }
};

// Coordinates of a layout file lie within this distance of the origin; a floor is at most
// twice as wide or deep, and angles within kMaxAngle. A file with a point further out is not read.
inline constexpr float kMaxCoordinate = 100.0f;
inline constexpr float kMaxAngle = 360.0f; // of an angle, either way

// Layout n (1 … 6) from the assets folder (Frame::AssetsFolder()), checked against the rules
// below with the length the game's level table needs of it: a layout that breaks one is an
// error, naming the file and every rule it breaks.
Result Load(int number);
// The same with the level table given: a caller checking several layouts reads it once.
Result Load(int number, const CellDataFile::Result& table);
Result ReadFile(const std::filesystem::path& file);
// `fileName` names the source in the error.
Result ReadText(std::string_view text, std::string_view fileName);

// What a playable layout keeps to.
inline constexpr float kLaneSeparation = 0.8f;   // least distance between two stretches of the path
inline constexpr float kCanonClearance = 1.5f;   // least distance from the path to the cannon
inline constexpr float kDoorTolerance = 0.01f;   // how near the path's end is to the door
inline constexpr float kLeastWinding = 270.0f;   // degrees the path turns around the cannon
inline constexpr float kRoomAfterStart = 10.0f;  // path left ahead of the chain once the start balls are in
inline constexpr float kMaxPathLength = 1000.0f; // far beyond any floor's; longer ones are not measured

// How far along the path the chain's front has come when a row's start balls are all in:
// the first ball enters at initDistance and every start ball moves the chain on by a ball's
// diameter, or further when the chain rolls longer than that between two spawns.
float StartRushLength(const CellData::Item& row);
// The length layout n needs for every row that plays on it: level n, and for layouts 1 … 5
// also every level from 7 on (which draw their layout from 1 … 5).
float NeededLength(const CellData& table, int number);

// One text per rule the layout breaks; empty for a good layout. `built`, when given, receives
// the path the checks measured (null when the points were refused before it was built).
std::vector<std::string> CheckLayout(const GutterLayout& layout, float neededLength,
                                     std::shared_ptr<const Engine::BezierPath>* built = nullptr);

} // namespace GutterLayouts
