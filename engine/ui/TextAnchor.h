#pragma once
// Where text sits in its rectangle, and where a layout group packs its children.
namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 at the left, 0.5 in the centre, 1 at the right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3 * 0.5f;
}
// 0 at the top, 0.5 in the middle, 1 at the bottom.
constexpr float VerticalFractionFromTop(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3 * 0.5f;
}

} // namespace Engine
