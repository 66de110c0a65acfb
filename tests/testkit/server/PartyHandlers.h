#pragma once
// The stand-in server's party RPCs. "sendFriendsInvite" {"party", "userId"}: the caller must be in
// that party and the user its mutual friend, else code 3; the user gets notification code 10
// {"sender", "party"} from the caller, not kept. "GetSkin" {"userId"}: that user's equipped pet
// and face skin as {"skin": {"Pet", "Skin"}} from the "PetUsed" / "SkinUsed" entries ("" where
// none); an unknown user gives code 5. Thread-safe: RPCs arrive on the server's IO threads.
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class PartyHandlers {
  public:
    static constexpr int kInvitationCode = 10;

    explicit PartyHandlers(StandInServer& server);
    ~PartyHandlers();
    PartyHandlers(const PartyHandlers&) = delete;
    PartyHandlers& operator=(const PartyHandlers&) = delete;

    RpcReply Invite(const std::string& userId, const std::string& payload);
    RpcReply Skin(const std::string& payload) const;

  private:
    StandInServer& server_;
};

}  // namespace testkit
