#include "backend/Session.h"

#include <nlohmann/json.hpp>

#include "backend/Encoding.h"
#include "backend/JsonRead.h"

namespace backend {
namespace {

nlohmann::json Claims(const std::string& token) {
    auto first = token.find('.');
    auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
        throw SessionError("Session token is not a JWT");
    }
    auto payload = Base64UrlDecode(std::string_view(token).substr(first + 1, second - first - 1));
    if (!payload) throw SessionError("Session token payload is not base64url");
    auto claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number()) {
        throw SessionError("Session token payload has no expiry");
    }
    return claims;
}

std::int64_t Seconds(Session::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

}  // namespace

Session::Session(std::string authToken, std::string refreshToken, bool created)
    : authToken_(std::move(authToken)), refreshToken_(std::move(refreshToken)), created_(created) {
    auto claims = Claims(authToken_);
    userId_ = wire::Str(claims, "uid");
    username_ = wire::Str(claims, "usn");
    vars_ = wire::StringMap(claims, "vrs");
    try {
        expireTime_ = wire::Int64(claims, "exp");
        if (!refreshToken_.empty()) refreshExpireTime_ = wire::Int64(Claims(refreshToken_), "exp");
    } catch (const wire::ParseError&) {
        throw SessionError("Session token expiry is out of range");
    }
}

Session Session::Restore(const std::string& authToken, const std::string& refreshToken) {
    return Session(authToken, refreshToken);
}

Session Session::FromJson(const nlohmann::json& reply) {
    return Session(wire::Str(reply, "token"), wire::Str(reply, "refresh_token"),
                   wire::Bool(reply, "created"));
}

bool Session::IsExpired(Clock::time_point at) const {
    return expireTime_ <= Seconds(at);
}

bool Session::IsRefreshExpired(Clock::time_point at) const {
    return refreshExpireTime_ <= Seconds(at);
}

}  // namespace backend
