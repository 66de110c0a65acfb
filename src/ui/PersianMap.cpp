/*
 * Turns logical-order text into visual-order glyphs, driven by a table of flags per character.
 * ConvertLine cuts a line into pairs, a Persian run and the other text after it, and writes the
 * pairs last to first: the other text goes through SwapSpaces, the run through ConvertWord, which
 * picks glyphs in logical order and then reverses them. A line without a Persian letter is copied
 * as it is. Both public conversions share this line step; the UTF-8 one adds decoding and leaves
 * the step out for lines that cannot need it.
 */
#include "ui/PersianMap.h"

#include <algorithm>
#include <cstdint>

#include "engine/Utf8.h"

namespace forest {

namespace {

constexpr char32_t kBlock = 0x0600;
constexpr uint8_t kLetterSet = 1;  // persianChars
constexpr uint8_t kHasForms = 2;   // a key of the form table
constexpr uint8_t kAfterStick = 4;
constexpr uint8_t kTashkil = 8;
constexpr uint8_t kSign = 16;

// Zero flags mean the character is foreign to Persian runs. The forms stay zero unless kHasForms
// is set, so test that flag before reading them.
struct Entry {
    uint8_t flags = 0;
    PersianMap::Forms forms{};
};

struct Tables {
    std::array<Entry, 256> block{};    // U+0600..U+06FF
    PersianMap::Forms ligatures[4]{};  // lam + U+0622, U+0623, U+0625, U+0627
};

// Presentation-form blocks list a letter's glyphs as isolated, final, initial, medial.
constexpr void Dual(Tables& t, char32_t letter, char32_t first) {
    Entry& e = t.block[letter - kBlock];
    e.flags |= kLetterSet | kHasForms | kAfterStick;
    // Reorders the block's layout into the slots of Forms. Beh, with first 0xFE8F, becomes {FE8F,
    // FE91, FE92, FE90}: isolated, initial, medial, final.
    e.forms = {first, first + 2, first + 3, first + 1};
}

// Right-joining letters have no initial or medial glyph.
constexpr void Right(Tables& t, char32_t letter, char32_t first) {
    Entry& e = t.block[letter - kBlock];
    e.flags |= kLetterSet | kHasForms;
    // These letters lack kAfterStick, so GlyphType gives them 0 or 3; the middle slots repeat the
    // nearest glyph to keep every index valid.
    e.forms = {first, first, first + 1, first + 1};
}

constexpr Tables MakeTables() {
    Tables t{};
    constexpr std::pair<char32_t, char32_t> dual[] = {
        {0x0626, 0xFE89}, {0x0628, 0xFE8F}, {0x062A, 0xFE95}, {0x062B, 0xFE99}, {0x062C, 0xFE9D},
        {0x062D, 0xFEA1}, {0x062E, 0xFEA5}, {0x0633, 0xFEB1}, {0x0634, 0xFEB5}, {0x0635, 0xFEB9},
        {0x0636, 0xFEBD}, {0x0637, 0xFEC1}, {0x0638, 0xFEC5}, {0x0639, 0xFEC9}, {0x063A, 0xFECD},
        {0x0641, 0xFED1}, {0x0642, 0xFED5}, {0x0643, 0xFED9}, {0x0644, 0xFEDD}, {0x0645, 0xFEE1},
        {0x0646, 0xFEE5}, {0x0647, 0xFEE9}, {0x064A, 0xFEF1}, {0x067E, 0xFB56}, {0x0686, 0xFB7A},
        {0x06A9, 0xFB8E}, {0x06AF, 0xFB92}, {0x06CC, 0xFBFC},
    };
    for (auto [letter, first] : dual) Dual(t, letter, first);
    constexpr std::pair<char32_t, char32_t> right[] = {
        {0x0622, 0xFE81}, {0x0623, 0xFE83}, {0x0624, 0xFE85}, {0x0625, 0xFE87},
        {0x0627, 0xFE8D}, {0x0629, 0xFE93}, {0x062F, 0xFEA9}, {0x0630, 0xFEAB},
        {0x0631, 0xFEAD}, {0x0632, 0xFEAF}, {0x0648, 0xFEED}, {0x0698, 0xFB8A},
    };
    for (auto [letter, first] : right) Right(t, letter, first);
    Entry& tatweel = t.block[0x0640 - kBlock];
    // Tatweel joins on both sides but looks the same in every form, so it is its own glyph.
    tatweel.flags |= kLetterSet | kHasForms | kAfterStick;
    tatweel.forms = {0x0640, 0x0640, 0x0640, 0x0640};
    // Hamza belongs to a Persian run but has no forms: it is written unchanged and the letters on
    // either side do not join across it.
    t.block[0x0621 - kBlock].flags |= kLetterSet;
    // Diacritics carry kTashkil so that the joining search can look past them to the real
    // neighbour.
    for (char32_t d : {0x064E, 0x0650, 0x064F, 0x0651, 0x0670, 0x0652, 0x064B, 0x064D, 0x064C})
        t.block[d - kBlock].flags |= kLetterSet | kTashkil;
    t.block[0x060C - kBlock].flags |= kSign;
    // Isolated and final ligature glyphs: slots 0-1 and 2-3.
    t.ligatures[0] = {0xFEF5, 0xFEF5, 0xFEF6, 0xFEF6};
    // A lam before an alef always joins forward, so GlyphType returns 1 when nothing joins from
    // behind and 2 when something does. Those slots must therefore hold the isolated and the final
    // ligature.
    t.ligatures[1] = {0xFEF7, 0xFEF7, 0xFEF8, 0xFEF8};
    t.ligatures[2] = {0xFEF9, 0xFEF9, 0xFEFA, 0xFEFA};
    t.ligatures[3] = {0xFEFB, 0xFEFB, 0xFEFC, 0xFEFC};
    return t;
}

constexpr Tables kTables = MakeTables();

inline uint8_t Flags(char32_t c) {
    // The subtraction is unsigned, so a character below U+0600 wraps to a huge value and one
    // comparison covers both ends of the block.
    if (c - kBlock < 256) return kTables.block[c - kBlock].flags;
    return (c == U':' || c == U',') ? kSign : 0;
}

inline bool IsFa(char32_t c) {
    return (Flags(c) & (kLetterSet | kSign)) != 0;
}

// Output never outgrows the input (ligatures and collapsed spaces only shrink it), so the
// writer fills buffers sized once up front.
class Writer {
  public:
    Writer(char32_t* out, size_t* sources) : out_(out), sources_(sources) {}

    // There is no bounds check: a caller must provide room for as many code points as it feeds in.
    void Put(char32_t c, size_t source) {
        out_[n_] = c;
        if (sources_) sources_[n_] = source;
        ++n_;
    }
    void Copy(std::u32string_view s, size_t begin, size_t end) {
        std::copy(s.begin() + static_cast<std::ptrdiff_t>(begin),
                  s.begin() + static_cast<std::ptrdiff_t>(end), out_ + n_);
        if (sources_)
            for (size_t i = begin; i < end; ++i) sources_[n_ + i - begin] = i;
        n_ += end - begin;
    }
    size_t Mark() const { return n_; }
    // Glyphs and source indices are reversed together so that each index still describes the glyph
    // at its position.
    void ReverseFrom(size_t mark) {
        std::reverse(out_ + mark, out_ + n_);
        if (sources_) std::reverse(sources_ + mark, sources_ + n_);
    }

  private:
    char32_t* out_;
    size_t* sources_;
    size_t n_ = 0;
};

// Form of a letter from the flags of its nearest non-diacritic neighbours (0 when missing).
inline int GlyphType(uint8_t letter, uint8_t prev, uint8_t next) {
    // Seen, lam, alef, meem: seen has only a joining successor and gets 1, lam has both neighbours
    // and gets 2, and meem gets 0 because alef does not join the letter after it.
    const bool backward = (prev & kAfterStick) != 0;
    const bool forward = (letter & kAfterStick) && (next & kHasForms);
    if (backward && forward) return 2;
    if (forward) return 1;
    if (backward) return 3;
    return 0;
}

// Shapes one run and reverses it in place. Seen, lam, alef, meem gives FEB3, FEFC, FEE1, stored as
// FEE1, FEFC, FEB3; with keepLength the lam and alef stay apart as FEE0 and FE8E, making four
// glyphs.
void ConvertWord(std::u32string_view s, size_t begin, size_t end, bool keepLength, Writer& w) {
    const size_t mark = w.Mark();
    uint8_t prevFlags = 0;  // of the nearest non-diacritic before k; 0 when there is none
    size_t k = begin;
    while (k < end) {
        const char32_t c = s[k];
        const uint8_t flags = Flags(c);
        if (!(flags & kHasForms)) {
            w.Put(c, k);
            // A diacritic leaves prevFlags alone, so the letters around it still join; a sign or
            // hamza replaces it and breaks the join.
            if (!(flags & kTashkil)) prevFlags = flags;
            ++k;
            continue;
        }
        size_t nextAt = k + 1;
        uint8_t nextFlags = 0;
        while (nextAt < end) {
            nextFlags = Flags(s[nextAt]);
            if (!(nextFlags & kTashkil)) break;
            ++nextAt;
        }
        if (nextAt == end) nextFlags = 0;
        const int form = GlyphType(flags, prevFlags, nextFlags);
        if (!keepLength && nextAt < end) {
            if (const auto* lig = PersianMap::LigatureOf(c, s[nextAt])) {
                // The ligature stands for the lam, the alef and any diacritics between them.
                w.Put((*lig)[form], k);
                // The pair ends in an alef, so the next letter must see the alef's flags, not the
                // lam's, or it would take a joined form.
                prevFlags = nextFlags;
                k = nextAt + 1;
                continue;
            }
        }
        w.Put(kTables.block[c - kBlock].forms[form], k);
        prevFlags = flags;
        ++k;
    }
    // Reversal waits until the whole run is shaped because the neighbour tests depend on logical
    // order.
    w.ReverseFrom(mark);
}

char32_t Mirrored(char32_t c) {
    switch (c) {
        case U'(':
            return U')';
        case U')':
            return U'(';
        case U'[':
            return U']';
        case U']':
            return U'[';
        case U'{':
            return U'}';
        case U'}':
            return U'{';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        case U'\u00AB':
            return U'\u00BB';
        case U'\u00BB':
            return U'\u00AB';
        default:
            return c;
    }
}

// Punctuation and symbols that take the direction of the text around them: a token of only
// these has no left-to-right content of its own.
bool IsNeutral(char32_t c) {
    // Setting bit 0x20 folds upper case onto lower case, so one range test covers both. Persian
    // digits are not neutral either, so a token containing them keeps its brackets.
    if (c < 0x80) return !((c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z'));
    return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
           c == 0x061B || c == 0x061F || (c >= 0x066A && c <= 0x066D) || c == 0x06D4;
}

// A token of neutrals only stands among right-to-left runs, so its paired brackets face the
// other way; a token with letters or digits reads left to right and keeps them.
void CopyToken(std::u32string_view s, size_t begin, size_t end, Writer& w) {
    if (!std::all_of(s.begin() + static_cast<std::ptrdiff_t>(begin),
                     s.begin() + static_cast<std::ptrdiff_t>(end), IsNeutral)) {
        w.Copy(s, begin, end);
        return;
    }
    // For a bracketed Persian word the closing bracket is written first, at the left. Swapping it
    // to an opening one makes both brackets face the word.
    for (size_t i = begin; i < end; ++i) w.Put(Mirrored(s[i]), i);
}

// Each chunk "leading space, token, trailing space" is written "trailing, token, leading",
// each stretch of white space reduced to its last character.
void SwapSpaces(std::u32string_view s, size_t begin, size_t end, Writer& w) {
    size_t p = begin;
    while (p < end) {
        const size_t lead = p;
        while (p < end && PersianMap::IsWhiteSpace(s[p])) ++p;
        const size_t token = p;
        while (p < end && !PersianMap::IsWhiteSpace(s[p])) ++p;
        const size_t trail = p;
        while (p < end && PersianMap::IsWhiteSpace(s[p])) ++p;
        // A stretch of spaces alone is consumed as the lead and has no trail, so it comes out as
        // one space, from the test after the token.
        if (p > trail) w.Put(s[p - 1], p - 1);
        CopyToken(s, token, trail, w);
        if (token > lead) w.Put(s[token - 1], token - 1);
    }
}

// Half-open ranges: the Persian run is [faBegin, faEnd) and the text after it is [faEnd, nfaEnd).
// Either may be empty, as the first run is when a line opens with Latin text.
struct Segment {
    size_t faBegin, faEnd, nfaEnd;
};

void ConvertLine(std::u32string_view s, size_t begin, size_t end, bool keepLength, Writer& w,
                 std::vector<Segment>& segments) {
    segments.clear();
    bool persian = false;
    size_t p = begin;
    while (p < end) {
        const size_t fa = p;
        // Signs extend a run but do not make the line Persian, so "12:30, ok" is copied untouched.
        // A space or a ZWNJ ends the run, which also keeps letters from joining across it.
        for (uint8_t f; p < end && ((f = Flags(s[p])) & (kLetterSet | kSign)); ++p)
            persian |= (f & kLetterSet) != 0;
        const size_t nfa = p;
        while (p < end && !IsFa(s[p])) ++p;
        segments.push_back({fa, nfa, p});
    }
    if (!persian) {
        w.Copy(s, begin, end);
        return;
    }
    // A Persian word followed by " abc" comes out as "abc ", then the reversed word: the later
    // text lies further left, and the space moves to stay between them.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        SwapSpaces(s, it->faEnd, it->nfaEnd, w);
        ConvertWord(s, it->faBegin, it->faEnd, keepLength, w);
    }
}

}  // namespace

bool PersianMap::IsPersianChar(char32_t c) {
    return (Flags(c) & kLetterSet) != 0;
}
bool PersianMap::IsTashkil(char32_t c) {
    return (Flags(c) & kTashkil) != 0;
}
bool PersianMap::IsAfterStick(char32_t c) {
    return (Flags(c) & kAfterStick) != 0;
}
bool PersianMap::IsNumSign(char32_t c) {
    return (Flags(c) & kSign) != 0;
}

// The pointer refers to the constant table, so it stays valid for the whole run of the program.
const PersianMap::Forms* PersianMap::FormsOf(char32_t c) {
    return (Flags(c) & kHasForms) ? &kTables.block[c - kBlock].forms : nullptr;
}

const PersianMap::Forms* PersianMap::LigatureOf(char32_t lam, char32_t alef) {
    if (lam != 0x0644) return nullptr;
    switch (alef) {
        case 0x0622:
            return &kTables.ligatures[0];
        case 0x0623:
            return &kTables.ligatures[1];
        case 0x0625:
            return &kTables.ligatures[2];
        case 0x0627:
            return &kTables.ligatures[3];
        default:
            return nullptr;
    }
}

bool PersianMap::IsWhiteSpace(char32_t c) {
    // ZWNJ (U+200C) is not counted as white space, so SwapSpaces carries it through as a token
    // instead of collapsing it.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u32string PersianMap::ConvertPersian(std::u32string_view str, bool keepLength,
                                          std::vector<size_t>* sources) {
    std::u32string out(str.size(), U'\0');
    if (sources) sources->assign(str.size(), 0);
    Writer w(out.data(), sources ? sources->data() : nullptr);
    std::vector<Segment> segments;
    size_t line = 0;
    for (size_t k = 0; k < str.size(); ++k) {
        if (str[k] != U'\n') continue;
        ConvertLine(str, line, k, keepLength, w, segments);
        // The line feed is written outside ConvertLine, so lines keep their order and only their
        // contents are rearranged.
        w.Put(U'\n', k);
        line = k + 1;
    }
    ConvertLine(str, line, str.size(), keepLength, w, segments);
    out.resize(w.Mark());
    if (sources) sources->resize(w.Mark());
    return out;
}

std::string PersianMap::ConvertPersian(std::string_view str, bool keepLength) {
    // Line by line through reused buffers: long chat histories would otherwise pay for three
    // full-size temporaries. LF never occurs inside a multi-byte sequence, so splitting the
    // bytes is safe. Presentation forms take 3 bytes where the letters took 2.
    thread_local std::u32string decoded, converted;
    thread_local std::vector<Segment> segments;
    std::string out;
    out.reserve(str.size() + str.size() / 2 + 16);
    size_t begin = 0;
    while (true) {
        const size_t lf = str.find('\n', begin);
        const std::string_view line =
            str.substr(begin, lf == std::string_view::npos ? lf : lf - begin);
        bool ascii = true, arabicBlock = false;
        for (char ch : line) {
            const auto b = static_cast<unsigned char>(ch);
            ascii &= b < 0x80;
            arabicBlock |= b >= 0xD8 && b <= 0xDB;  // lead bytes of U+0600..U+06FF
        }
        if (ascii) {
            out.append(line);
        } else {
            engine::Utf8ToCodePointsInto(line, decoded);
            if (arabicBlock) {
                // The reused buffer may hold text from an earlier line beyond what is written now,
                // so the code below reads just the part up to Mark.
                converted.resize(decoded.size());
                Writer w(converted.data(), nullptr);
                ConvertLine(decoded, 0, decoded.size(), keepLength, w, segments);
                engine::AppendUtf8(out, std::u32string_view(converted).substr(0, w.Mark()));
            } else {
                // Going through code points even without shaping replaces malformed bytes with
                // U+FFFD here too.
                engine::AppendUtf8(out, decoded);
            }
        }
        // Leaving before the push means a line feed is added only where the input had one, and a
        // trailing one is kept.
        if (lf == std::string_view::npos) break;
        out.push_back('\n');
        begin = lf + 1;
    }
    return out;
}

std::string PersianMap::FixPersian(std::string_view str, bool keepLength) {
    return ConvertPersian(str, keepLength);
}

}  // namespace forest
