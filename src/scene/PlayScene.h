#pragma once
// The play scene, built in code: every object the game's code finds by name, tag or layer, and
// the managers that run a level.
//
//   SoundManager       the sound manager with its clip list
//   Main Camera        Camera, tag "MainCamera": straight down at the floor from above
//   Canvas             RectTransform, Canvas, GraphicRaycaster, CanvasManager
//   ├─ UICamera        Camera that draws the "UI" layer over the play field
//   └─ …               the in-game canvas (scene/CanvasTemplate.h)
//   BG                 the scenery around the play field
//   └─ Door            where the gutter ends; the cannon places it for each layout
//   GameManager        the boot object: save data, canvas parents, camera fit
//   NodeDestroyer      NodeDestroyer (tags itself "NodeDestroyer")
//   NodeManagerHandler NodeManagerHandler, then GameStateManagerController
//   FX                 FXMananger, FireWorkManager, LightningController, NodeMaterialManger
//   Frog, Human        the characters (scene/CharacterTemplates.h)
//   SpeedAdjuster      the tuning relay
//   LoadCellData       the level loader with its table; clones the layout's gutter (tag
//                      "Gutter") and floor (collider "Floor" on "FloorLayer") under itself
//   NodeSpawner        the chain spawner
//   Canon              CanonController, BoxCollider on "CanonLayer"
//   └─ FrogCanon       the cannon's model with its animator
//   WorldBounds        trigger volume around the play field, WorldBoundsController
//
// Every template is registered first (RegisterContent). The "Canvas" and "BG/Door" exist
// before the boot object and the cannon look for them; the level starts at the first frame and
// waits, paused, for the first tap.
#include "levels/CellData.h"

namespace Engine {
class Camera;
class World;
} // namespace Engine
namespace Controllers {
class CanonController;
}
namespace Nodes {
class NodeSpawner;
}
class CanvasManager;
class LoadCellData;
class SpeedAdjuster;

namespace PlayScene {

// Height of the main camera above the floor; the cannon casts taps at most 20 units.
inline constexpr float kCameraHeight = 11.5f;
// The trigger volume that shot balls leave when they miss: a little larger than the floors.
inline constexpr float kBoundsWidth = 8.0f;  // along x
inline constexpr float kBoundsDepth = 13.0f; // along z
inline constexpr float kBoundsHeight = 4.0f;

// The objects other code drives directly.
struct Objects {
    Engine::Camera* mainCamera = nullptr;
    CanvasManager* canvas = nullptr;
    LoadCellData* loader = nullptr;
    SpeedAdjuster* relay = nullptr;
    Nodes::NodeSpawner* spawner = nullptr;
    Controllers::CanonController* canon = nullptr;
};

// Builds the scene in `world` with the game's own level table.
Objects Build(Engine::World& world);
// The same with another table (tests).
Objects Build(Engine::World& world, CellData table);

} // namespace PlayScene
