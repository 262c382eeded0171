/*
 * Maps linear progress to eased progress with one closed formula per curve, holding no state and
 * leaving t unclamped.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

float EaseValue(Ease ease, float t) {
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    constexpr float overshoot = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * halfPi);
        case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            // At t = 0, u is -1, giving 1 * (-2.70158 + 1.70158) + 1 = 0.
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        }
    }
    return t;
}
