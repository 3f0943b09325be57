/*
 * Works out the pixels per canvas unit and keeps the last answer with the inputs it came from. Any
 * changed input makes ScaleFor call Work again.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    const Asked asked{screenWidth, screenHeight, uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight};
    if (!(asked == lastAsked)) {
        lastScale = Work(screenWidth, screenHeight);
        lastAsked = asked;
    }
    return lastScale;
}

float CanvasScaler::Work(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // For a 1080 by 1920 reference on a 2160 by 1920 screen, the logs are 1 and 0; match 0.5
    // blends them to 0.5, a scale of about 1.41.
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

} // namespace Engine
