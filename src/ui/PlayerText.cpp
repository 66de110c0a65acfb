/*
 * Filters text by code point, then optionally escapes it for rich-text labels.
 */
#include "ui/PlayerText.h"

#include "engine/RtlText.h"
#include "engine/Utf8.h"

namespace forest {

bool PlayerText::IsDropped(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    if (cp >= 0x202A && cp <= 0x202E) return true;
    return cp >= 0x2066 && cp <= 0x2069;
}

std::string PlayerText::Clean(std::string_view raw, size_t maxCodePoints) {
    std::string out;
    out.reserve(raw.size() < maxCodePoints * 4 ? raw.size() : maxCodePoints * 4);
    size_t kept = 0;
    for (char32_t cp : engine::Utf8ToCodePoints(raw)) {
        if (kept == maxCodePoints) break;
        // Dropped characters do not count towards the limit.
        if (IsDropped(cp)) continue;
        engine::AppendUtf8(out, cp);
        ++kept;
    }
    return out;
}

std::string PlayerText::ForLabel(std::string_view raw, size_t maxCodePoints) {
    // Cleaning comes first so that the limit counts typed characters and the cut cannot split an
    // escape.
    return engine::RtlText::EscapeTags(Clean(raw, maxCodePoints));
}

}  // namespace forest
