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

    // Screen pixels per canvas unit on a screen of this size; worked out again only when the
    // size or a setting differs from the last question's.
    float ScaleFor(int screenWidth, int screenHeight) const;

private:
    struct Asked {
        int width;
        int height;
        ScaleMode mode;
        float scaleFactor;
        Vector2 referenceResolution;
        float match;
        bool operator==(const Asked&) const = default;
    };
    float Work(int screenWidth, int screenHeight) const;
    mutable Asked lastAsked{-1, -1, ScaleMode::ConstantPixelSize, 0, {}, 0};
    mutable float lastScale = 1.0f;
};

} // namespace Engine
