#pragma once
// Right-to-left shaping and ordering through FriBidi: Arabic-script joining to presentation
// forms and mirroring in logical order, then per-line reordering to visual order.
// Pure functions; callable from any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BidiParagraph {
    std::u32string shaped;        // same length as the logical text, still in logical order
    std::vector<uint8_t> levels;  // resolved embedding level per code point
    std::vector<uint32_t> types;  // FriBidi character types per code point
    uint32_t baseDirection = 0;   // resolved FriBidiParType
};

class Bidi {
  public:
    // Shapes one paragraph (no line feeds inside) with the given base direction.
    static BidiParagraph Shape(std::u32string_view logical, bool rightToLeft);
    // Visual order of the code points [start, start + count) of a shaped paragraph: entry i is
    // the logical index (relative to start) shown at visual position i, left to right.
    static std::vector<int> VisualOrder(const BidiParagraph& paragraph, int start, int count);
    // The base direction of a paragraph: right to left with any strong right-to-left letter
    // (Hebrew or Arabic script), else left to right with any strong left-to-right letter, else
    // (digits, punctuation, pictures only) `neutralRightToLeft`.
    static bool RightToLeftBase(std::u32string_view logical, bool neutralRightToLeft);
    // Shape and reorder a single line.
    static std::u32string LogicalToVisual(std::u32string_view logical, bool rightToLeft);
};

}  // namespace engine
