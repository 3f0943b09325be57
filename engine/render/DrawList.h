#pragma once
// What the host draws, and in which order. The host draws each camera of
// CamerasInDrawOrder() in turn, and for each the renderers of RenderersInDrawOrder().
#include <vector>

namespace Engine {

class Camera;
class Renderer;
class World;

// The enabled cameras on active objects, by increasing depth (creation order among equals).
std::vector<Camera*> CamerasInDrawOrder(const World& world);

// The visible renderers on the camera's culling layers, first drawn first: by sorting layer,
// then sorting order, then the first material's render queue, then from far to near
// (distance from the camera, or depth along its view for an orthographic one); creation order
// among equals.
std::vector<Renderer*> RenderersInDrawOrder(const World& world, const Camera& camera);

} // namespace Engine
