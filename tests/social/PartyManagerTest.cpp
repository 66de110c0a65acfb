// Friends parties over loopback with three or four players: forming a party by invitations, the
// member lists and slots each client ends with, loadouts, kick and close; party data from members
// who are not the leader; the core's edge cases and failed joins.
#include "social/PartyManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "match/MessagePartyMatch.h"
#include "match/MessagePartySkins.h"
#include "match/MessagePartyUsers.h"
#include "social/PartyWorld.h"
#include "testkit/server/LoadHandlers.h"

namespace forest::social {
namespace {

using Ids = std::vector<std::string>;

std::string Address(const engine::Ref<engine::Image>& image) {
    auto sprite = image ? image->sprite() : nullptr;
    return sprite ? sprite->address : "";
}
std::string Address(const engine::Ref<engine::SpriteRenderer>& layer) {
    auto sprite = layer ? layer->sprite() : nullptr;
    return sprite ? sprite->address : "";
}
bool Visible(const engine::Ref<engine::SpriteRenderer>& layer) {
    return layer && layer->gameObject()->activeSelf();
}

struct PartyOfThree : PartyWorld {
    testkit::LoadHandlers load{server};
    // Constructed after the load's handlers: its checked "kickYou" is the one that answers.
    testkit::PartyHandlers kicks{server};
    LogLines log;
    Player a = MakePlayer("arash", "Arash", "BoyBlue");
    Player b = MakePlayer("bahar", "Bahar");
    Player c = MakePlayer("cyrus", "Cyrus", "");

    PartyOfThree() {
        MakeFriends(a, b);
        MakeFriends(a, c);
    }

    // A invites B and C; both accept; every client has its slots filled.
    void Form() {
        Await(a.party->StartParty(b.id));
        Accept(b);
        ASSERT_TRUE(Until([&] { return a.Shown() == Ids{"bahar"} && b.Shown() == Ids{"arash"}; }));
        Await(a.party->StartParty(c.id));
        Accept(c);
        ASSERT_TRUE(Until([&] {
            return a.Shown() == Ids{"bahar", "cyrus"} && b.Shown() == Ids{"arash", "cyrus"} &&
                   c.Shown() == Ids{"arash", "bahar"};
        }));
        Settle();
    }

    // Sends from `from`, then a loadout from A that C shows: C has handled what came before.
    void SendThenSync(Player& from, PartyOpCode op, const std::string& record) {
        Await(from.party->SendPartyMessage(op, record));
        static int round = 0;
        const std::string pet = (++round % 2) ? "Cat" : "Owl";
        a.link->look = {"", "", pet};
        Await(a.party->SendChangeSkin());
        ASSERT_TRUE(Until([&] { return Address(c.SlotOf(a.id)->rendererPet) == "pets/" + pet; }));
    }
};

TEST(PartyManager, ThreeFriendsFormSwapLoadoutsKickAndClose) {
    PartyOfThree w;
    w.server.WriteStorageObject(w.b.id, "PetInv", "PetUsed", R"({"itemid":"Cat"})");
    w.server.WriteStorageObject(w.b.id, "SkinInv", "SkinUsed", R"({"itemid":"Crown"})");
    w.Form();
    const std::string party = w.a.party->lastParty;

    // The host's list starts with itself; a member's holds the others it gave a slot.
    EXPECT_TRUE(w.a.party->partyOnewr);
    EXPECT_EQ(w.a.party->partyMember, (Ids{w.a.id, w.b.id, w.c.id}));
    EXPECT_FALSE(w.b.party->partyOnewr);
    EXPECT_EQ(w.b.party->partyMember, (Ids{w.a.id, w.c.id}));
    EXPECT_EQ(w.c.party->partyMember, (Ids{w.a.id, w.b.id}));
    for (Player* p : {&w.a, &w.b, &w.c}) {
        EXPECT_EQ(p->party->lastParty, party) << p->username;
        EXPECT_EQ(p->link->stored, party) << p->username;
        EXPECT_EQ(p->party->LeaderUserId(), w.a.id) << p->username;
        EXPECT_EQ(p->link->Count("voiceLogin:" + p->username), 1) << p->username;
    }
    EXPECT_TRUE(w.b.link->Called("hidePlay"));
    EXPECT_FALSE(w.a.link->Called("hidePlay"));
    EXPECT_TRUE(w.b.link->Called("microphone"));

    // Slots: presence joins show the kick button, member lists do not; names, characters.
    AvatarParty* bOnA = w.a.SlotOf(w.b.id);
    ASSERT_NE(bOnA, nullptr);
    EXPECT_TRUE(bOnA->kick->activeSelf());
    EXPECT_EQ(bOnA->playerName->text(), ShownPlayerName("Bahar"));
    EXPECT_EQ(Address(bOnA->rendererSuit), "GirlRed");
    EXPECT_FALSE(w.c.SlotOf(w.a.id)->kick->activeSelf());
    EXPECT_EQ(Address(w.b.SlotOf(w.c.id)->rendererSuit), "BoyJean");  // empty avatar
    EXPECT_EQ(Address(w.c.SlotOf(w.a.id)->rendererSuit), "BoyBlue");

    // B's loadout from "GetSkin": pet at full opacity, the crown on the hat layer only.
    EXPECT_EQ(Address(bOnA->rendererPet), "pets/Cat");
    EXPECT_FLOAT_EQ(bOnA->canvasPet->alpha, 1.0f);
    EXPECT_TRUE(Visible(bOnA->hat));
    EXPECT_EQ(Address(bOnA->hat), "skins/Crown");
    EXPECT_FALSE(Visible(bOnA->glasses));

    // B changes pet, suit and accessory: A and C show it.
    w.b.link->look = {"Shades", "BoyBlue", "Owl"};
    w.Await(w.b.party->SendChangeSkin());
    for (Player* p : {&w.a, &w.c}) {
        ASSERT_TRUE(w.Until([&] { return Address(p->SlotOf(w.b.id)->rendererPet) == "pets/Owl"; }));
        AvatarParty* slot = p->SlotOf(w.b.id);
        w.Settle();
        EXPECT_EQ(Address(slot->rendererSuit), "BoyBlue") << p->username;
        EXPECT_TRUE(Visible(slot->glasses)) << p->username;
        EXPECT_FALSE(Visible(slot->hat)) << p->username;
    }

    // A kicks C: C tears down and gets the notice; A and B drop C's slot.
    w.Await(w.a.SlotOf(w.c.id)->KickUser());
    ASSERT_TRUE(w.Until([&] {
        return !w.c.party->inTheParty && w.a.Shown() == Ids{"bahar"} && w.b.Shown() == Ids{"arash"};
    }));
    EXPECT_EQ(w.a.party->partyMember, (Ids{w.a.id, w.b.id}));
    EXPECT_EQ(w.b.party->partyMember, (Ids{w.a.id}));
    EXPECT_TRUE(w.c.party->lastParty.empty());
    EXPECT_TRUE(w.c.link->stored.empty());
    EXPECT_TRUE(w.c.Shown().empty());
    ASSERT_TRUE(w.Until([&] {
        for (const auto& n : w.c.Notes())
            if (n.code == 11 && n.senderId == w.a.id) return true;
        return false;
    }));

    // A closes: nothing changes on A before the close event; then all reset.
    w.Await(w.a.party->CloseParty());
    ASSERT_TRUE(w.Until([&] { return !w.a.party->inTheParty && !w.b.party->inTheParty; }));
    for (Player* p : {&w.a, &w.b}) {
        EXPECT_TRUE(p->party->partyMember.empty()) << p->username;
        EXPECT_TRUE(p->party->lastParty.empty()) << p->username;
        EXPECT_TRUE(p->link->stored.empty()) << p->username;
        EXPECT_TRUE(p->Shown().empty()) << p->username;
        EXPECT_TRUE(p->link->Called("voiceLogout")) << p->username;
        EXPECT_TRUE(p->link->Called("showPlay")) << p->username;
    }
    EXPECT_FALSE(w.a.party->partyOnewr);
}

TEST(PartyManager, OnlyTheLeaderSteersMembersAndEachMemberItsOwnLoadout) {
    PartyOfThree w;
    const std::string d = w.MakePlayer("dara", "Dara").id;
    w.Form();
    const std::string match = w.server.CreateAuthoritativeMatch("friends");
    using Users = MessagePartyUsers;

    // B, a member, forges each op: C changes nothing and logs the refusals.
    w.SendThenSync(w.b, PartyOpCode::MatchId, MessagePartyMatch::ToJson(MessagePartyMatch(match)));
    w.SendThenSync(w.b, PartyOpCode::MemberList, Users::ToJson(Users(Ids{d})));
    w.SendThenSync(w.b, PartyOpCode::MembersLeft, Users::ToJson(Users(Ids{w.a.id})));
    w.SendThenSync(w.b, PartyOpCode::Skins,
                   MessagePartySkins::ToJson(MessagePartySkins(w.c.id, "Fox", "", "Cat")));
    EXPECT_FALSE(w.c.link->Called("joinMatch:" + match));
    EXPECT_EQ(w.c.party->partyMember, (Ids{w.a.id, w.b.id}));
    EXPECT_EQ(w.c.Shown(), (Ids{"arash", "bahar"}));
    EXPECT_FALSE(Visible(w.a.SlotOf(w.c.id)->mask));  // A ignored B's loadout "for" C
    EXPECT_TRUE(w.log.Has("op 2 from " + w.b.id + ", not the leader, refused"));
    EXPECT_TRUE(w.log.Has("loadout for " + w.c.id + " sent by " + w.b.id + " refused"));

    // The same from A count.
    w.SendThenSync(w.a, PartyOpCode::MembersLeft, Users::ToJson(Users(Ids{w.b.id})));
    EXPECT_EQ(w.c.party->partyMember, (Ids{w.a.id}));
    EXPECT_EQ(w.c.Shown(), (Ids{"arash"}));
    w.SendThenSync(w.a, PartyOpCode::MemberList, Users::ToJson(Users(Ids{w.a.id, d})));
    ASSERT_TRUE(w.Until([&] { return w.c.Shown() == Ids{"arash", "dara"}; }));
    w.SendThenSync(w.a, PartyOpCode::MatchId, MessagePartyMatch::ToJson(MessagePartyMatch(match)));
    EXPECT_TRUE(w.c.link->Called("joinMatch:" + match));
    // The host takes ops 1 to 3 from nobody.
    EXPECT_FALSE(w.a.link->Called("joinMatch:" + match));
}

TEST(PartyManager, OnlyThePartysLeaderMayKickAndOnlyItsMembers) {
    PartyOfThree w;
    const std::string d = w.MakePlayer("dara", "Dara").id;
    w.Form();
    const auto kick = [&](const std::string& caller, const std::string& target) {
        return w.kicks.Kick(caller, nlohmann::json{{"userId", target}}.dump()).code;
    };
    const auto kicksOf = [&](const Player& p) {
        int n = 0;
        for (const auto& note : p.Notes()) n += note.code == 11;
        return n;
    };
    struct Case {
        const char* name;
        std::string caller, target;
        int code;
    } refused[] = {
        {"a member forging the leader's kick", w.b.id, w.c.id, 3},
        {"a member kicking the leader", w.b.id, w.a.id, 3},
        {"a player outside the party", d, w.c.id, 3},
        {"the leader kicking a stranger", w.a.id, d, 3},
        {"the leader kicking itself", w.a.id, w.a.id, 3},
        {"an unknown user", w.a.id, "nobody", 3},
    };
    for (const auto& k : refused) EXPECT_EQ(kick(k.caller, k.target), k.code) << k.name;
    for (const std::string& bad : {std::string("{"), std::string("{}"), std::string("[]")})
        EXPECT_EQ(w.kicks.Kick(w.a.id, bad).code, 3) << bad;
    w.Settle();
    EXPECT_EQ(kicksOf(w.a) + kicksOf(w.c) + kicksOf(w.b), 0);
    EXPECT_TRUE(w.c.party->inTheParty);

    // The leader's kick through the slot removes C first; the notice still follows.
    w.Await(w.a.SlotOf(w.c.id)->KickUser());
    ASSERT_TRUE(w.Until([&] { return kicksOf(w.c) == 1 && !w.c.party->inTheParty; }));
    EXPECT_EQ(kick(w.a.id, w.b.id), 0);
    ASSERT_TRUE(w.Until([&] { return kicksOf(w.b) == 1; }));

    // A closed party leads nobody any more.
    w.Await(w.a.party->CloseParty());
    ASSERT_TRUE(w.Until([&] { return !w.a.party->inTheParty; }));
    EXPECT_EQ(kick(w.a.id, w.b.id), 3);
}

TEST(PartyManager, BadPartyDataIsLoggedAndDropped) {
    PartyOfThree w;
    w.Form();
    using Users = MessagePartyUsers;
    const Ids seven{"u1", "u2", "u3", "u4", "u5", "u6", "u7"};
    struct Case {
        const char* name;
        std::int64_t op;
        std::string record;
        const char* logged;
    } cases[] = {
        {"unparsable", 1, "{users:", "unreadable member list"},
        {"over six", 1, Users::ToJson(Users(seven)), "member list of 7 ids"},
        {"empty id", 1, Users::ToJson(Users(Ids{""})), "member list of 1 ids"},
        {"unknown op", 9, "{}", "unknown op 9 from"},
        {"bad match id", 2, "[]", "unreadable match id"},
    };
    for (const auto& k : cases) {
        w.SendThenSync(w.a, static_cast<PartyOpCode>(k.op), k.record);
        EXPECT_TRUE(w.log.Has(k.logged)) << k.name;
        EXPECT_EQ(w.c.party->partyMember, (Ids{w.a.id, w.b.id})) << k.name;
        EXPECT_TRUE(w.c.party->inTheParty) << k.name;
    }
}

struct Pair : PartyWorld {
    LogLines log;
    Player a = MakePlayer("arash", "Arash");
    Player b = MakePlayer("bahar", "Bahar");
    Pair() { MakeFriends(a, b); }
    void Form() {
        Await(a.party->StartParty(b.id));
        Accept(b);
        ASSERT_TRUE(Until([&] { return a.Shown() == Ids{"bahar"} && b.Shown() == Ids{"arash"}; }));
        Settle();
    }
};

TEST(PartyManager, CoinGateAndInvitationsWhileInAParty) {
    Pair w;
    // Short of the friends fee: the panel, no party, yet the picker is on the friends table.
    w.a.link->coins = 99;
    w.Await(w.a.party->StartParty(w.b.id));
    EXPECT_TRUE(w.a.link->Called("noCurrency"));
    EXPECT_TRUE(w.a.link->Called("friendsMode"));
    EXPECT_FALSE(w.a.party->inTheParty);
    EXPECT_TRUE(w.b.Invitations().empty());

    // In a party the invitation carries its id and the gate is not applied.
    w.a.link->coins = 1000;
    w.Form();
    const std::string party = w.a.party->lastParty;
    const Player c = w.MakePlayer("cyrus", "Cyrus");
    w.MakeFriends(w.a, c);
    w.a.link->coins = 0;
    w.Await(w.a.party->StartParty(c.id));
    ASSERT_TRUE(w.Until([&] { return !c.Invitations().empty(); }));
    EXPECT_EQ(nlohmann::json::parse(c.Invitations().back().content)["party"], party);
    EXPECT_EQ(w.a.party->lastParty, party);
    EXPECT_EQ(w.a.link->Count("noCurrency"), 1);

    // Accepting the party B is in changes nothing but asks for the microphone (and the gate).
    const auto callsBefore = w.b.link->calls.size();
    w.b.link->coins = 0;
    w.Await(w.b.party->AcceptInvitations(party));
    EXPECT_EQ(w.b.link->calls.size(), callsBefore + 2);  // microphone, noCurrency
    w.b.link->coins = 1000;
    w.Await(w.b.party->AcceptInvitations(party));
    EXPECT_EQ(w.b.party->partyMember, (Ids{w.a.id}));

    // An invitation of someone who is not a friend is refused by the server; the party stays.
    const Player stranger = w.MakePlayer("dara", "Dara");
    w.Await(w.a.party->StartParty(stranger.id));
    EXPECT_TRUE(w.log.Has("invitation failed"));
    EXPECT_TRUE(w.a.party->inTheParty);
}

TEST(PartyManager, FailedJoinsLeaveNoPartyBehindAndARetryWorks) {
    Pair w;
    struct Case {
        const char* name;
        bool again;
    } cases[] = {{"join", false}, {"rejoin", true}};
    for (const auto& k : cases) {
        const std::string gone = "00000000-0000-0000-0000-000000000000.nk1";
        w.Await(k.again ? w.b.party->AcceptInvitationsAgain(gone)
                        : w.b.party->AcceptInvitations(gone));
        EXPECT_FALSE(w.b.party->inTheParty) << k.name;
        EXPECT_TRUE(w.b.party->lastParty.empty()) << k.name;
        EXPECT_FALSE(w.b.party->joinAfterDis) << k.name;
        EXPECT_FALSE(w.b.link->Called("voiceLogin:bahar")) << k.name;
        EXPECT_TRUE(w.log.Has("join of " + gone + " failed")) << k.name;
    }
    // The same client then joins a live party.
    w.Form();
    EXPECT_TRUE(w.b.party->inTheParty);
}

TEST(PartyManager, SwitchingPartiesLeavesTheOldOneAndALoneMemberCloses) {
    Pair w;
    w.Form();
    const std::string first = w.a.party->lastParty;
    Player c = w.MakePlayer("cyrus", "Cyrus");
    w.MakeFriends(c, w.a);
    // C hosts another party and invites A: A, the former host, leaves its own (no close).
    w.Await(c.party->StartParty(w.a.id));
    w.Accept(w.a);
    ASSERT_TRUE(w.Until([&] { return c.Shown() == Ids{"arash"} && w.a.Shown() == Ids{"cyrus"}; }));
    EXPECT_NE(w.a.party->lastParty, first);
    EXPECT_FALSE(w.a.party->partyOnewr);
    EXPECT_EQ(w.a.link->stored, w.a.party->lastParty);
    // B, left alone as a member of the old party, closes it and tears down. The server made B
    // its leader; B still cannot press Play.
    ASSERT_TRUE(w.Until([&] { return !w.b.party->inTheParty; }));
    EXPECT_TRUE(w.b.link->stored.empty());
    EXPECT_TRUE(w.b.Shown().empty());
}

TEST(PartyManager, AFullLobbyStillBroadcastsItsList) {
    PartyWorld w;
    Player a = w.MakePlayer("arash", "Arash", "GirlRed", 1);
    Player b = w.MakePlayer("bahar", "Bahar");
    Player c = w.MakePlayer("cyrus", "Cyrus");
    w.MakeFriends(a, b);
    w.MakeFriends(a, c);
    w.Await(a.party->StartParty(b.id));
    w.Accept(b);
    w.Await(a.party->StartParty(c.id));
    w.Accept(c);
    // A's one slot holds B; C gets no slot and no entry, and A's list reaches C all the same.
    ASSERT_TRUE(w.Until([&] { return c.Shown() == Ids{"arash", "bahar"}; }));
    EXPECT_EQ(a.Shown(), Ids{"bahar"});
    EXPECT_EQ(a.party->partyMember, (Ids{a.id, b.id}));
}

}  // namespace
}  // namespace forest::social
