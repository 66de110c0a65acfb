/*
 * Wraps FriBidi in two stages that share a BidiParagraph. Shape resolves levels and joins letters
 * over the whole paragraph, and VisualOrder then uses the stored levels and types to order one
 * line of it. Lines must be cut between the two stages, because joining and levels depend on
 * neighbouring text.
 */
#include "engine/Bidi.h"

#include <fribidi.h>

#include <numeric>

namespace engine {

namespace {
constexpr FriBidiFlags kShapeFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
}

BidiParagraph Bidi::Shape(std::u32string_view logical, bool rightToLeft) {
    BidiParagraph p;
    const auto len = static_cast<FriBidiStrIndex>(logical.size());
    // These defaults are a complete result on their own, so the early returns for empty text or a
    // failed level pass still give arrays of matching length.
    p.shaped.assign(logical.begin(), logical.end());
    p.levels.assign(logical.size(), rightToLeft ? 1 : 0);
    p.types.assign(logical.size(), 0);
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    p.baseDirection = base;
    if (len == 0) return p;

    std::vector<FriBidiChar> str(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiArabicProp> props(logical.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                            levels.data()) == 0) {
        return p;  // allocation failure inside FriBidi: show the text unshaped
    }
    fribidi_get_joining_types(str.data(), len, props.data());
    // Joining needs the resolved levels, and shaping needs the joined properties, so these calls
    // cannot be reordered. Where two letters merge into a ligature, FriBidi puts a filler in the
    // spare slot, so indices still match the logical text.
    fribidi_join_arabic(types.data(), len, levels.data(), props.data());
    fribidi_shape(kShapeFlags, levels.data(), len, props.data(), str.data());

    p.shaped.assign(str.begin(), str.end());
    for (size_t i = 0; i < logical.size(); ++i) {
        p.levels[i] = static_cast<uint8_t>(levels[i]);
        p.types[i] = types[i];
    }
    p.baseDirection = base;
    return p;
}

bool Bidi::RightToLeftBase(std::u32string_view logical, bool neutralRightToLeft) {
    bool leftToRight = false;
    for (char32_t c : logical) {
        const FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
        // A single right-to-left letter decides at once, even after Latin text, unlike the usual
        // first-strong-letter rule. A left-to-right letter is only remembered, since a later
        // letter may overrule it.
        if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) return true;
        leftToRight = leftToRight || t == FRIBIDI_TYPE_LTR;
    }
    return leftToRight ? false : neutralRightToLeft;
}

std::vector<int> Bidi::VisualOrder(const BidiParagraph& p, int start, int count) {
    std::vector<int> order(static_cast<size_t>(count));
    // The identity order doubles as the fallback for a range outside the paragraph or a failed
    // reorder.
    std::iota(order.begin(), order.end(), 0);
    if (count <= 0 || start < 0 || static_cast<size_t>(start + count) > p.shaped.size())
        return order;
    std::vector<FriBidiCharType> types(p.types.begin(), p.types.end());
    // Working copy: FriBidi resets the levels of trailing whitespace for the line it orders, and
    // the paragraph must stay unchanged for its other lines.
    std::vector<FriBidiLevel> levels(p.levels.begin(), p.levels.end());
    // The map covers the whole paragraph because FriBidi indexes it from the paragraph's start.
    // For start 4 and count 3, all right to left, entries 4 to 6 become 6, 5, 4, and the result is
    // 2, 1, 0.
    std::vector<FriBidiStrIndex> map(p.shaped.size());
    std::iota(map.begin(), map.end(), 0);
    if (fribidi_reorder_line(kShapeFlags, types.data(), count, start,
                             static_cast<FriBidiParType>(p.baseDirection), levels.data(), nullptr,
                             map.data()) == 0) {
        return order;
    }
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = map[static_cast<size_t>(start + i)] - start;
    return order;
}

std::u32string Bidi::LogicalToVisual(std::u32string_view logical, bool rightToLeft) {
    BidiParagraph p = Shape(logical, rightToLeft);
    std::vector<int> order = VisualOrder(p, 0, static_cast<int>(p.shaped.size()));
    std::u32string out;
    out.reserve(order.size());
    for (int i : order) out.push_back(p.shaped[static_cast<size_t>(i)]);
    return out;
}

}  // namespace engine
