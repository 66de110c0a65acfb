#include "testkit/server/ServerUtil.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <vector>

#include "engine/Log.h"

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

std::optional<std::string> Base64DecodeStrict(std::string_view text, bool urlSafe) {
    if (text.find('=') != std::string_view::npos) return std::nullopt;
    auto out = Base64Decode(text, urlSafe);
    if (!out) return std::nullopt;
    // The last character's bits past the final whole byte must be zero.
    if (const std::size_t rest = text.size() % 4; rest != 0) {
        const int last = DecodeChar(text.back(), urlSafe);
        const int unusedMask = rest == 2 ? 0x0f : 0x03;
        if ((last & unusedMask) != 0) return std::nullopt;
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

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        if ((c & 0xe0) == 0xc0) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > text.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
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
    const auto sig = Base64DecodeStrict(token.substr(d2 + 1), true);
    if (!sig || *sig != HmacSha256(key, signingInput)) return std::nullopt;
    const auto body = Base64DecodeStrict(token.substr(d1 + 1, d2 - d1 - 1), true);
    if (!body || !Base64DecodeStrict(token.substr(0, d1), true)) return std::nullopt;
    auto claims = nlohmann::json::parse(*body, nullptr, false);
    if (claims.is_discarded() || !claims.is_object()) return std::nullopt;
    return claims;
}

std::string TokenSignature(std::string_view token) {
    const auto d1 = token.find('.');
    const auto d2 = d1 == std::string_view::npos ? d1 : token.find('.', d1 + 1);
    if (d2 == std::string_view::npos) return {};
    return Base64DecodeStrict(token.substr(d2 + 1), true).value_or(std::string{});
}

namespace {

// A recursive reader over JSON text already known to parse; writes the database's form.
class JsonbWriter {
  public:
    explicit JsonbWriter(std::string_view text) : t_(text) {}

    std::optional<std::string> Run() {
        std::string out;
        if (!Value(out)) return std::nullopt;
        Space();
        if (i_ != t_.size()) return std::nullopt;
        return out;
    }

  private:
    void Space() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
            ++i_;
        }
    }

    bool Value(std::string& out) {
        Space();
        if (i_ >= t_.size()) return false;
        const char c = t_[i_];
        if (c == '{') return Object(out);
        if (c == '[') return Array(out);
        if (c == '"') {
            std::string s;
            if (!String(s)) return false;
            out += Dump(nlohmann::json(s));
            return true;
        }
        for (const char* word : {"true", "false", "null"}) {
            const std::string_view w(word);
            if (t_.substr(i_, w.size()) == w) {
                out += w;
                i_ += w.size();
                return true;
            }
        }
        return Number(out);
    }

    bool String(std::string& decoded) {
        const std::size_t start = i_++;
        while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
        if (i_ >= t_.size()) return false;
        ++i_;
        const auto j = nlohmann::json::parse(t_.substr(start, i_ - start), nullptr, false);
        if (!j.is_string()) return false;
        decoded = j.get<std::string>();
        return true;
    }

    bool Object(std::string& out) {
        ++i_;
        std::vector<std::pair<std::string, std::string>> members;
        Space();
        if (i_ < t_.size() && t_[i_] == '}') {
            ++i_;
        } else {
            for (;;) {
                Space();
                std::string key, value;
                if (i_ >= t_.size() || t_[i_] != '"' || !String(key)) return false;
                Space();
                if (i_ >= t_.size() || t_[i_++] != ':') return false;
                if (!Value(value)) return false;
                const auto same = std::find_if(members.begin(), members.end(),
                                               [&](const auto& m) { return m.first == key; });
                if (same != members.end()) {
                    same->second = std::move(value);
                } else {
                    members.emplace_back(std::move(key), std::move(value));
                }
                Space();
                if (i_ < t_.size() && t_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < t_.size() && t_[i_] == '}') {
                    ++i_;
                    break;
                }
                return false;
            }
        }
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
            return a.first < b.first;
        });
        out += '{';
        for (std::size_t k = 0; k < members.size(); ++k) {
            if (k) out += ", ";
            out += Dump(nlohmann::json(members[k].first));
            out += ": ";
            out += members[k].second;
        }
        out += '}';
        return true;
    }

    bool Array(std::string& out) {
        ++i_;
        out += '[';
        Space();
        if (i_ < t_.size() && t_[i_] == ']') {
            ++i_;
            out += ']';
            return true;
        }
        for (bool first = true;; first = false) {
            if (!first) out += ", ";
            if (!Value(out)) return false;
            Space();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == ']') {
                ++i_;
                out += ']';
                return true;
            }
            return false;
        }
    }

    // A decimal with its scale: the digits of the mantissa, shifted by the exponent.
    bool Number(std::string& out) {
        bool negative = false;
        if (i_ < t_.size() && t_[i_] == '-') {
            negative = true;
            ++i_;
        }
        std::string digits;
        long long scale = 0;
        while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) {
            digits += t_[i_++];
        }
        if (digits.empty()) return false;
        if (i_ < t_.size() && t_[i_] == '.') {
            ++i_;
            while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) {
                digits += t_[i_++];
                ++scale;
            }
        }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            ++i_;
            bool expNegative = false;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) expNegative = t_[i_++] == '-';
            long long exponent = 0;
            while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) {
                exponent = std::min(exponent * 10 + (t_[i_++] - '0'), 100000LL);
            }
            scale += expNegative ? exponent : -exponent;
        }
        if (scale < 0) {
            digits.append(static_cast<std::size_t>(-scale), '0');
            scale = 0;
        }
        const auto fractionDigits = static_cast<std::size_t>(scale);
        if (digits.size() <= fractionDigits) {
            digits.insert(0, fractionDigits - digits.size() + 1, '0');
        }
        std::string whole = digits.substr(0, digits.size() - fractionDigits);
        const std::string fraction = digits.substr(digits.size() - fractionDigits);
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
        const bool zero = digits.find_first_not_of('0') == std::string::npos;
        if (negative && !zero) out += '-';
        out += whole;
        if (!fraction.empty()) out += "." + fraction;
        return true;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

}  // namespace

std::string JsonbText(std::string_view text) {
    if (nlohmann::json::parse(text, nullptr, false).is_discarded()) return std::string(text);
    return JsonbWriter(text).Run().value_or(std::string(text));
}

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
    return v;
}

nlohmann::json ResolveTimes(const nlohmann::json& value, std::int64_t nowMs) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.rfind("$now", 0) != 0) return value;
        if (text.size() == 4) return nowMs;
        const char sign = text[4];
        const std::string digits = text.substr(5);
        const bool ok = (sign == '+' || sign == '-') && !digits.empty() && digits.size() <= 15 &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
        if (!ok) {
            engine::log().warn("stand-in server: unreadable time {}", text);
            return value;
        }
        const std::int64_t by = std::stoll(digits);
        return sign == '+' ? nowMs + by : nowMs - by;
    }
    if (value.is_array() || value.is_object()) {
        nlohmann::json out = value;
        for (auto& item : out) item = ResolveTimes(item, nowMs);
        return out;
    }
    return value;
}

}  // namespace testkit::standin
