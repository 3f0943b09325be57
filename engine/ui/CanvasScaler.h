#pragma once
// How big a canvas unit is on the screen, for the root canvas on the same object.
//
// ScaleWithScreenSize fits a reference resolution to the screen: with matchWidthOrHeight 0 the
// canvas is always referenceResolution.x units wide, with 1 always referenceResolution.y units
// high, and in between a blend of the two on a logarithmic scale. ConstantPixelSize uses
// scaleFactor as it stands.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class CanvasScaler : public Behaviour<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
};

} // namespace Engine
