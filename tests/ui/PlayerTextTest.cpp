/*
 * Checks that text from another player loses control and direction-override characters, has
 * malformed UTF-8 replaced and is cut by code points, and that the label form does this before
 * escaping tags.
 */
#include "ui/PlayerText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/RtlText.h"

namespace forest {
namespace {

// The limit applies to what survives cleaning: two dropped overrides and "ab" fit a limit of 2.
// The malformed-byte literal is split because a hex escape would otherwise take the following "b"
// as another digit.
TEST(PlayerTextTest, CleansAndCutsWhatAnotherPlayerWrote) {
    struct {
        const char* what;
        std::string input;
        size_t limit;
        std::string expected;
    } const cases[] = {
        {"plain text stays", "Ali", 32, "Ali"},
        {"Persian with ZWNJ stays", "\u0645\u06CC\u200C\u0631\u0648\u0645", 32,
         "\u0645\u06CC\u200C\u0631\u0648\u0645"},
        {"ZWJ stays", "a\u200Db", 32, "a\u200Db"},
        {"malformed byte becomes U+FFFD",
         "a\xFF"
         "b",
         32, "a\uFFFDb"},
        {"truncated sequence becomes U+FFFD", "a\xD9", 32, "a\uFFFD"},
        {"C0 controls go", "a\tb\nc\x01", 32, "abc"},
        {"DEL and C1 controls go", "a\x7F\u0085\u009Fb", 32, "ab"},
        {"RTL override goes", "\u202Egnp.exe", 32, "gnp.exe"},
        {"embeddings and isolates go", "\u202Aa\u202Bb\u202Cc\u2066d\u2067e\u2068f\u2069", 32,
         "abcdef"},
        {"marks that only set direction stay", "a\u200Fb", 32, "a\u200Fb"},
        {"cut at the limit in code points", std::string(200, 'x'), 32, std::string(32, 'x')},
        {"a multi-byte character counts once", "\u0628\u0628\u0628", 2, "\u0628\u0628"},
        {"dropped controls do not count", "\u202E\u202Eab", 2, "ab"},
        {"empty stays empty", "", 32, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerText::Clean(c.input, c.limit), c.expected) << c.what;
    }
}

// The two tags, the letter and the closing tag make exactly 30 characters once the override is
// dropped, so "xyz" is cut and no tag is split.
TEST(PlayerTextTest, LabelFormIsCleanedAndCutBeforeTheEscape) {
    // The limit counts what the player typed, not the escape around it.
    EXPECT_EQ(PlayerText::ForLabel("\u202E<color=red>A</color><sprite=2>xyz", 30),
              engine::RtlText::EscapeTags("<color=red>A</color><sprite=2>"));
}

}  // namespace
}  // namespace forest
