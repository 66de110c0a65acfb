/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of invalid input instead
 * of failing. Decoding and bulk encoding first size the output for the worst case, write through a
 * raw pointer and trim at the end. The bulk encoder repeats the single code point encoder's rules
 * inline, so a change to one belongs in the other too.
 */
#include "engine/Utf8.h"

namespace engine {

namespace {

inline bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

std::u32string Utf8ToCodePoints(std::string_view utf8) {
    std::u32string out;
    Utf8ToCodePointsInto(utf8, out);
    return out;
}

void Utf8ToCodePointsInto(std::string_view utf8, std::u32string& out) {
    // Never more code points than bytes.
    out.resize(utf8.size());
    char32_t* o = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = s[i];
        if (b0 < 0x80) {
            *o++ = b0;
            ++i;
            continue;
        }
        // Lead bytes fix the length and the allowed range of the second byte, which rules out
        // overlong forms, UTF-16 surrogates and values above U+10FFFF.
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        // len is still 0 for a stray continuation byte, C0, C1 and F5 to FF. The length test must
        // come before s[i + 1], or a sequence cut off at the end would be read past the input.
        bool ok = len != 0 && i + len <= n && s[i + 1] >= lo && s[i + 1] <= hi;
        for (size_t k = 2; ok && k < len; ++k) ok = IsContinuation(s[i + k]);
        if (!ok) {
            *o++ = U'\uFFFD';
            // Skips the lead byte alone and tries the next byte as a new lead: E2 82 41 gives
            // U+FFFD, U+FFFD, 'A'.
            ++i;
            continue;
        }
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        *o++ = cp;
        i += len;
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Must come before the range tests, so that a replaced value takes the three-byte branch (EF
    // BF BD).
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string CodePointsToUtf8(std::u32string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, std::u32string_view text) {
    const size_t start = out.size();
    // Four bytes is the longest form. The pointers below are taken after this resize because it
    // may move the storage.
    out.resize(start + text.size() * 4);
    auto* const base = reinterpret_cast<unsigned char*>(out.data());
    auto* o = base + start;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            *o++ = static_cast<unsigned char>(cp);
            continue;
        }
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        if (cp < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        }
        *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    out.resize(static_cast<size_t>(o - base));
}

}  // namespace engine
