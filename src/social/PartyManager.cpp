/*
 * Keeps the local picture of one friends party in step with the server. Operations such as
 * StartParty and Join subscribe to the socket before their request, and the events that come back
 * are matched against lastParty and handed on to the Dispatch methods, which update partyMember
 * and the avatar slots. These fields, leader_ and the slots' active flags are shared by coroutines
 * that may overlap, so code that resumes after a wait compares lastParty with the id it started
 * from. ResetParty is the common teardown for leaving, closing, being kicked and the server's
 * close event.
 */
#include "social/PartyManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "match/MessagePartyMatch.h"
#include "match/MessagePartySkins.h"
#include "match/MessagePartyUsers.h"

namespace forest {

namespace {

// A reference that yields no object is skipped, so ResetParty can run in a scene without the voice
// buttons.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

// Built outside the coroutines: GCC 12 mishandles brace-built JSON inside one.
std::string UserIdPayload(const std::string& userId) {
    return nlohmann::json{{"userId", userId}}.dump();
}

// Two name and value pairs in braces become one JSON object: party p1 and user u7 give
// {"party":"p1","userId":"u7"}.
std::string InvitePayload(const std::string& party, const std::string& userId) {
    return nlohmann::json{{"party", party}, {"userId", userId}}.dump();
}

// The question mark is for log lines only. Checks on the sender read the presence itself, so this
// placeholder never takes part in them.
std::string SenderOf(const backend::PartyData& data) {
    return data.presence ? data.presence->userId : std::string("?");
}

}  // namespace

// A null link is replaced by a default PartyLink, because the rest of the class dereferences link_
// without checking it.
void PartyManager::SetLink(std::shared_ptr<PartyLink> link) {
    link_ = link ? std::move(link) : std::make_shared<PartyLink>();
}

// The socket handlers capture this, so they are removed before the base class tears down; left in
// place, a later event would call into a destroyed manager.
void PartyManager::OnDestroy() {
    Unsubscribe();
    Singleton::OnDestroy();
}

// Only compares and takes no coins. A balance equal to the fee passes: with a fee of 50, 50 coins
// are enough, while 49 show the notice and return false.
bool PartyManager::CoinGatePasses() {
    if (link_->Coins() >= link_->FriendsFee()) return true;
    link_->ShowNoCurrency();
    return false;
}

// --- socket handlers --------------------------------------------------------------------------

void PartyManager::Subscribe(const std::shared_ptr<backend::Socket>& socket) {
    // Dropping the old subscription first keeps an event from being handled twice when this is
    // called again. A null socket leaves the manager unsubscribed.
    Unsubscribe();
    // Kept because the tokens belong to this very socket, and Unsubscribe must remove them from it
    // even if the link hands out another one by then.
    socket_ = socket;
    if (!socket_) return;
    // Raised on the IO thread: each posts the whole event; the state is read on the main thread.
    partyToken_ = socket_->ReceivedParty.Add([this](const backend::Party& p) {
        engine::MainThread::Post(this, [this, p] { OnParty(p); });
    });
    presenceToken_ =
        socket_->ReceivedPartyPresence.Add([this](const backend::PartyPresenceEvent& e) {
            engine::MainThread::Post(this, [this, e] { OnPresence(e); });
        });
    dataToken_ = socket_->ReceivedPartyData.Add([this](const backend::PartyData& d) {
        engine::MainThread::Post(this, [this, d] { OnData(d); });
    });
    closeToken_ = socket_->ReceivedPartyClose.Add([this](const backend::PartyClose& c) {
        engine::MainThread::Post(this, [this, c] { OnClose(c); });
    });
    leaderToken_ = socket_->ReceivedPartyLeader.Add([this](const backend::PartyLeader& l) {
        engine::MainThread::Post(this, [this, l] { OnLeader(l); });
    });
}

// Does nothing when not subscribed, so Subscribe, ResetParty and OnDestroy can call it in any
// state. An event already posted to the main thread may still arrive afterwards, which is why the
// handlers compare party ids themselves.
void PartyManager::Unsubscribe() {
    if (!socket_) return;
    socket_->ReceivedParty.Remove(partyToken_);
    socket_->ReceivedPartyPresence.Remove(presenceToken_);
    socket_->ReceivedPartyData.Remove(dataToken_);
    socket_->ReceivedPartyClose.Remove(closeToken_);
    socket_->ReceivedPartyLeader.Remove(leaderToken_);
    socket_.reset();
}

// The empty check matters after a reset: lastParty is empty then, and a record without an id would
// otherwise match it. A record that arrives while StartParty still waits for its create does not
// match yet, so StartParty takes the leader from the reply instead.
void PartyManager::OnParty(const backend::Party& party) {
    if (party.partyId.empty() || party.partyId != lastParty) return;
    leader_ = party.leader;
}

// Replaces user and session together, so FromLeader judges the next data message by the new
// leader.
void PartyManager::OnLeader(const backend::PartyLeader& leader) {
    if (leader.partyId != lastParty) return;
    leader_ = leader.presence;
}

// The coroutine takes the event by value and so owns a copy that outlives this call.
void PartyManager::OnPresence(const backend::PartyPresenceEvent& event) {
    if (event.partyId != lastParty) {
        engine::log().warn("party: presence of another party {} ignored", event.partyId);
        return;
    }
    engine::Forget(DispatchPartyMemberJoined(event));
}

// This is also how the host's own CloseParty finishes after a successful request. A late close for
// a party already reset no longer matches lastParty and is ignored.
void PartyManager::OnClose(const backend::PartyClose& close) {
    if (close.partyId != lastParty) {
        engine::log().warn("party: close of another party {} ignored", close.partyId);
        return;
    }
    ResetParty();
}

// Until a leader is known nobody counts as one, so leader-only data that comes before the first
// party record is refused. The session is compared too: if the leader is user a on session s1,
// data from a on session s2 fails. When the server gave no session id for the leader, the user id
// alone decides.
bool PartyManager::FromLeader(const backend::PartyData& data) const {
    if (!data.presence || leader_.userId.empty()) return false;
    if (data.presence->userId != leader_.userId) return false;
    return leader_.sessionId.empty() || data.presence->sessionId == leader_.sessionId;
}

void PartyManager::OnData(const backend::PartyData& data) {
    const std::string sender = SenderOf(data);
    if (data.partyId != lastParty) {
        engine::log().warn("party: data op {} from {} of another party ignored", data.opCode,
                           sender);
        return;
    }
    // The number comes off the wire and may match no enumerator. The switch has no default, so an
    // op of 9, for example, falls out of it to the warning at the end.
    const auto op = static_cast<PartyOpCode>(data.opCode);
    switch (op) {
        case PartyOpCode::MemberList:
        case PartyOpCode::MatchId:
        case PartyOpCode::MembersLeft:
            if (partyOnewr) return;  // the host takes these from nobody
            if (!FromLeader(data)) {
                engine::log().warn("party: op {} from {}, not the leader, refused", data.opCode,
                                   sender);
                return;
            }
            if (op == PartyOpCode::MemberList) {
                engine::Forget(DispatchPartyMemberList(data.data));
            } else if (op == PartyOpCode::MatchId) {
                engine::Forget(DispatchPartyMatchMake(data.data));
            } else {
                DispatchPartyMemberListLeave(data.data);
            }
            return;
        // Accepted from any member, not just the leader. The sender's id goes along so that
        // DispatchChangeSkin can compare it with the id inside the record; a missing presence
        // becomes an empty id, which matches no usable record.
        case PartyOpCode::Skins:
            DispatchChangeSkin(data.data, data.presence ? data.presence->userId : "");
            return;
    }
    engine::log().warn("party: unknown op {} from {} dropped", data.opCode, sender);
}

// --- operations -------------------------------------------------------------------------------

void PartyManager::ResetParty() {
    // Local teardown: telling the party server is up to the callers, which send their leave or
    // close request before they come here.
    link_->VoiceLogout();
    link_->ShowPlayGame();
    inTheParty = false;
    partyOnewr = false;
    SetActive(voiceButton, false);
    SetActive(voiceButton2, false);
    partyMember.clear();
    // Emptying this also stops the Dispatch coroutines that are waiting for a lookup: they find
    // that their saved party id no longer matches and leave the slots alone.
    lastParty.clear();
    Unsubscribe();
    leader_ = {};
    // The slots are scene objects that the next party reuses, so they are freed and hidden while
    // the list itself stays.
    for (auto& ref : avatarParty) {
        if (auto* slot = ref.TryGet()) FreeSlot(*slot);
    }
    // A deliberate end: a later match rejoin must not walk back into this party.
    link_->StoreLastParty("");
}

// Smaller than ResetParty because Join logs in to voice and hides the play menu only after the
// server's ack, so a failed request has neither to undo.
void PartyManager::RestoreNoParty() {
    inTheParty = false;
    lastParty.clear();
    joinAfterDis = false;
    Unsubscribe();
    leader_ = {};
}

// Creates a party when there is none and then sends the invitation. Inviting a second friend finds
// inTheParty set and goes straight to the invitation, without another coin check or create
// request.
engine::Task<void> PartyManager::StartParty(std::string userId) {
    co_await link_->EnsureSession();
    link_->ChangeToFriendsMode();
    if (!inTheParty) {
        if (!CoinGatePasses()) co_return;
        auto socket = link_->Socket();
        if (!socket) {
            engine::log().error("party: no socket to create a party on");
            co_return;
        }
        backend::Party party;
        bool created = false;
        // Subscribed before the request so that an event raised right behind the reply finds a
        // handler; a failed create takes the subscription back below.
        Subscribe(socket);
        try {
            party = co_await socket->CreatePartyAsync(true, kMaxSize);
            created = true;
        } catch (const std::exception& e) {
            engine::log().error("party: create failed: {}", e.what());
        }
        if (!created) {
            Unsubscribe();
            co_return;
        }
        lastParty = party.partyId;
        leader_ = party.leader;
        // The creator puts the own id in first, so the member list sent to the others names the
        // host as well. Joining clients never add their own id.
        partyMember.push_back(link_->OwnUserId());
        partyOnewr = true;
        link_->VoiceLogin(link_->OwnUsername());
    }
    // Built only now because lastParty is set at this point on both paths, whether the party is
    // new or was already open.
    const std::string payload = InvitePayload(lastParty, userId);
    inTheParty = true;
    link_->StoreLastParty(lastParty);
    auto* client = link_->Client();
    auto session = link_->Session();
    if (!client || !session) co_return;
    // A failed invitation does not undo the party. It stays open, and the next StartParty only has
    // to invite.
    try {
        co_await client->RpcAsync(*session, kInviteRpc, payload);
    } catch (const std::exception& e) {
        engine::log().error("party: invitation failed: {}", e.what());
        co_return;
    }
    link_->HideLoading();
}

engine::Task<void> PartyManager::AcceptInvitations(std::string partyId) {
    link_->SpeakToVivox();
    co_await Join(std::move(partyId));
}

engine::Task<void> PartyManager::AcceptInvitationsAgain(std::string partyId) {
    link_->SpeakToVivox();
    // Set before joining; if the join request fails, RestoreNoParty clears it again.
    joinAfterDis = true;
    co_await Join(std::move(partyId));
}

// Works in a fixed order: coin check, leaving the old party, recording the new id, subscribing,
// the request, and menus and voice only once the server has agreed.
engine::Task<void> PartyManager::Join(std::string partyId) {
    if (!CoinGatePasses()) co_return;
    if (partyId == lastParty) co_return;  // already there (or both empty: nothing to join)
    auto socket = link_->Socket();
    if (!socket) {
        engine::log().error("party: no socket to join a party on");
        co_return;
    }
    if (inTheParty) {
        bool left = false;
        try {
            co_await socket->LeavePartyAsync(lastParty);
            left = true;
        } catch (const std::exception& e) {
            engine::log().error("party: leaving {} before the switch failed: {}", lastParty,
                                e.what());
        }
        // If the old party could not be left, the switch is called off and the old party's state
        // stays whole.
        if (!left) co_return;
        ResetParty();
    }
    // Must come after ResetParty, which empties lastParty, and before the request, so that the
    // events following the ack already match the new party.
    lastParty = partyId;
    co_await link_->EnsureSession();
    inTheParty = true;
    // Before the request: the party record naming the leader follows the join's ack at once.
    Subscribe(socket);
    bool joined = false;
    try {
        co_await socket->JoinPartyAsync(partyId);
        joined = true;
    } catch (const std::exception& e) {
        engine::log().error("party: join of {} failed: {}", partyId, e.what());
    }
    if (!joined) {
        RestoreNoParty();
        co_return;
    }
    link_->HidePlayGame();
    link_->VoiceLogin(link_->OwnUsername());
    // Stored only after the ack. On a switch, ResetParty has just stored an empty id, so without
    // this line a later rejoin would find no party.
    link_->StoreLastParty(lastParty);
    link_->ChangeToFriendsMode();
}

engine::Task<void> PartyManager::CloseParty() {
    if (!inTheParty) co_return;
    // Only the creator closes the party for everyone; another member who asks for a close just
    // leaves it.
    if (!partyOnewr) {
        co_await LeaveParty();
        co_return;
    }
    auto socket = link_->Socket();
    bool closed = false;
    try {
        // A missing socket leaves closed false and so ends in the local teardown, just as a failed
        // request does.
        if (socket) {
            co_await socket->ClosePartyAsync(lastParty);
            closed = true;
        }
    } catch (const std::exception& e) {
        engine::log().error("party: close failed: {}", e.what());
    }
    // On success the close event tears down; it will not come after a failure.
    if (!closed) ResetParty();
}

// Tears down only after the server has accepted the leave. On failure the party state is kept, so
// the call can be repeated, whereas CloseParty resets even when its request fails.
engine::Task<void> PartyManager::LeaveParty() {
    auto socket = link_->Socket();
    if (!socket) co_return;
    try {
        co_await socket->LeavePartyAsync(lastParty);
    } catch (const std::exception& e) {
        engine::log().error("party: leave failed: {}", e.what());
        co_return;
    }
    ResetParty();
}

// Sends the notice and nothing more: partyMember and the slots are not touched here.
engine::Task<void> PartyManager::KickPlayer(std::string userId) {
    auto* client = link_->Client();
    auto session = link_->Session();
    if (!client || !session) co_return;
    try {
        co_await client->RpcAsync(*session, kKickRpc, UserIdPayload(userId));
    } catch (const std::exception& e) {
        engine::log().error("party: kick notice failed: {}", e.what());
    }
}

void PartyManager::KickMe() {
    ResetParty();
}

// The record is taken by value because callers may not wait for the send, and the text has to live
// until it is done.
engine::Task<void> PartyManager::SendPartyMessage(PartyOpCode op, std::string record) {
    auto socket = link_->Socket();
    try {
        // Thrown so that a missing socket ends in the same log line as a failed send.
        if (!socket) throw std::runtime_error("no socket");
        co_await socket->SendPartyDataAsync(lastParty, static_cast<std::int64_t>(op), record);
    } catch (const std::exception& e) {
        engine::log().error("Error while sending match state: {}", e.what());
    }
}

engine::Task<void> PartyManager::SendChangeSkin() {
    const PartyLoadout look = link_->Loadout();
    // The own id is part of the record because receivers compare it with the sender and refuse a
    // mismatch.
    const MessagePartySkins record(link_->OwnUserId(), look.skin, look.suit, look.pet);
    co_await SendPartyMessage(PartyOpCode::Skins, MessagePartySkins::ToJson(record));
}

// Does not wait for the send, so the caller carries on before the message is out.
void PartyManager::SendMatchMakerData(const std::string& matchId) {
    const MessagePartyMatch record(matchId);
    engine::Forget(SendPartyMessage(PartyOpCode::MatchId, MessagePartyMatch::ToJson(record)));
}

engine::Task<void> PartyManager::DispatchPartyMatchMake(std::string data) {
    std::string matchId;
    try {
        // A record without the field becomes an empty id, so both cases end in the same drop below
        // instead of a join with no match to go to.
        matchId = MessagePartyMatch::Parse(data).matchId.value_or("");
    } catch (const std::exception& e) {
        engine::log().warn("party: unreadable match id dropped: {}", e.what());
        co_return;
    }
    if (matchId.empty()) {
        engine::log().warn("party: empty match id dropped");
        co_return;
    }
    try {
        co_await link_->JoinToFriendsMatch(matchId);
    } catch (const std::exception& e) {
        engine::log().error("party: friends match join failed: {}", e.what());
    }
}

// --- slots ------------------------------------------------------------------------------------

bool PartyManager::Knows(const std::string& userId) const {
    return std::find(partyMember.begin(), partyMember.end(), userId) != partyMember.end();
}

// Returns the first free slot in list order, or null when all are taken. It does not reserve the
// slot: the caller must set active before its next wait, or an overlapping coroutine could be
// given the same one.
AvatarParty* PartyManager::FreeSlot() {
    for (auto& ref : avatarParty) {
        auto* slot = ref.TryGet();
        if (slot && !slot->active) return slot;
    }
    return nullptr;
}

void PartyManager::FreeSlot(AvatarParty& slot) {
    slot.active = false;
    slot.gameObject()->SetActive(false);
}

// Handles the joins first, then sends the member list once, then handles the leaves. Every wait in
// the join part can let a reset or another party in, hence the saved party id.
engine::Task<void> PartyManager::DispatchPartyMemberJoined(backend::PartyPresenceEvent event) {
    const std::string own = link_->OwnUserId();
    const std::string party = lastParty;
    for (const auto& join : event.joins) {
        // Set for any join, even one skipped below, so a list goes out after it. Each client that
        // sees the join sends one, but receivers take it only from the leader.
        dataSend = true;
        if (join.userId.empty() || join.userId == own || Knows(join.userId)) continue;
        AvatarParty* slot = FreeSlot();
        // With no slot free, the user is not added to partyMember either, so the list and the
        // slots stay in step.
        if (!slot) continue;
        // Reserved before the lookup: a member list handled meanwhile finds both taken.
        slot->active = true;
        partyMember.push_back(join.userId);
        slot->party = this;
        slot->gameObject()->SetActive(true);
        // The raw pointer must not be used after the wait, since the slot may be destroyed
        // meanwhile; the reference then yields null.
        engine::Ref<AvatarParty> reserved(slot);
        auto* client = link_->Client();
        auto session = link_->Session();
        std::optional<backend::User> user;
        try {
            if (client && session) {
                const std::vector<std::string> noIds, names{join.username};
                auto users = co_await client->GetUsersAsync(*session, noIds, names);
                if (!users.users.empty()) user = users.users.front();
            }
        } catch (const std::exception& e) {
            engine::log().error("party: lookup of {} failed: {}", join.username, e.what());
        }
        // If the party changed during the lookup, the reset has already freed this slot and the
        // next party may hold it, so the late result must not be written.
        if (!user || lastParty != party) continue;
        if (auto* s = reserved.TryGet()) {
            engine::Forget(s->SetAvatarAndNameHost(user->displayName, user->avatarUrl,
                                                   join.username, join, join.userId));
            link_->VoiceSlotFilled(*s);
        }
    }
    if (dataSend && lastParty == party) {
        link_->ChangeToFriendsMode();
        // Built after the whole loop, so one message covers every join in the event: host a with b
        // and c joining together sends a, b, c once.
        const MessagePartyUsers record(partyMember);
        co_await SendPartyMessage(PartyOpCode::MemberList, MessagePartyUsers::ToJson(record));
        dataSend = false;
    }
    if (lastParty != party) co_return;
    for (const auto& leave : event.leaves) {
        // The server has taken this client out, so the whole party goes and the remaining leaves
        // no longer matter.
        if (leave.userId == own) {
            ResetParty();
            co_return;
        }
        std::erase(partyMember, leave.userId);
        for (auto& ref : avatarParty) {
            auto* slot = ref.TryGet();
            // Matched by username here, while the leader's leave list is matched by user id.
            if (slot && slot->username == leave.username) FreeSlot(*slot);
        }
        // Only the creator has the own id in the list. For a client that joined, the list runs
        // empty when the last of the others has gone.
        if (partyMember.empty()) {
            auto socket = link_->Socket();
            bool closed = false;
            try {
                if (socket) {
                    co_await socket->ClosePartyAsync(lastParty);
                    closed = true;
                }
            } catch (const std::exception& e) {
                engine::log().error("party: close of the emptied party failed: {}", e.what());
            }
            if (closed) ResetParty();
            co_return;
        }
    }
}

// Only adds members. An id absent from the list is not removed here; removals come from leave
// events and the leader's leave list.
engine::Task<void> PartyManager::DispatchPartyMemberList(std::string data) {
    std::vector<std::string> ids;
    try {
        ids = MessagePartyUsers::Parse(data).users.value_or(std::vector<std::string>{});
    } catch (const std::exception& e) {
        engine::log().warn("party: unreadable member list dropped: {}", e.what());
        co_return;
    }
    // The list is judged whole, before any slot is taken: six ids pass, while seven ids, or a
    // single empty one, drop it entirely.
    if (ids.size() > static_cast<std::size_t>(kMaxSize) ||
        std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); })) {
        engine::log().warn("party: member list of {} ids (or an empty one) dropped", ids.size());
        co_return;
    }
    const std::string own = link_->OwnUserId();
    const std::string party = lastParty;
    for (const auto& id : ids) {
        // On client c that already knows b, the list a, b, c therefore fills a slot for a alone.
        if (id == own || Knows(id)) continue;
        AvatarParty* slot = FreeSlot();
        if (!slot) continue;
        slot->active = true;
        // From here on Knows finds the id, so a join event for the same user handled during the
        // lookup takes no second slot.
        partyMember.push_back(id);
        slot->party = this;
        slot->gameObject()->SetActive(true);
        engine::Ref<AvatarParty> reserved(slot);
        auto* client = link_->Client();
        auto session = link_->Session();
        std::optional<backend::User> user;
        try {
            if (client && session) {
                // The list carries ids without names, so this lookup goes by id, unlike the one
                // for a join event.
                const std::vector<std::string> ids1{id};
                auto users = co_await client->GetUsersAsync(*session, ids1);
                if (!users.users.empty()) user = users.users.front();
            }
        } catch (const std::exception& e) {
            engine::log().error("party: lookup of {} failed: {}", id, e.what());
        }
        if (!user || lastParty != party) continue;
        if (auto* s = reserved.TryGet()) {
            engine::Forget(
                s->SetAvatarAndName(user->displayName, user->avatarUrl, user->username, user->id));
            link_->VoiceSlotFilled(*s);
        }
    }
}

// Uses the same record as the member list. Unknown ids change nothing, so a leave already handled
// through a presence event does no harm when it is repeated here.
void PartyManager::DispatchPartyMemberListLeave(const std::string& data) {
    std::vector<std::string> ids;
    try {
        ids = MessagePartyUsers::Parse(data).users.value_or(std::vector<std::string>{});
    } catch (const std::exception& e) {
        engine::log().warn("party: unreadable leave list dropped: {}", e.what());
        return;
    }
    for (const auto& id : ids) {
        std::erase(partyMember, id);
        for (auto& ref : avatarParty) {
            auto* slot = ref.TryGet();
            if (slot && slot->userId == id) FreeSlot(*slot);
        }
    }
}

void PartyManager::DispatchChangeSkin(const std::string& data, const std::string& senderId) {
    MessagePartySkins record;
    try {
        record = MessagePartySkins::Parse(data);
    } catch (const std::exception& e) {
        engine::log().warn("party: unreadable loadout from {} dropped: {}", senderId, e.what());
        return;
    }
    const std::string userId = record.userId.value_or("");
    if (userId.empty() || userId == link_->OwnUserId()) return;
    // A member may change only their own look: a record naming b that was sent by c is refused.
    if (userId != senderId) {
        engine::log().warn("party: loadout for {} sent by {} refused", userId, senderId);
        return;
    }
    for (auto& ref : avatarParty) {
        auto* slot = ref.TryGet();
        if (slot && slot->userId == userId) {
            // The order here is pet, skin, suit, while the record is built from skin, suit, pet,
            // so take care when editing either call. Fields missing from the record are passed as
            // empty strings.
            engine::Forget(slot->ChangeAvatarSkin(record.pet.value_or(""), record.skin.value_or(""),
                                                  record.suit.value_or("")));
            return;
        }
    }
}

}  // namespace forest
