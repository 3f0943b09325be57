#pragma once
// The canvases of one world, so that the UI's walks over the scene (the layout at the start of
// every frame, the draw list and the ray casts) visit the trees that hold a canvas and nothing
// else of the scene, however many other objects it has.
//
// A canvas joins when it wakes (Canvas::Awake, when its object is first active) and leaves when
// it is destroyed. One that has never been active has never been laid out, drawn or hit, so
// the walks miss nothing by it. The registry belongs to the world's event system (made by the
// first canvas that wakes).
//
// It also keeps, for each tree, what the last layout of the tree read and left (CanvasUpdate.cpp
// writes and checks it), so that a tree in which nothing has changed is not laid out again.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UINodeLookup.h"

namespace Engine {

class Canvas;
class GameObject;

class CanvasRegistry {
public:
    void Add(Canvas* canvas);
    void Remove(const Canvas* canvas);

    // The root objects of the trees that hold a live registered canvas, in the order of
    // World::Roots() (creation order).
    std::vector<GameObject*> Roots();

    // The last layout of one tree.
    struct Layout {
        uint64_t rootId = 0;    // the root's InstanceId
        uint64_t treeStamp = 0; // the root's TreeStamp after that layout
        // False when the tree has layout components (a slider, a size fitter, a layout group),
        // whose inputs the record does not hold: such a tree is laid out in every frame.
        bool reusable = false;
        std::vector<uint32_t> record; // what the layout read and left, in walk order
        std::vector<UINode> nodes;    // the nodes it noted, in that order
        bool used = false;
    };
    // The record of the tree under `root` (an empty one the first time).
    Layout& LayoutOf(const GameObject& root);
    // Drops the records of trees that LayoutOf was not asked for since the last call.
    void DropUnused();

private:
    std::vector<Handle<Canvas>> canvases;
    std::vector<Layout> layouts;
};

} // namespace Engine
