#pragma once
// The six play-field layouts as templates, built from the layout files (levels/GutterLayouts.h)
// and registered under the paths the level loader clones them from:
//
//   "Prefabs/Levels/Gutter<n>"  Gutter<n>, tagged "Gutter": PathCreator with the layout's path
//                               └─ Track   LineRenderer along the path: the visible gutter
//   "Prefabs/Levels/Plane0<n>"  Floor, on the layer "FloorLayer": BoxCollider over the whole
//                               floor, its top face at y = 0, which the cannon's taps hit
//                               ├─ Plane   MeshRenderer "Plane": the floor's picture
//                               └─ Surround  MeshRenderer "Plane": plain ground around it, past
//                                            the edges of the play camera's view
//
// "FloorLayer" is defined at the cannon's index for it if nobody has named it yet. A layout file
// that cannot be read logs its error, naming the file and the field; its two templates are left
// out, and the loader reports them missing.
namespace Engine {
class World;
}

namespace LevelTemplates {
inline constexpr const char* kTrackName = "Track";
inline constexpr const char* kPlaneName = "Plane";
inline constexpr const char* kSurroundName = "Surround";
inline constexpr float kFloorThickness = 0.1f;
inline constexpr float kTrackWidth = 0.6f;
} // namespace LevelTemplates

void RegisterLevelTemplates(Engine::World& world);
