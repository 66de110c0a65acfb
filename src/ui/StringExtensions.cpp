/*
 * Turns text around in three ways: the whole string, the order of its lines, or each line in its
 * place. The UTF-8 overloads decode to code points, call the overload of the same name and encode
 * the result. Both line-wise forms start from SplitLines and write one "\n" for each break, so the
 * output has as many code points as the input.
 */
#include "ui/StringExtensions.h"

#include <algorithm>
#include <numeric>

#include "engine/Utf8.h"

namespace forest {

namespace {

inline bool IsLineBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

struct Line {
    size_t begin, end;
};

// Ranges are half-open and leave the break out. There is one line more than there are breaks, so
// "" gives one empty line and "a\r\nb" gives {0,1}, {2,2}, {3,4}.
std::vector<Line> SplitLines(std::u32string_view str) {
    std::vector<Line> lines;
    size_t begin = 0;
    for (size_t k = 0; k < str.size(); ++k) {
        if (!IsLineBreak(str[k])) continue;
        lines.push_back({begin, k});
        begin = k + 1;
    }
    lines.push_back({begin, str.size()});
    return lines;
}

}  // namespace

std::u32string StringExtensions::Reverse(std::u32string_view str, std::vector<size_t>* from) {
    std::u32string out(str);
    if (from) {
        // The identity map is filled before the early return, so a string of 0 or 1 characters
        // also gets a valid map.
        from->resize(str.size());
        std::iota(from->begin(), from->end(), size_t{0});
    }
    if (str.size() < 2) return out;
    std::reverse(out.begin(), out.end());
    if (from) std::reverse(from->begin(), from->end());
    return out;
}

std::u32string StringExtensions::ReverseLines(std::u32string_view str, std::vector<size_t>* from) {
    const auto lines = SplitLines(str);
    std::u32string out;
    out.reserve(str.size());
    if (from) {
        from->clear();
        from->reserve(str.size());
    }
    for (size_t j = lines.size(); j-- > 0;) {
        const Line& line = lines[j];
        out.append(str.substr(line.begin, line.end - line.begin));
        if (from)
            for (size_t k = line.begin; k < line.end; ++k) from->push_back(k);
        if (j > 0) {
            // The separator that stood before this line in the input.
            out.push_back(U'\n');
            // A line with j > 0 begins just after its break, so begin is at least 1. "ab\nc"
            // becomes "c\nab" with `from` {3, 2, 0, 1}.
            if (from) from->push_back(line.begin - 1);
        }
    }
    return out;
}

std::u32string StringExtensions::ReverseEachLine(std::u32string_view str) {
    const auto lines = SplitLines(str);
    std::u32string out;
    out.reserve(str.size());
    for (size_t j = 0; j < lines.size(); ++j) {
        if (j > 0) out.push_back(U'\n');
        out += Reverse(str.substr(lines[j].begin, lines[j].end - lines[j].begin));
    }
    return out;
}

std::string StringExtensions::Reverse(std::string_view str) {
    return engine::CodePointsToUtf8(Reverse(engine::Utf8ToCodePoints(str)));
}

std::string StringExtensions::ReverseLines(std::string_view str) {
    return engine::CodePointsToUtf8(ReverseLines(engine::Utf8ToCodePoints(str)));
}

std::string StringExtensions::ReverseEachLine(std::string_view str) {
    return engine::CodePointsToUtf8(ReverseEachLine(engine::Utf8ToCodePoints(str)));
}

}  // namespace forest
