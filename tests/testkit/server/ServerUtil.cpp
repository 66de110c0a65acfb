#include "testkit/server/ServerUtil.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <vector>

namespace testkit::standin {

namespace {
constexpr char kStd[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int DecodeChar(char c, bool urlSafe) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (!urlSafe && c == '+') return 62;
    if (!urlSafe && c == '/') return 63;
    if (urlSafe && c == '-') return 62;
    if (urlSafe && c == '_') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes, bool urlSafe, bool pad) {
    const char* table = urlSafe ? kUrl : kStd;
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                       (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                       std::uint32_t(std::uint8_t(bytes[i + 2]));
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += table[(n >> 6) & 63];
        out += table[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const auto n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        if (pad) out += "==";
    } else if (rest == 2) {
        const auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                       (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += table[(n >> 6) & 63];
        if (pad) out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text, bool urlSafe) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = DecodeChar(c, urlSafe);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xff);
        }
    }
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &len);
    return std::string(reinterpret_cast<const char*>(digest), len);
}

std::string HexOf(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        out += kHex[(std::uint8_t(c) >> 4) & 15];
        out += kHex[std::uint8_t(c) & 15];
    }
    return out;
}

std::string RandomBytes(std::size_t n) {
    std::string out(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(n));
    return out;
}

namespace {
std::string FormatUuid(std::string bytes) {
    const std::string hex = HexOf(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}
}  // namespace

std::string NewUuid() {
    std::string b = RandomBytes(16);
    b[6] = char((std::uint8_t(b[6]) & 0x0f) | 0x40);
    b[8] = char((std::uint8_t(b[8]) & 0x3f) | 0x80);
    return FormatUuid(b);
}

std::string UuidFromName(std::string_view name) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    std::string b(reinterpret_cast<const char*>(digest), 16);
    b[6] = char((std::uint8_t(b[6]) & 0x0f) | 0x50);
    b[8] = char((std::uint8_t(b[8]) & 0x3f) | 0x80);
    return FormatUuid(b);
}

bool IsUuid(std::string_view t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string Rfc3339(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string CamelToSnake(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 4);
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            out += '_';
            out += char(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

bool HasSpaceOrControl(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || u == ' ') return true;
    }
    return false;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

Query ParseQuery(std::string_view query) {
    Query q;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        if (eq == std::string_view::npos) {
            q.emplace(PercentDecode(part, true), std::string{});
        } else {
            q.emplace(PercentDecode(part.substr(0, eq), true),
                      PercentDecode(part.substr(eq + 1), true));
        }
    }
    return q;
}

std::optional<std::string> QueryValue(const Query& q, const std::string& key) {
    const auto it = q.find(key);
    if (it == q.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> QueryValues(const Query& q, const std::string& key) {
    std::vector<std::string> out;
    const auto [b, e] = q.equal_range(key);
    for (auto it = b; it != e; ++it) out.push_back(it->second);
    return out;
}

std::string SignToken(const nlohmann::json& claims, std::string_view key) {
    const std::string header = Base64Encode(R"({"alg":"HS256","typ":"JWT"})", true, false);
    const std::string body = Base64Encode(claims.dump(), true, false);
    const std::string signingInput = header + "." + body;
    return signingInput + "." + Base64Encode(HmacSha256(key, signingInput), true, false);
}

std::optional<nlohmann::json> VerifyToken(std::string_view token, std::string_view key) {
    const auto d1 = token.find('.');
    if (d1 == std::string_view::npos) return std::nullopt;
    const auto d2 = token.find('.', d1 + 1);
    if (d2 == std::string_view::npos) return std::nullopt;
    const std::string_view signingInput = token.substr(0, d2);
    const auto sig = Base64Decode(token.substr(d2 + 1), true);
    if (!sig || *sig != HmacSha256(key, signingInput)) return std::nullopt;
    const auto body = Base64Decode(token.substr(d1 + 1, d2 - d1 - 1), true);
    if (!body) return std::nullopt;
    auto claims = nlohmann::json::parse(*body, nullptr, false);
    if (claims.is_discarded() || !claims.is_object()) return std::nullopt;
    return claims;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace testkit::standin
