#include "engine/draw/MadeImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Engine {
namespace {

constexpr int kSide = 128;

template <class Pixel> std::vector<uint8_t> Paint(Pixel pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // -1 … 1 across the picture, y down.
            const float u = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            const Color color = pixel(u, v);
            uint8_t* at = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            at[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.r) * 255));
            at[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.g) * 255));
            at[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.b) * 255));
            at[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.a) * 255));
        }
    return rgba;
}

// A ball lit from the upper left and a little from the front: its brightest grey is its own
// colour once tinted, its far side darkens towards half of that, and its edge is smoothed
// over about a pixel. (The scene lays its own shadows under the balls.)
Color LitBallPixel(float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    const float alpha = Mathf::Clamp01((1 - d) * kSide * 0.5f + 0.5f);
    const float z = std::sqrt(std::max(0.0f, 1 - std::min(d * d, 1.0f)));
    const Vector3 light = Vector3(-0.45f, -0.55f, 0.7f).Normalized();
    const float lambert = std::max(0.0f, u * light.x + v * light.y + z * light.z);
    const float grey = Mathf::Clamp01(0.52f + 0.55f * lambert);
    return {grey, grey, grey, alpha};
}

// Brightest in the middle, fading smoothly to nothing at the edge.
Color SoftSpotPixel(float u, float v) {
    const float fade = Mathf::Clamp01(1 - std::sqrt(u * u + v * v));
    return {1, 1, 1, fade * fade * (3 - 2 * fade)};
}

ImageId Made(Painter& painter, std::string_view name, const std::vector<uint8_t>& pixels) {
    return painter.MakeImage(name, kSide, kSide, pixels);
}

} // namespace

ImageId LitBallImage(Painter& painter) {
    static const std::vector<uint8_t> pixels = Paint(LitBallPixel);
    return Made(painter, "lit ball", pixels);
}

ImageId SoftSpotImage(Painter& painter) {
    static const std::vector<uint8_t> pixels = Paint(SoftSpotPixel);
    return Made(painter, "soft spot", pixels);
}

} // namespace Engine
