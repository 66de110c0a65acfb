#pragma once
// Text another player wrote (names, tips, chat lines, notes), made safe to store and draw:
// malformed UTF-8 becomes U+FFFD, C0/C1 controls and the bidi embedding, override and isolate
// controls are dropped (so no line can reorder or hide its neighbours), ZWNJ and ZWJ stay (Persian
// needs them), and the result is cut at a code-point limit. ForLabel also escapes rich-text tags,
// so "<color=red>" or "<sprite=2>" shows as typed.
#include <cstddef>
#include <string>
#include <string_view>

namespace forest {

class PlayerText {
  public:
    static constexpr size_t kNameLimit = 32;
    static constexpr size_t kLineLimit = 256;
    static constexpr size_t kNoteLimit = 500;

    static std::string Clean(std::string_view raw, size_t maxCodePoints);
    // Clean, then wrapped for a rich-text label.
    static std::string ForLabel(std::string_view raw, size_t maxCodePoints);
    // Whether the code point is one Clean drops.
    static bool IsDropped(char32_t cp);
};

}  // namespace forest
