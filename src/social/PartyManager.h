#pragma once
// The friends party: a lobby of up to six players on the realtime socket. This client creates,
// joins, leaves and closes parties, fills the member slots from presence events and from the
// leader's member list, exchanges the four party data messages and hands the party over to the
// friends match. The party's leader is the one the server reports (the party record of create
// and join, then leader changes); member lists, match ids and leave lists count only from the
// leader, a loadout only from the member it names; events of another party are ignored.
// Socket events arrive on the IO thread and are posted whole to the main thread; the state is
// touched there only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Socket.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "social/AvatarParty.h"
#include "social/PartyLink.h"
#include "social/RosterItem.h"

namespace forest {

enum class PartyOpCode : std::int64_t { MemberList = 1, MatchId = 2, MembersLeft = 3, Skins = 4 };

class PartyManager : public engine::Singleton<PartyManager> {
  public:
    static constexpr int kMaxSize = 6;
    static constexpr const char* kInviteRpc = "sendFriendsInvite";
    static constexpr const char* kKickRpc = "kickYou";

    bool inTheParty = false;
    bool partyOnewr = false;
    std::vector<engine::Ref<AvatarParty>> avatarParty;
    std::vector<engine::Ref<RosterItemSub>> rosterItemSubSub;
    engine::Ref<engine::GameObject> voiceButton, voiceButton2;
    std::string lastParty;
    bool joinAfterDis = false;
    std::vector<std::string> partyMember;
    bool dataSend = false;

    // Never null: the scene's singletons until a test gives its own.
    void SetLink(std::shared_ptr<PartyLink> link);
    PartyLink& link() const { return *link_; }

    engine::Task<void> StartParty(std::string userId);
    engine::Task<void> AcceptInvitations(std::string partyId);
    engine::Task<void> CloseParty();
    engine::Task<void> LeaveParty();
    engine::Task<void> KickPlayer(std::string userId);
    void KickMe();
    void ResetParty();
    engine::Task<void> SendChangeSkin();
    // Sends a record's JSON text as party data; a failure is logged, never raised.
    engine::Task<void> SendPartyMessage(PartyOpCode op, std::string record);

    // Hand-off to the friends match.
    void SendMatchMakerData(const std::string& matchId);
    engine::Task<void> DispatchPartyMatchMake(std::string data);
    engine::Task<void> AcceptInvitationsAgain(std::string partyId);

    // Main-thread handling of the socket's events.
    engine::Task<void> DispatchPartyMemberJoined(backend::PartyPresenceEvent event);
    engine::Task<void> DispatchPartyMemberList(std::string data);
    void DispatchPartyMemberListLeave(const std::string& data);
    void DispatchChangeSkin(const std::string& data, const std::string& senderId);

    // The leader as the server last reported it ("" before the first report).
    const std::string& LeaderUserId() const { return leader_.userId; }

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> Join(std::string partyId);
    bool CoinGatePasses();
    void Subscribe(const std::shared_ptr<backend::Socket>& socket);
    void Unsubscribe();
    // After a failed join: no party, nothing to rejoin.
    void RestoreNoParty();
    void OnParty(const backend::Party& party);
    void OnPresence(const backend::PartyPresenceEvent& event);
    void OnData(const backend::PartyData& data);
    void OnClose(const backend::PartyClose& close);
    void OnLeader(const backend::PartyLeader& leader);
    bool FromLeader(const backend::PartyData& data) const;
    AvatarParty* FreeSlot();
    void FreeSlot(AvatarParty& slot);
    bool Knows(const std::string& userId) const;

    std::shared_ptr<PartyLink> link_ = std::make_shared<PartyLink>();
    std::shared_ptr<backend::Socket> socket_;
    engine::EventToken partyToken_, presenceToken_, dataToken_, closeToken_, leaderToken_;
    backend::UserPresence leader_;
};

}  // namespace forest
