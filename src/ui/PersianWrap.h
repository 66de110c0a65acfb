#pragma once
// Wrapping of logical-order Persian text for labels that draw left to right: the break
// positions are measured on the contextual glyphs that will be drawn, then carried back to
// the logical text as "\n".
#include <functional>
#include <string>
#include <string_view>

#include "engine/TextLayout.h"

namespace forest::persian_wrap {

// Lays a string out in a box (width, height) with a label's settings.
using Generator = std::function<engine::TextLayoutResult(
    std::u32string_view, const engine::TextSettings&, float, float)>;

// `txt` with a "\n" wherever the generator breaks the shaped measuring string; the break
// replaces the space or line feed it falls on. Text without Persian letters, text of fewer
// than 2 characters, a layout of fewer than 2 lines and a generator that rejects its
// argument (std::logic_error) all give `txt` back (CR LF turned into LF).
std::string LinedText(std::string_view txt, const engine::TextSettings& settings, float width,
                      float height, const Generator& generator);

// The first 4 lines of `lined`, with "\n..." appended when there were more.
std::string FirstFourLines(std::string_view lined);

}  // namespace forest::persian_wrap
