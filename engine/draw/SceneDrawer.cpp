#include "engine/draw/SceneDrawer.h"

#include "engine/draw/Painter.h"

namespace Engine {

// For now only the background; the renderers and the UI follow.
void DrawWorld(const World&, Painter& painter) { painter.Clear(Color(0.18f, 0.36f, 0.28f)); }

} // namespace Engine
