/*
 * Computes the built-in curves, which run from 0 at 0 to 1 at 1; t is not clamped here.
 */
#include "engine/tween/Ease.h"

namespace Engine {

float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float rest = 1.0f - t;
        return 1.0f - rest * rest * rest;
    }
    case Ease::Linear:
        break;
    }
    return t;
}

} // namespace Engine
