#pragma once
// The UI's graphics in draw order (engine/ui/UIDrawList.h): images with their pictures (a flat
// rectangle in their colour without one), raw images, texts in the host's fonts, and a plain
// graphic as a coloured rectangle. Each in its colour with the alpha of its canvas groups,
// placed by its canvas and turned and scaled with its node.
namespace Engine {

class World;
struct DrawContext;

void DrawUI(const World& world, DrawContext& context);

} // namespace Engine
