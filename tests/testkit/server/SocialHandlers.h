#pragma once
// The stand-in server's player searches and the moderation account. "sql" {"Name"} answers the
// accounts whose display name contains the text, case-insensitively (ASCII letters), the text
// taken literally, at most 20, as [{"display_name", "id"}]; a payload without a string "Name" or
// with one over 64 code points is refused with code 3. "search_username" takes the raw text and
// answers the usernames that begin with it, case-insensitively, at most 10, as {"usernames"}.
// Both order by name, then id. The moderation account (the reports' recipient) is made at start
// under the id in assets/devserver/moderation.json. Thread-safe: RPCs arrive on IO threads.
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class SocialHandlers {
  public:
    static constexpr const char* kSearchRpc = "sql";
    static constexpr const char* kUsernameRpc = "search_username";
    static constexpr int kSearchLimit = 20;
    static constexpr int kUsernameLimit = 10;
    static constexpr int kNameLimit = 64;  // code points of a search text

    // Registers the RPCs and makes the moderation account from `moderationFile` (default
    // assets/devserver/moderation.json).
    explicit SocialHandlers(StandInServer& server, const std::string& moderationFile = "");
    ~SocialHandlers();
    SocialHandlers(const SocialHandlers&) = delete;
    SocialHandlers& operator=(const SocialHandlers&) = delete;

    const std::string& moderationUserId() const { return moderationUserId_; }

    RpcReply Search(const std::string& payload) const;
    RpcReply SearchUsername(const std::string& payload) const;

  private:
    StandInServer& server_;
    std::string moderationUserId_;
};

}  // namespace testkit
