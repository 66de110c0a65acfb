#include "ui/PersianWrap.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "ui/PersianMap.h"
#include "ui/StringExtensions.h"

namespace forest::persian_wrap {

namespace {

std::string JoinCrLf(std::string_view txt) {
    std::string out;
    out.reserve(txt.size());
    for (size_t k = 0; k < txt.size(); ++k) {
        if (txt[k] == '\r' && k + 1 < txt.size() && txt[k + 1] == '\n') continue;
        out.push_back(txt[k]);
    }
    return out;
}

}  // namespace

std::string LinedText(std::string_view input, const engine::TextSettings& settings, float width,
                      float height, const Generator& generator) {
    std::string txt = JoinCrLf(input);
    const std::u32string logical = engine::Utf8ToCodePoints(txt);
    std::vector<size_t> fromFixed;
    const std::u32string fixed = PersianMap::ConvertPersian(logical, true, &fromFixed);
    if (fixed == logical || logical.size() < 2) return txt;

    // Each line back in logical order, made of the glyphs that will be drawn. `source[i]` is
    // the index in `logical` of measuring character i: the shaper may have collapsed spaces,
    // so positions in the two strings drift apart after a double space.
    std::vector<size_t> fromReversed, fromLines;
    const std::u32string measuring =
        StringExtensions::ReverseLines(StringExtensions::Reverse(fixed, &fromReversed), &fromLines);
    std::vector<size_t> source(measuring.size());
    for (size_t i = 0; i < measuring.size(); ++i) source[i] = fromFixed[fromReversed[fromLines[i]]];

    engine::TextLayoutResult layout;
    try {
        layout = generator(measuring, settings, width, height);
    } catch (const std::logic_error& e) {
        engine::log().warn("Persian label wrapping skipped: {}", e.what());
        return txt;
    }
    if (layout.lines.size() < 2) return txt;

    // Non-Persian runs read reversed in the measuring string, so a line's logical start is the
    // smallest source index from its reported start to the end of its explicit line.
    std::vector<size_t> restMin(measuring.size());
    for (size_t i = measuring.size(); i-- > 0;) {
        const bool lineGoesOn =
            i + 1 < measuring.size() && measuring[i] != U'\n' && measuring[i + 1] != U'\n';
        restMin[i] = lineGoesOn ? std::min(source[i], restMin[i + 1]) : source[i];
    }
    std::vector<size_t> starts;
    for (size_t line = 1; line < layout.lines.size(); ++line) {
        const int at = layout.lines[line].startCharIdx;
        if (at < 0) continue;
        const auto p = static_cast<size_t>(at);
        size_t start = p < measuring.size() ? restMin[p] : logical.size();
        // A reversed run's outer spaces change sides, so the smallest index can be the space
        // before the run: the line starts after it, and the break falls on that space.
        while (start < logical.size() && logical[start] != U'\n' &&
               PersianMap::IsWhiteSpace(logical[start]))
            ++start;
        if (start == 0 || (!starts.empty() && start <= starts.back())) continue;
        starts.push_back(start);
    }

    std::string merged;
    merged.reserve(txt.size() + starts.size());
    size_t next = 0;
    for (size_t idx = 0; idx < logical.size(); ++idx) {
        const char32_t c = logical[idx];
        if (next < starts.size() && idx == starts[next] - 1) {
            merged.push_back('\n');
            ++next;
            if (c == U'\n' || c == U' ') continue;
        }
        engine::AppendUtf8(merged, c);
    }
    return merged;
}

std::string FirstFourLines(std::string_view lined) {
    constexpr int kShown = 4;
    size_t end = 0;
    for (int line = 0; line < kShown; ++line) {
        end = lined.find('\n', end);
        if (end == std::string_view::npos) return std::string(lined);
        if (line + 1 < kShown) ++end;
    }
    std::string out(lined.substr(0, end));
    out += "\n...";
    return out;
}

}  // namespace forest::persian_wrap
