#pragma once
// Easing curves: how a tween's fraction of elapsed time maps to its fraction of travel.
#include <functional>

namespace Engine {

enum class Ease {
    Linear,
    InCubic,  // starts slowly: t^3
    OutCubic, // ends slowly: 1 - (1 - t)^3
};

// A custom curve: takes the elapsed fraction 0 ... 1 and gives the travelled fraction, which
// need not end at 1 (the tween's last value is then short of or past its end value).
using EaseFunction = std::function<float(float)>;

float Evaluate(Ease ease, float t);

} // namespace Engine
