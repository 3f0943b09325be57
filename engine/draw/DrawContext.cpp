#include "engine/draw/DrawContext.h"

#include <algorithm>
#include <bit>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr std::string_view kOpacity = "_Opacity";
constexpr unsigned kSmallestSide = 16;
constexpr unsigned kLargestSide = 2048;

int Bucket(float pixels) {
    const auto wanted =
        static_cast<unsigned>(std::clamp(pixels, 1.0f, static_cast<float>(kLargestSide)) + 0.5f);
    return static_cast<int>(std::clamp(std::bit_ceil(wanted), kSmallestSide, kLargestSide));
}

} // namespace

ImageId ImageFor(Painter& painter, const Texture* texture, Vector2 pixelSize) {
    if (texture == nullptr || texture->path.empty()) return 0;
    const float longSide = std::max(std::abs(pixelSize.x), std::abs(pixelSize.y));
    // Only the long side is given: the picture keeps its own shape.
    const bool wide = std::abs(pixelSize.x) + 0.5f >= std::abs(pixelSize.y);
    const int side = Bucket(longSide);
    return painter.LoadImage(texture->path, wide ? side : 0, wide ? 0 : side);
}

Color MaterialColor(const Material* material) {
    if (material == nullptr) return Color::White();
    Color color = material->GetColor();
    // A float of that name, or (as GetFloat reads it) 0 when the name is another kind's.
    const auto& floats = material->Floats();
    if (const auto opacity = floats.find(kOpacity); opacity != floats.end())
        color.a *= opacity->second;
    else if (material->HasProperty(kOpacity))
        color.a *= 0.0f;
    return color;
}

} // namespace Engine
