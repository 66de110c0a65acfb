#include "match/MatchMessage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <unordered_set>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A strict JSON reader (RFC 8259) that fills the bound fields as it goes; a general-purpose DOM
// or SAX library is several times slower on the start-of-match body, which arrives on every
// match start and restore.
namespace forest::match_codec {
namespace {

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Float:
            return "a number";
        case FieldKind::Text:
            return "a string";
        case FieldKind::IntList:
            return "an array of integers";
        case FieldKind::TextList:
            return "an array of strings";
        case FieldKind::ByteList:
            return "an array of bytes";
    }
    return "a value";
}

// A number token, checked against the JSON grammar.
struct Number {
    bool integral = false;  // no fraction, no exponent
    bool negative = false;
    bool overflow = false;        // integral but beyond 64 bits
    std::uint64_t magnitude = 0;  // integral only
    const char* begin = nullptr;
    const char* end = nullptr;
};

// Length of the well-formed UTF-8 sequence at s (RFC 3629: no overlongs, no surrogates, nothing
// above U+10FFFF), or 0; `left` (at least 1) bytes are readable.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t left) {
    auto cont = [&](std::size_t i) { return i < left && (s[i] & 0xC0) == 0x80; };
    const unsigned char b = s[0];
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (b == 0xE0 && s[1] < 0xA0) return 0;   // overlong
        if (b == 0xED && s[1] >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (b == 0xF0 && s[1] < 0x90) return 0;   // overlong
        if (b == 0xF4 && s[1] >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// Bytes that end a plain run of a string: the quote, the backslash, control bytes, and bytes
// of UTF-8 sequences (checked one by one).
bool Special(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

#if defined(__SSE2__)
// Mask of the special bytes among the 16 at p. A signed compare below 0x20 also takes every
// byte from 0x80 up.
unsigned SpecialMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), low)));
}
#endif

// The first special byte in [p, end), or end.
const char* ScanPlain(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = SpecialMask(p)) return p + __builtin_ctz(mask);
    }
#endif
    while (p < end && !Special(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Copies the plain run at p to w; both move to the run's end (a special byte or end). Writes
// whole blocks of 16, so w must have room up to where p's block ends.
void CopyPlain(const char*& p, char*& w, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16, w += 16) {
        const unsigned mask = SpecialMask(p);
        std::memcpy(w, p, 16);
        if (mask) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
            p += at;
            w += at;
            return;
        }
    }
#endif
    while (p < end && !Special(static_cast<unsigned char>(*p))) *w++ = *p++;
}

class RecordReader {
  public:
    RecordReader(std::string_view json, std::span<const FieldSlot> fields)
        : p_(json.data()), end_(json.data() + json.size()), begin_(json.data()), fields_(fields) {}

    bool Read() {
        SkipSpace();
        if (!Consume('{')) return Fail("body is not a JSON object");
        SkipSpace();
        if (!Consume('}')) {
            for (;;) {
                SkipSpace();
                if (Peek() != '"') return Malformed();
                std::string_view key;
                if (!ReadString(key_, key)) return false;
                SkipSpace();
                if (!Consume(':')) return Malformed();
                SkipSpace();
                const FieldSlot* field = Find(key);
                if (!Unseen(field, key)) return false;
                if (!(field ? ReadField(*field) : SkipValue())) return false;
                SkipSpace();
                if (Consume(',')) continue;
                if (Consume('}')) break;
                return Malformed();
            }
        }
        SkipSpace();
        return p_ == end_ || Malformed();
    }

    std::string& error() { return error_; }

  private:
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }
    bool AtEnd() const { return p_ >= end_; }

    bool Consume(char c) {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool ConsumeWord(const char* word, std::size_t length) {
        if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) {
            return false;
        }
        p_ += length;
        return true;
    }

    // Bodies usually list members in declaration order, so the field after the last match is
    // tried first.
    const FieldSlot* Find(std::string_view name) {
        if (next_ < fields_.size() && fields_[next_].name == name) return &fields_[next_++];
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].name == name) {
                next_ = i + 1;
                return &fields_[i];
            }
        }
        return nullptr;
    }

    // A member name may stand once in the body, known or not: a body with two readings is
    // refused rather than read one way here and another way elsewhere.
    bool Unseen(const FieldSlot* field, std::string_view name) {
        if (field) {
            const std::uint64_t bit = std::uint64_t{1} << (field - fields_.data());
            if (seen_ & bit) return Repeated(name);
            seen_ |= bit;
            return true;
        }
        if (!unknown_) unknown_.emplace();
        return unknown_->emplace(name).second || Repeated(name);
    }

    bool Repeated(std::string_view name) {
        return Fail("member \"" + std::string(name) + "\" appears more than once");
    }

    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    bool Malformed() { return Fail("malformed JSON near byte " + std::to_string(p_ - begin_)); }

    bool WrongType(const FieldSlot& field) {
        const char* found = "a value";
        switch (Peek()) {
            case '"':
                found = "a string";
                break;
            case '{':
                found = "an object";
                break;
            case '[':
                found = "an array";
                break;
            case 't':
            case 'f':
                found = "true/false";
                break;
            case 'n':
                found = "null";
                break;
            default:
                found = "a number";
        }
        return Fail("member \"" + std::string(field.name) + "\": expected " + KindName(field.kind) +
                    ", found " + found);
    }

    bool OutOfRange(const FieldSlot& field) {
        return Fail("member \"" + std::string(field.name) + "\": number out of range");
    }

    template <class M>
    static M& As(const FieldSlot& field) {
        return *static_cast<M*>(field.target);
    }

    // ---- values of known fields ----------------------------------------------------------

    bool ReadField(const FieldSlot& field) {
        switch (field.kind) {
            case FieldKind::Int: {
                int value = 0;
                if (!ReadInt(field, value)) return false;
                As<int>(field) = value;
                return true;
            }
            case FieldKind::Bool:
                if (ConsumeWord("true", 4)) {
                    As<bool>(field) = true;
                    return true;
                }
                if (ConsumeWord("false", 5)) {
                    As<bool>(field) = false;
                    return true;
                }
                return WrongType(field);
            case FieldKind::Float:
                return ReadFloat(field);
            case FieldKind::Text: {
                auto& text = As<std::optional<std::string>>(field);
                if (ConsumeWord("null", 4)) {
                    text.reset();
                    return true;
                }
                if (Peek() != '"') return WrongType(field);
                std::string_view value;
                if (!ReadString(scratch_, value)) return false;
                text.emplace(value);
                return true;
            }
            case FieldKind::IntList:
                return ReadList<int>(
                    field, [this, &field](int& element) { return ReadInt(field, element); });
            case FieldKind::TextList:
                return ReadList<std::string>(field, [this, &field](std::string& element) {
                    if (Peek() != '"') return WrongType(field);
                    return ReadString(element);
                });
            case FieldKind::ByteList:
                return ReadList<std::uint8_t>(field, [this, &field](std::uint8_t& element) {
                    int value = 0;
                    if (!ReadInt(field, value)) return false;
                    if (value < 0 || value > 255) return OutOfRange(field);
                    element = static_cast<std::uint8_t>(value);
                    return true;
                });
        }
        return false;
    }

    template <class E, class ReadElement>
    bool ReadList(const FieldSlot& field, ReadElement readElement) {
        auto& list = As<std::optional<std::vector<E>>>(field);
        if (ConsumeWord("null", 4)) {
            list.reset();
            return true;
        }
        if (!Consume('[')) return WrongType(field);
        // Numbers gather on the stack first, so a list of up to kHead of them is allocated once
        // at its size.
        constexpr std::size_t kHead = std::is_trivially_copyable_v<E> ? 64 : 0;
        std::array<E, kHead> head;
        std::size_t count = 0;  // in `head`
        std::vector<E> values;
        if constexpr (kHead == 0) values.reserve(16);
        SkipSpace();
        if (!Consume(']')) {
            for (;;) {
                SkipSpace();
                E element{};
                if (!readElement(element)) return false;
                if (count < kHead && values.empty()) {
                    head[count++] = element;
                } else {
                    if (values.empty() && count > 0) {
                        values.reserve(count * 2);
                        values.assign(head.begin(),
                                      head.begin() + static_cast<std::ptrdiff_t>(count));
                    }
                    values.push_back(std::move(element));
                }
                SkipSpace();
                if (Consume(',')) continue;
                if (Consume(']')) break;
                return Malformed();
            }
        }
        if (values.empty()) {
            list.emplace(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(count));
        } else {
            list = std::move(values);
        }
        return true;
    }

    bool ReadInt(const FieldSlot& field, int& out) {
        const char c = Peek();
        if (c != '-' && (c < '0' || c > '9')) return WrongType(field);
        if (ReadShortInt(out)) return true;
        Number number;
        if (!ReadNumber(number)) return false;
        if (!number.integral) {
            return Fail("member \"" + std::string(field.name) +
                        "\": expected an integer, found a non-integer number");
        }
        constexpr std::uint64_t kMaxPositive = std::numeric_limits<int>::max();
        const std::uint64_t limit = number.negative ? kMaxPositive + 1 : kMaxPositive;
        if (number.overflow || number.magnitude > limit) return OutOfRange(field);
        out = number.negative ? static_cast<int>(-static_cast<std::int64_t>(number.magnitude))
                              : static_cast<int>(number.magnitude);
        return true;
    }

    // The common token: an optional minus and at most nine digits without a leading zero,
    // followed by no fraction, exponent or further digit, so it fits an int. Anything else is
    // left untouched for the full grammar.
    bool ReadShortInt(int& out) {
        const char* p = p_;
        const bool negative = p < end_ && *p == '-';
        if (negative) ++p;
        const char* const digits = p;
        int value = 0;
        while (p < end_ && p - digits < 9 && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            ++p;
        }
        const std::ptrdiff_t count = p - digits;
        if (count == 0 || (*digits == '0' && count > 1)) return false;
        if (p < end_ && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E')) {
            return false;
        }
        out = negative ? -value : value;
        p_ = p;
        return true;
    }

    bool ReadFloat(const FieldSlot& field) {
        const char c = Peek();
        if (c != '-' && (c < '0' || c > '9')) return WrongType(field);
        Number number;
        if (!ReadNumber(number)) return false;
        double value = 0;
        const auto result = std::from_chars(number.begin, number.end, value);
        if (result.ec != std::errc() || !std::isfinite(value) ||
            std::fabs(value) > std::numeric_limits<float>::max()) {
            return OutOfRange(field);
        }
        As<float>(field) = static_cast<float>(value);
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool ReadNumber(Number& number) {
        number.begin = p_;
        number.negative = Consume('-');
        auto digit = [this] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
        if (!digit()) return Malformed();
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) {
                const auto d = static_cast<std::uint64_t>(*p_ - '0');
                if (number.magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
                    number.overflow = true;
                } else {
                    number.magnitude = number.magnitude * 10 + d;
                }
                ++p_;
            }
        }
        number.integral = true;
        if (Consume('.')) {
            number.integral = false;
            if (!digit()) return Malformed();
            while (digit()) ++p_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++p_;
            number.integral = false;
            if (!Consume('+')) Consume('-');
            if (!digit()) return Malformed();
            while (digit()) ++p_;
        }
        number.end = p_;
        // As the common JSON libraries do, a number beyond the range of a double is an error
        // wherever it stands; one too small for a double is just zero.
        if (!number.integral || number.overflow) {
            double value = 0;
            if (std::from_chars(number.begin, number.end, value).ec ==
                    std::errc::result_out_of_range &&
                AtLeastOne(number.begin, number.end)) {
                return Fail("number out of range near byte " + Offset());
            }
        }
        return true;
    }

    // Whether a valid number token is 1 or more in magnitude (decided on its digits, for the
    // tokens a double cannot hold).
    static bool AtLeastOne(const char* p, const char* end) {
        if (*p == '-') ++p;
        const char* intEnd = p;
        while (intEnd < end && *intEnd >= '0' && *intEnd <= '9') ++intEnd;
        long long position = intEnd - p - 1;  // decimal exponent of the digit at p
        std::optional<long long> leading;     // decimal exponent of the first non-zero digit
        for (; p < end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') continue;
            if (*p != '0' && !leading) leading = position;
            --position;
        }
        if (!leading) return false;  // zero
        long long exponent = 0;
        bool negative = false;
        if (p < end) {
            ++p;
            if (*p == '+' || *p == '-') negative = *p++ == '-';
            for (; p < end; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
        }
        return *leading + (negative ? -exponent : exponent) >= 0;
    }

    // ---- strings -------------------------------------------------------------------------

    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(std::uint32_t& unit) {
        if (end_ - p_ < 4) return Malformed();
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int v = HexValue(p_[i]);
            if (v < 0) return Malformed();
            unit = unit * 16 + static_cast<std::uint32_t>(v);
        }
        p_ += 4;
        return true;
    }

    static char* WriteUtf8(std::uint32_t cp, char* w) {
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *w++ = static_cast<char>(0xC0 | (cp >> 6));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (cp >> 12));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (cp >> 18));
            *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return w;
    }

    std::size_t Utf8Length() const {
        return Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p_),
                                  static_cast<std::size_t>(end_ - p_));
    }

    // Reads a string token (p_ at its opening quote). A token without escapes or non-ASCII
    // bytes is returned as a view into the body; anything else is decoded into `scratch`.
    bool ReadString(std::string& scratch, std::string_view& text) {
        const char* start = ++p_;
        p_ = ScanPlain(p_, end_);
        if (p_ < end_ && *p_ == '"') {
            text = std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        // Decoding never lengthens the text, so the rest of the body bounds the result (and the
        // written end stays behind the read end, which leaves room for CopyPlain's blocks); the
        // scratch buffer keeps its size between strings, so it is cleared once per body.
        const std::size_t plain = static_cast<std::size_t>(p_ - start);
        const std::size_t bound = plain + static_cast<std::size_t>(end_ - p_);
        if (scratch.size() < bound) scratch.resize(bound);
        std::memcpy(scratch.data(), start, plain);
        char* const base = scratch.data();
        char* w = base + plain;
        // Locals, not members, in this loop: stores through `w` could alias the members.
        const char* p = p_;
        const char* const end = end_;
        for (;;) {
            CopyPlain(p, w, end);
            p_ = p;
            if (p >= end) return Malformed();
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p_;
                break;
            }
            if (c < 0x20) return Malformed();
            if (c == '\\') {
                const char e = p + 1 < end ? p[1] : '\0';
                if (e == '"' || e == '\\' || e == '/') {
                    *w++ = e;
                    p += 2;
                    continue;
                }
                if (!ReadEscape(w)) return false;
            } else {
                const std::size_t length = Utf8Length();
                if (length == 0) return Fail("invalid UTF-8 near byte " + Offset());
                std::memcpy(w, p_, length);
                w += length;
                p_ += length;
            }
            p = p_;
        }
        text = std::string_view(base, static_cast<std::size_t>(w - base));
        return true;
    }

    bool ReadString(std::string& out) {
        std::string_view text;
        if (!ReadString(scratch_, text)) return false;
        out.assign(text);
        return true;
    }

    bool ReadEscape(char*& w) {
        ++p_;  // the backslash
        if (AtEnd()) return Malformed();
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                *w++ = c;
                return true;
            case 'b':
                *w++ = '\b';
                return true;
            case 'f':
                *w++ = '\f';
                return true;
            case 'n':
                *w++ = '\n';
                return true;
            case 'r':
                *w++ = '\r';
                return true;
            case 't':
                *w++ = '\t';
                return true;
            case 'u':
                break;
            default:
                --p_;
                return Malformed();
        }
        std::uint32_t unit = 0;
        if (!ReadHex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return Fail("lone surrogate escape near byte " + Offset());
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!ConsumeWord("\\u", 2) || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return Fail("lone surrogate escape near byte " + Offset());
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        w = WriteUtf8(unit, w);
        return true;
    }

    std::string Offset() const { return std::to_string(p_ - begin_); }

    // ---- values of unknown members -------------------------------------------------------

    // Checks and skips one value of any shape; containers are walked with an explicit stack so
    // that deep nesting cannot exhaust the call stack.
    bool SkipValue() {
        std::vector<char> open;  // '{' or '[' per open container
        for (;;) {
            SkipSpace();
            switch (Peek()) {
                case '{':
                    ++p_;
                    SkipSpace();
                    if (Consume('}')) break;
                    open.push_back('{');
                    if (!SkipKey()) return false;
                    continue;
                case '[':
                    ++p_;
                    SkipSpace();
                    if (Consume(']')) break;
                    open.push_back('[');
                    continue;
                case '"': {
                    std::string_view ignored;
                    if (!ReadString(scratch_, ignored)) return false;
                    break;
                }
                case 't':
                    if (!ConsumeWord("true", 4)) return Malformed();
                    break;
                case 'f':
                    if (!ConsumeWord("false", 5)) return Malformed();
                    break;
                case 'n':
                    if (!ConsumeWord("null", 4)) return Malformed();
                    break;
                default: {
                    Number number;
                    if (!ReadNumber(number)) return false;
                }
            }
            // A value ended: close containers or move to the next element.
            for (;;) {
                if (open.empty()) return true;
                SkipSpace();
                if (Consume(',')) {
                    if (open.back() == '{' && !SkipKey()) return false;
                    break;
                }
                if (!Consume(open.back() == '{' ? '}' : ']')) return Malformed();
                open.pop_back();
            }
        }
    }

    bool SkipKey() {
        SkipSpace();
        std::string_view ignored;
        if (Peek() != '"') return Malformed();
        if (!ReadString(scratch_, ignored)) return false;
        SkipSpace();
        return Consume(':') || Malformed();
    }

    const char* p_;
    const char* end_;
    const char* begin_;
    std::span<const FieldSlot> fields_;
    std::size_t next_ = 0;
    std::uint64_t seen_ = 0;  // one bit per field
    // Names of the members without a field; made on the first (bodies rarely carry any).
    std::optional<std::unordered_set<std::string>> unknown_;
    std::string key_;
    std::string scratch_;
    std::string error_;
};

// ---- writer ----------------------------------------------------------------------------------

// Writes through a raw pointer into the string, growing it ahead of each write; the string is
// trimmed to what was written at the end.
class Sink {
  public:
    explicit Sink(std::string& out) : out_(out), used_(out.size()) {}
    ~Sink() { out_.resize(used_); }

    char* Reserve(std::size_t n) {
        if (out_.size() - used_ < n) out_.resize(std::max(out_.size() * 2, used_ + n + 64));
        return out_.data() + used_;
    }
    void Commit(char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

    void Put(char c) {
        char* p = Reserve(1);
        *p = c;
        Commit(p + 1);
    }
    void Put(std::string_view text) {
        char* p = Reserve(text.size());
        std::memcpy(p, text.data(), text.size());
        Commit(p + text.size());
    }
    void PutInt(std::int64_t value) {
        char* p = Reserve(24);
        Commit(std::to_chars(p, p + 24, value).ptr);
    }
    void PutFloat(float value) {
        if (!std::isfinite(value)) return Put("null");
        char* p = Reserve(32);
        Commit(std::to_chars(p, p + 32, value).ptr);
    }
    void PutText(std::string_view text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Worst case six bytes per input byte (\u00XX) plus the quotes.
        char* p = Reserve(2 + text.size() * 6);
        *p++ = '"';
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = s + text.size();
        while (s < end) {
            const unsigned char c = *s;
            if (c >= 0x80) {
                // Malformed bytes go out as U+FFFD one byte at a time, as the engine decodes
                // them, so that every body written reads back.
                const std::size_t length = Utf8SequenceLength(s, static_cast<std::size_t>(end - s));
                if (length == 0) {
                    *p++ = '\xEF';
                    *p++ = '\xBF';
                    *p++ = '\xBD';
                    ++s;
                } else {
                    std::memcpy(p, s, length);
                    p += length;
                    s += length;
                }
                continue;
            }
            ++s;
            if (c >= 0x20 && c != '"' && c != '\\') {
                *p++ = static_cast<char>(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
                case '"':
                    *p++ = '"';
                    break;
                case '\\':
                    *p++ = '\\';
                    break;
                case '\n':
                    *p++ = 'n';
                    break;
                case '\r':
                    *p++ = 'r';
                    break;
                case '\t':
                    *p++ = 't';
                    break;
                case '\b':
                    *p++ = 'b';
                    break;
                case '\f':
                    *p++ = 'f';
                    break;
                default:
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = kHex[c >> 4];
                    *p++ = kHex[c & 0xF];
            }
        }
        *p++ = '"';
        Commit(p);
    }

    template <class List, class Each>
    void PutList(const List& list, Each each) {
        Put('[');
        bool first = true;
        for (const auto& element : list) {
            if (!first) Put(',');
            first = false;
            each(element);
        }
        Put(']');
    }

  private:
    std::string& out_;
    std::size_t used_;
};

// Writes the member; returns false when the field is absent and the member is left out.
bool PutMember(const ConstFieldSlot& slot, Sink& sink, bool first) {
    auto name = [&] {
        char* p = sink.Reserve(slot.name.size() + 4);
        if (!first) *p++ = ',';
        *p++ = '"';
        std::memcpy(p, slot.name.data(), slot.name.size());
        p += slot.name.size();
        *p++ = '"';
        *p++ = ':';
        sink.Commit(p);
    };
    switch (slot.kind) {
        case FieldKind::Int:
            name();
            sink.PutInt(*static_cast<const int*>(slot.source));
            return true;
        case FieldKind::Bool:
            name();
            sink.Put(*static_cast<const bool*>(slot.source) ? "true" : "false");
            return true;
        case FieldKind::Float:
            name();
            sink.PutFloat(*static_cast<const float*>(slot.source));
            return true;
        case FieldKind::Text: {
            const auto& text = *static_cast<const std::optional<std::string>*>(slot.source);
            if (!text) return false;
            name();
            sink.PutText(*text);
            return true;
        }
        case FieldKind::IntList: {
            const auto& list = *static_cast<const std::optional<std::vector<int>>*>(slot.source);
            if (!list) return false;
            name();
            sink.PutList(*list, [&sink](int v) { sink.PutInt(v); });
            return true;
        }
        case FieldKind::TextList: {
            const auto& list =
                *static_cast<const std::optional<std::vector<std::string>>*>(slot.source);
            if (!list) return false;
            name();
            sink.PutList(*list, [&sink](const std::string& v) { sink.PutText(v); });
            return true;
        }
        case FieldKind::ByteList: {
            const auto& list =
                *static_cast<const std::optional<std::vector<std::uint8_t>>*>(slot.source);
            if (!list) return false;
            name();
            sink.PutList(*list, [&sink](std::uint8_t v) { sink.PutInt(v); });
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseInto(std::string_view json, std::span<const FieldSlot> fields, std::string& error) {
    if (fields.size() > 64) {
        error = "a record describes more than 64 fields";
        return false;
    }
    RecordReader reader(json, fields);
    if (reader.Read()) return true;
    error = std::move(reader.error());
    return false;
}

void WriteObject(std::span<const ConstFieldSlot> fields, std::string& out) {
    Sink sink(out);
    sink.Reserve(64 + fields.size() * 24);
    sink.Put('{');
    bool first = true;
    for (const ConstFieldSlot& slot : fields) {
        if (PutMember(slot, sink, first)) first = false;
    }
    sink.Put('}');
}

void AppendEscaped(std::string_view text, std::string& out) {
    Sink sink(out);
    sink.PutText(text);
}

}  // namespace forest::match_codec
