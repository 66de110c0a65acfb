#pragma once
// Per-size glyph tables (advances in the font, glyph images in the SDL driver) give each common
// code point a slot of its own: below U+0800 (Latin, Greek, Cyrillic, Arabic) and the Arabic
// presentation forms. Others go through a map.
#include <cstddef>

namespace engine::glyphslots {

constexpr char32_t kLowEnd = 0x0800;
constexpr char32_t kFormsBegin = 0xFB50, kFormsEnd = 0xFF00;
constexpr std::size_t kSlots = kLowEnd + (kFormsEnd - kFormsBegin);

// The code point's slot, or -1 when it has none.
constexpr int SlotOf(char32_t cp) {
    if (cp < kLowEnd) return static_cast<int>(cp);
    if (cp >= kFormsBegin && cp < kFormsEnd) return static_cast<int>(kLowEnd + (cp - kFormsBegin));
    return -1;
}

}  // namespace engine::glyphslots
