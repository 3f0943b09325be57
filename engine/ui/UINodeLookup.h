#pragma once
// What the UI's walks over the scene need to know of each object's components (is it a UI
// node, a canvas, does it carry canvas groups, graphics, layout), read from the component
// roles and look-ups each object keeps (GameObject::Roles), so that the layout at the start
// of every frame and the draw list test no component's type. Trees that hold no UI part are
// skipped whole.
namespace Engine {

class Canvas;
class GameObject;
class RectTransform;

struct UINode {
    RectTransform* rect = nullptr; // the first RectTransform
    Canvas* canvas = nullptr;      // the first Canvas, enabled or not
    bool hasCanvasGroups = false;
    bool hasGraphics = false;
    bool hasLayout = false; // a slider, a size fitter or a layout group
};

UINode UINodeOf(const GameObject& object);
// Whether the object or one of its descendants has a UI part (a RectTransform, a canvas, a
// canvas group, a graphic or layout).
bool HoldsUI(const GameObject& object);

} // namespace Engine
