#pragma once
// Pictures the drawer makes itself rather than reads from files, handed to the painter once:
// a lit ball in shades of grey with its shadow, to be tinted with a ball's colour, and a soft round spot of
// light for glows, shadows and highlights. Smooth-edged, and one quad each instead of a fan.
#include "engine/draw/Painter.h"

namespace Engine {

// How far the lit ball picture reaches past the ball, which it shows with its shadow: drawn
// over the ball's centre ± this many radii.
inline constexpr float kBallImageScale = 1.3f;

// 0 when the painter makes no images.
ImageId LitBallImage(Painter& painter);
ImageId SoftSpotImage(Painter& painter);

} // namespace Engine
