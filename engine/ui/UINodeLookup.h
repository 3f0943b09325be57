#pragma once
// Remembers what the UI's walks over the scene need to know of each object's components (is
// it a UI node, a canvas, does it carry canvas groups, graphics, layout), so that the layout
// at the start of every frame and the draw list need not search the components of every
// scene object each time.
//
// An object's component list only grows at its end or loses entries, so its length together
// with the id of its last component tells whether it changed since it was last looked at; an
// object that changed is searched again. Objects that walks no longer meet are forgotten once
// they make up half the entries.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Engine {

class Canvas;
class GameObject;
class RectTransform;
class World;

struct UINode {
    RectTransform* rect = nullptr; // the first RectTransform
    Canvas* canvas = nullptr;      // the first Canvas, enabled or not
    bool hasCanvasGroups = false;
    bool hasGraphics = false;
    bool hasLayout = false; // a slider, a size fitter or a layout group
};

class UINodeLookup {
public:
    UINode NodeOf(const GameObject& object);
    // Ends one walk over the scene.
    void EndWalk();

    // Searches the object's components.
    static UINode Search(const GameObject& object);
    // The world's lookup (its event system's); null without an event system.
    static UINodeLookup* Of(const World& world);

private:
    struct Entry {
        size_t componentCount = 0;
        uint64_t lastComponentId = 0;
        UINode node;       // right for an object without components
        uint64_t walk = 0; // the last walk that met the object
    };

    std::unordered_map<const GameObject*, Entry> entries;
    uint64_t walk = 1;
    size_t metThisWalk = 0;
};

// Walks with the world's lookup when it has one, searching every object otherwise.
class UINodeFinder {
public:
    explicit UINodeFinder(const World& world) : lookup(UINodeLookup::Of(world)) {}
    ~UINodeFinder() {
        if (lookup) lookup->EndWalk();
    }
    UINodeFinder(const UINodeFinder&) = delete;
    UINodeFinder& operator=(const UINodeFinder&) = delete;

    UINode operator()(const GameObject& object) const {
        return lookup ? lookup->NodeOf(object) : UINodeLookup::Search(object);
    }

private:
    UINodeLookup* lookup;
};

} // namespace Engine
