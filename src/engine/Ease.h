#pragma once
// The easing table of the tweening facility. Pure functions of normalised time.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
};

// The easing tweens get when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; t outside is clamped. Evaluate(e, 0) == 0, Evaluate(e, 1) == 1.
float Evaluate(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace engine
