#pragma once
// Overrides for how layout groups and size fitters size a node: a preferred width or height
// of its own (below 0: not set), or left out of its parent's layout altogether.
#include "engine/scene/Component.h"

namespace Engine {

class LayoutElement : public Behaviour<LayoutElement> {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

} // namespace Engine
