#pragma once
// Draws one frame of a world through a painter: each camera's renderers in draw order
// (meshes, sprites, particles, lines, lightning bolts) as flat pictures in the floor plane
// (engine/draw/ViewProjection.h), then the UI graphics and texts. The target is the game's
// screen (Engine::Screen), scaled to the painter's target size.
//
// A host that adds its own marks under the UI (an aim line) draws the two halves itself:
//   DrawScene(world, painter);
//   DrawAimLine(painter, *Camera::Main(), cannon, aimPoint);
//   DrawInterface(world, painter);
//   painter.Flush();
#include <cstddef>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class Painter;
class World;

// The whole frame, flushed.
void DrawWorld(const World& world, Painter& painter);

// The cameras' renderers, after the first camera's clear (black when it clears nothing).
void DrawScene(const World& world, Painter& painter);
// The UI graphics and texts over them.
void DrawInterface(const World& world, Painter& painter);

// For tests: how many renderers the first camera's kept still picture holds (0: none).
size_t SceneBackdropRenderers();

// A dotted line of soft dots from `from` towards `to` (world points) through the camera,
// fading out towards its far end.
void DrawAimLine(Painter& painter, const Camera& camera, Vector3 from, Vector3 to,
                 Color color = Color(1, 1, 1, 0.7f));

} // namespace Engine
