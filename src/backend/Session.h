#pragma once
// A login session: the session token and refresh token, with the user id, username, vars and
// expiry read from the tokens' claims. A plain value; copies are independent.
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace backend {

// A token that is not "header.payload.signature" with a base64url JSON payload holding "exp".
class SessionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Session {
  public:
    using Clock = std::chrono::system_clock;

    Session() = default;
    // Throws SessionError when either token (the refresh token only when given) cannot be read.
    Session(std::string authToken, std::string refreshToken, bool created = false);

    // A session from stored tokens, made without a network call.
    static Session Restore(const std::string& authToken, const std::string& refreshToken = "");
    // The reply of an authenticate or refresh call.
    static Session FromJson(const nlohmann::json& reply);

    const std::string& AuthToken() const { return authToken_; }
    const std::string& RefreshToken() const { return refreshToken_; }
    bool Created() const { return created_; }
    const std::string& UserId() const { return userId_; }
    const std::string& Username() const { return username_; }
    const std::map<std::string, std::string>& Vars() const { return vars_; }
    std::int64_t ExpireTime() const { return expireTime_; }  // Unix seconds
    std::int64_t RefreshExpireTime() const { return refreshExpireTime_; }
    bool HasRefreshToken() const { return !refreshToken_.empty(); }

    // The token is usable while its exp lies after `at`.
    bool IsExpired(Clock::time_point at) const;
    bool IsRefreshExpired(Clock::time_point at) const;

  private:
    std::string authToken_, refreshToken_;
    bool created_ = false;
    std::string userId_, username_;
    std::map<std::string, std::string> vars_;
    std::int64_t expireTime_ = 0;
    std::int64_t refreshExpireTime_ = 0;
};

}  // namespace backend
