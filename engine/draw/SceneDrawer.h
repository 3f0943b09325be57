#pragma once
// Draws one frame of a world through a painter: each camera's renderers in draw order
// (meshes, sprites, particles, lines, lightning bolts), then the UI graphics and texts. The
// target is the game's screen (Engine::Screen), pixel for pixel.
namespace Engine {

class Painter;
class World;

void DrawWorld(const World& world, Painter& painter);

} // namespace Engine
