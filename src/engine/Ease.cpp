/*
 * Maps normalised time to eased progress and names each curve. Evaluate settles the end points
 * first and then picks a formula; the power curves share three helpers, while the sine curves are
 * written out in place. Nothing here keeps state.
 */
#include "engine/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

float PowIn(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The ease-in curve turned by half a turn: fast at first, slow at the end. For t = 0.25 and n = 2
// it gives 1 - 0.75^2 = 0.4375.
float PowOut(float t, int n) {
    return 1.0f - PowIn(1.0f - t, n);
}

float PowInOut(float t, int n) {
    if (t < 0.5f) return PowIn(2.0f * t, n) / 2.0f;
    return 1.0f - PowIn(2.0f - 2.0f * t, n) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Returning the ends directly makes them exact, whatever rounding the sine formulas would
    // bring.
    if (t >= 1.0f) return 1.0f;
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return PowIn(t, 2);
        case Ease::OutQuad:
            return PowOut(t, 2);
        case Ease::InOutQuad:
            return PowInOut(t, 2);
        case Ease::InCubic:
            return PowIn(t, 3);
        case Ease::OutCubic:
            return PowOut(t, 3);
        case Ease::InOutCubic:
            return PowInOut(t, 3);
        case Ease::InQuart:
            return PowIn(t, 4);
        case Ease::OutQuart:
            return PowOut(t, 4);
        case Ease::InOutQuart:
            return PowInOut(t, 4);
        case Ease::InQuint:
            return PowIn(t, 5);
        case Ease::OutQuint:
            return PowOut(t, 5);
        case Ease::InOutQuint:
            return PowInOut(t, 5);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            // Half a cosine wave moved into [0, 1]: t = 0.25 gives (1 - 0.7071) / 2, about 0.146.
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
    }
    return "?";
}

}  // namespace engine
