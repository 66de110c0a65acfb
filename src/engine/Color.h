#pragma once
// RGBA colour with float channels in [0, 1], as the UI and sprite renderers use it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color from, Color to, float t);
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;

    // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); nullopt when malformed.
    static std::optional<Color> FromHex(std::string_view hex);
    uint32_t ToRgba32() const;  // 0xRRGGBBAA
};

}  // namespace engine
