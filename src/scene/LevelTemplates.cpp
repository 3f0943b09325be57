#include "scene/LevelTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cannon/CanonController.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "levels/GutterLayouts.h"
#include "levels/LoadCellData.h"
#include "scene/Textures.h"

namespace {

using Controllers::CanonController;
using Engine::GameObject;
using Engine::Vector3;

// Distance between two points of the drawn gutter, and its height over the floor.
constexpr float kTrackStep = 0.25f;
constexpr float kTrackLift = 0.01f;

// The ground of each layout, first to sixth: calm, so the balls read on top; and the colour
// of the plain ground around it, that of the picture's lower edge.
constexpr std::array<const char*, GutterLayouts::kLayoutCount> kFloorPictures = {
    "Floors/Grass", "Floors/Sand", "Floors/Clay", "Floors/Moss", "Floors/Stone", "Floors/Meadow"};
constexpr std::array<Engine::Color, GutterLayouts::kLayoutCount> kSurroundColors = {
    Engine::Color::FromRgb8(144, 209, 110), Engine::Color::FromRgb8(242, 216, 159),
    Engine::Color::FromRgb8(231, 169, 126), Engine::Color::FromRgb8(125, 188, 144),
    Engine::Color::FromRgb8(203, 187, 167), Engine::Color::FromRgb8(187, 217, 143)};
// How much larger than the floor the surround is: past all the play camera sees of it on any
// screen (at 9:16 about 7.5 by 13.3 around a 7.2 by 12 floor).
constexpr float kSurroundScale = 2.0f;

int FloorLayer() {
    if (Engine::Layers::NameToLayer(CanonController::kFloorLayer) < 0)
        Engine::Layers::Define(CanonController::kFloorLayerIndex, std::string(CanonController::kFloorLayer));
    return std::max(Engine::Layers::NameToLayer(CanonController::kFloorLayer), 0);
}

std::vector<Vector3> TrackPoints(const Engine::BezierPath& path) {
    std::vector<Vector3> points;
    for (float distance = 0; distance < path.Length(); distance += kTrackStep)
        points.push_back(path.GetPointAtDistance(distance, Engine::EndOfPathInstruction::Stop));
    points.push_back(path.GetPointAtDistance(path.Length(), Engine::EndOfPathInstruction::Stop));
    for (Vector3& point : points)
        point.y += kTrackLift;
    return points;
}

// The gutter follows the path the layout's checks measured, or one built from its points.
GameObject* BuildGutter(Engine::World& world, int number, const GutterLayouts::Result& loaded) {
    GameObject* gutter = world.CreateTemplate("Gutter" + std::to_string(number));
    gutter->tag = std::string(References::Tags::GUTTER);
    std::shared_ptr<const Engine::BezierPath> path =
        loaded.path ? loaded.path : std::make_shared<const Engine::BezierPath>(loaded.layout.path);
    gutter->AddComponent<Engine::PathCreator>()->SetPath(path);

    auto* track = world.CreateTemplate(LevelTemplates::kTrackName, gutter->transform)
                      ->AddComponent<Engine::LineRenderer>();
    track->useWorldSpace = false;
    track->startWidth = track->endWidth = LevelTemplates::kTrackWidth;
    // The channel's picture repeats along the line, untinted.
    track->SetSharedMaterial(
        Textures::PictureMaterial(world, "Track", Textures::kTrack, Textures::kGutterQueue));
    const std::vector<Vector3> points = TrackPoints(*path);
    track->SetPositions(points);
    return gutter;
}

GameObject* BuildFloor(Engine::World& world, int number, const GutterLayout& layout) {
    GameObject* floor = world.CreateTemplate(std::string(CanonController::kFloorName));
    floor->layer = FloorLayer();
    auto* collider = floor->AddComponent<Engine::BoxCollider>();
    collider->size = {layout.floorWidth, LevelTemplates::kFloorThickness, layout.floorDepth};
    collider->center = {0, -LevelTemplates::kFloorThickness / 2, 0};

    GameObject* plane = world.CreateTemplate(LevelTemplates::kPlaneName, floor->transform);
    plane->transform->SetLocalScale({layout.floorWidth, 1, layout.floorDepth});
    plane->AddComponent<Engine::MeshRenderer>("Plane")->SetSharedMaterial(Textures::PictureMaterial(
        world, "Floor", kFloorPictures[static_cast<size_t>(number - 1)], Textures::kGroundQueue));

    // The picture keeps the floor's size: SDL's software renderer can read past the last row
    // of a large picture drawn across the screen's edge, so the ground beyond it is plain.
    GameObject* surround = world.CreateTemplate(LevelTemplates::kSurroundName, floor->transform);
    surround->transform->SetLocalScale(Vector3{layout.floorWidth, 1, layout.floorDepth} * kSurroundScale);
    auto look = std::make_shared<Engine::Material>("Floor Surround",
                                                   kSurroundColors[static_cast<size_t>(number - 1)]);
    look->renderQueue = Textures::kSurroundQueue;
    surround->AddComponent<Engine::MeshRenderer>("Plane")->SetSharedMaterial(look);
    return floor;
}

} // namespace

void RegisterLevelTemplates(Engine::World& world) {
    const CellDataFile::Result table = CellDataFile::Load();
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        const GutterLayouts::Result result = GutterLayouts::Load(number, table);
        if (!result.Ok()) {
            Engine::Log::Error(result.error);
            continue;
        }
        world.resources.RegisterTemplate(LoadCellData::GutterPath(number),
                                         BuildGutter(world, number, result));
        world.resources.RegisterTemplate(LoadCellData::PlanePath(number),
                                         BuildFloor(world, number, result.layout));
    }
}
