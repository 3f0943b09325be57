#pragma once
// Pictures the drawer makes itself rather than reads from files, handed to the painter once:
// a lit ball in shades of grey, to be tinted with a ball's colour, and a soft round spot of
// light for glows and highlights. Smooth-edged, and one quad each instead of a fan.
#include "engine/draw/Painter.h"

namespace Engine {

// 0 when the painter makes no images.
ImageId LitBallImage(Painter& painter);
ImageId SoftSpotImage(Painter& painter);

} // namespace Engine
