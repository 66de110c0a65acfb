/*
 * Checks that text is reversed by character rather than by byte, in three ways: the whole string,
 * the order of its lines, or the inside of each line. The first test runs the UTF-8 functions
 * through one table. The second takes UTF-32 input and also checks the list of source positions
 * filled beside the result.
 */
#include "ui/StringExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace forest {
namespace {

TEST(StringExtensionsTest, ReversesPerCharacter) {
    using Fn = std::function<std::string(std::string_view)>;
    // The wrappers give the three functions one type, so that a table row can name the one it
    // calls.
    const Fn reverse = [](std::string_view s) { return StringExtensions::Reverse(s); };
    const Fn lines = [](std::string_view s) { return StringExtensions::ReverseLines(s); };
    const Fn each = [](std::string_view s) { return StringExtensions::ReverseEachLine(s); };
    struct {
        const char* what;
        // Refers to a wrapper above, which must outlive the table.
        const Fn& fn;
        std::string input, expected;
    } const cases[] = {
        {"empty", reverse, "", ""},
        {"one character", reverse, "a", "a"},
        {"one Persian letter", reverse, "\u0628", "\u0628"},
        {"two-byte characters stay whole", reverse, "\u0628\u0644x", "x\u0644\u0628"},
        {"emoji stays whole", reverse, "a\U0001F600b", "b\U0001F600a"},
        {"line breaks reverse too", reverse, "ab\r\ncd", "dc\n\rba"},
        {"bad byte becomes U+FFFD", reverse, "a\xFF", "\uFFFDa"},
        {"lines in reverse order", lines, "a\nbc\nd", "d\nbc\na"},
        {"CR splits like LF", lines, "a\rb", "b\na"},
        {"CR LF leaves an empty line between", lines, "a\r\nb", "b\n\na"},
        {"trailing break gives a leading empty line", lines, "a\n", "\na"},
        {"no break", lines, "abc", "abc"},
        {"empty text", lines, "", ""},
        {"each line reversed in place", each, "ab\ncd\x65", "ba\nedc"},
        {"each line, CR LF splits twice", each, "ab\r\ncd", "ba\n\ndc"},
        {"each line, emoji stays whole", each, "\U0001F600x\ny", "x\U0001F600\ny"},
    };
    // With "a\r\nb", CR and LF each split, giving "a", "" and "b"; joined backwards with "\n" that
    // is "b\n\na".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fn(c.input), c.expected);
    }
}

TEST(StringExtensionsTest, ReportsWhereEachCharacterCameFrom) {
    std::vector<size_t> from;
    EXPECT_EQ(StringExtensions::Reverse(U"abc", &from), U"cba");
    EXPECT_EQ(from, (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(StringExtensions::Reverse(U"a", &from), U"a");
    // The vector still held three entries, so the call must replace them, not append.
    EXPECT_EQ(from, (std::vector<size_t>{0}));
    // Each joining "\n" stands for the separator that preceded its line.
    EXPECT_EQ(StringExtensions::ReverseLines(U"ab\ncd\re", &from), U"e\ncd\nab");
    // In the input, CR is at 5 and LF at 2, so the two joining breaks report 5, then 2.
    EXPECT_EQ(from, (std::vector<size_t>{6, 5, 3, 4, 2, 0, 1}));
}

}  // namespace
}  // namespace forest
