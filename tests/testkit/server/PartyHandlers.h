#pragma once
// The stand-in server's party RPCs. "sendFriendsInvite" {"party", "userId"}: the caller must be in
// that party and the user its mutual friend, else code 3; the user gets notification code 10
// {"sender", "party"} from the caller, not kept. "GetSkin" {"userId"}: that user's equipped pet
// and face skin as {"skin": {"Pet", "Skin"}} from the "PetUsed" / "SkinUsed" entries ("" where
// none); an unknown user gives code 5. "kickYou" {"userId"}: only the leader of a party the user
// is in, or was invited to (a kick removes the member from the party before this call), may send
// that user the removal notice, code 11 from the caller, not kept; anyone else gets code 3. It
// takes over an earlier handler's unchecked "kickYou" while it lives. Thread-safe: RPCs arrive on
// the server's IO threads.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class PartyHandlers {
  public:
    static constexpr int kInvitationCode = 10;
    static constexpr int kKickCode = 11;

    explicit PartyHandlers(StandInServer& server);
    ~PartyHandlers();
    PartyHandlers(const PartyHandlers&) = delete;
    PartyHandlers& operator=(const PartyHandlers&) = delete;

    RpcReply Invite(const std::string& userId, const std::string& payload);
    RpcReply Skin(const std::string& payload) const;
    RpcReply Kick(const std::string& userId, const std::string& payload);

  private:
    StandInServer& server_;
    std::mutex mutex_;
    std::map<std::string, std::set<std::string>> invited_;  // party id -> user ids
};

}  // namespace testkit
