/*
 * Turns bytes into text that can travel in JSON, tokens and URLs, and back. The two base64
 * decoders share Decode, which first settles the padding rules from the length and then shifts six
 * bits per character into an accumulator, while the encoder works on groups of three bytes. Bad
 * input gives nullopt, not a partial result. The functions keep no state between calls.
 */
#include "backend/Encoding.h"

#include <array>
#include <cstdint>

namespace backend {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c, bool urlSafe) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (urlSafe) {
        if (c == '-') return 62;
        if (c == '_') return 63;
    } else {
        if (c == '+') return 62;
        if (c == '/') return 63;
    }
    return -1;
}

// For "TWE=" the padding leaves three characters, worth 19, 22 and 4. After two of them 12 bits
// are in and the top eight give 77, 'M'; the third brings the count to 10 and gives 97, 'a'. The
// last two bits are dropped.
std::optional<std::string> Decode(std::string_view text, bool urlSafe, bool requirePadding) {
    std::size_t end = text.size();
    std::size_t padding = 0;
    // Strips at most two '='; a third stays in the text and fails in DecodeChar.
    while (end > 0 && text[end - 1] == '=' && padding < 2) {
        --end;
        ++padding;
    }
    if (requirePadding && text.size() % 4 != 0) return std::nullopt;
    // Optional padding must still be complete when present: "TWE" and "TWE=" pass, "TWE==" does
    // not.
    if (!requirePadding && padding > 0 && text.size() % 4 != 0) return std::nullopt;
    // A single leftover character holds six bits, too few for a byte.
    if (end % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(end * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < end; ++i) {
        int v = DecodeChar(text[i], urlSafe);
        if (v < 0) return std::nullopt;
        // Old bits run off the top of acc harmlessly, since at most the lowest 12 are still
        // needed.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                          static_cast<std::uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    // One leftover byte gives two characters and "==", two give three characters and "=".
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    return Decode(text, false, true);
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    return Decode(text, true, false);
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and index outside kHex.
        auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_' || u == '.' || u == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

std::string RedactTarget(std::string_view target) {
    std::string out(target);
    for (std::string_view key : {"token=", "http_key="}) {
        std::size_t pos = 0;
        while ((pos = out.find(key, pos)) != std::string::npos) {
            // The key counts only at the start of a parameter, so "mytoken=" is passed over.
            bool atStart = pos == 0 || out[pos - 1] == '?' || out[pos - 1] == '&';
            std::size_t valueStart = pos + key.size();
            if (!atStart) {
                pos = valueStart;
                continue;
            }
            std::size_t valueEnd = out.find('&', valueStart);
            if (valueEnd == std::string::npos) valueEnd = out.size();
            out.replace(valueStart, valueEnd - valueStart, "<redacted>");
            // Continues at the placeholder, which contains neither key, so the loop always moves
            // forward.
            pos = valueStart;
        }
    }
    return out;
}

}  // namespace backend
