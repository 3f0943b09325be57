#pragma once
// Hit tests of screen points against the graphics of a canvas.
//
// A ray caster sits on a canvas's object and finds that canvas's raycast-target graphics
// under a point (a nested canvas needs a ray caster of its own), topmost first, in the
// reverse of the draw order (engine/ui/UIDrawList.h): higher sorting order first, and within
// one canvas later siblings and children before what they cover.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class World;

struct RaycastResult {
    GameObject* gameObject;
    Graphic* graphic;
    Canvas* canvas;
    int sortingOrder; // of the canvas the graphic sorts in
    int depth;        // its place in the draw order: higher draws later
    Vector2 screenPosition;
};

class GraphicRaycaster : public Behaviour<GraphicRaycaster> {
public:
    // The canvas on this object (null without an enabled one).
    Canvas* GetCanvas() const;
    // Nothing while the ray caster is disabled or its object inactive.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    std::vector<RaycastResult> Raycast(Vector3 screenPoint) const {
        return Raycast(Vector2(screenPoint.x, screenPoint.y));
    }
};

// The hits of every active ray caster of the world, topmost first.
std::vector<RaycastResult> RaycastAllCanvases(const World& world, Vector2 screenPoint);

} // namespace Engine
