#pragma once
// A long flat spiral in the floor plane (x, z): a path of any length that never crosses
// itself, for chains far longer than a level's gutter (scenarios and benchmarks).
#include "engine/path/BezierPath.h"

namespace Engine {

// An open Archimedean spiral of about `length` world units that starts on its outside and
// winds inwards, `armSpacing` between neighbouring turns, ending `innerRadius` from the origin.
// Its segments are about two units long, so every stretch is a gentle curve.
BezierPath SpiralPath(float length, float armSpacing = 1.5f, float innerRadius = 3.0f);

} // namespace Engine
