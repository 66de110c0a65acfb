// The party invitation pop-up against the stand-in server: the inviter's picture, name and title,
// accept and cancel, a second invitation replacing the first, and an overtaken lookup.
#include "social/InvationObj.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/AnimationClip.h"
#include "social/PartyWorld.h"

namespace forest::social {
namespace {

std::string Address(const engine::Ref<engine::Image>& image) {
    auto sprite = image ? image->sprite() : nullptr;
    return sprite ? sprite->address : "";
}

struct InvitationWorld : PartyWorld {
    Player a = MakePlayer("arash", "Arash", "");
    Player b = MakePlayer("bahar", "Bahar");
    Player c = MakePlayer("cyrus", "Cyrus", "BoyBlue");
    InvationObj* popup = nullptr;

    InvitationWorld() {
        MakeFriends(a, b);
        MakeFriends(c, b);
        auto* go = engine::GameObject::Create("invitation");
        popup = go->AddComponent<InvationObj>();
        popup->party = b.party;
        popup->playerName = Child(*go, "Name")->AddComponent<engine::RtlText>();
        popup->gameName = Child(*go, "Title")->AddComponent<engine::RtlText>();
        popup->avatar = Child(*go, "Avatar")->AddComponent<engine::Image>();
        popup->anim = go->AddComponent<engine::Animation>();
        for (const char* clip : {InvationObj::kShowClip, InvationObj::kHideClip}) {
            auto made = std::make_shared<engine::AnimationClip>();
            made->name = clip;
            popup->anim->AddClip(made);
        }
        h.RunFrames(1);
    }
    // `host` creates a party with B invited; returns the invitation B got.
    backend::Notification Invite(Player& host) {
        const auto before = b.Invitations().size();
        Await(host.party->StartParty(b.id));
        EXPECT_TRUE(Until([&] { return b.Invitations().size() > before; }));
        return b.Invitations().back();
    }
    const std::vector<std::string>& Clips() const { return popup->anim->playLog(); }
};

TEST(PartyInvitation, ShowsTheInviterAcceptJoinsCancelSendsNothing) {
    InvitationWorld w;
    const auto note = w.Invite(w.a);
    w.Await(w.popup->SetInvitations(note));
    w.Settle();
    EXPECT_EQ(w.popup->userId, w.a.id);
    EXPECT_EQ(w.popup->partyId, w.a.party->lastParty);
    EXPECT_EQ(w.popup->playerName->text(), ShownPlayerName("Arash"));
    EXPECT_EQ(w.popup->gameName->text(), "در خواست بازی دوستانه");
    EXPECT_EQ(Address(w.popup->avatar), "BoyJean");  // empty avatar
    EXPECT_EQ(w.Clips(), std::vector<std::string>{"friendAnimation"});

    // Cancel: the pop-up goes, the party id stays, nobody is told or joined.
    w.popup->CancelInvitations();
    w.Settle();
    EXPECT_EQ(w.Clips().back(), "cancelFriendAnimation");
    EXPECT_EQ(w.popup->partyId, w.a.party->lastParty);
    EXPECT_FALSE(w.b.party->inTheParty);
    EXPECT_EQ(w.a.party->partyMember.size(), 1u);

    // Accept of the same invitation joins A's party.
    w.popup->AcceptInvitations();
    ASSERT_TRUE(w.Until([&] { return w.a.party->partyMember.size() == 2; }));
    EXPECT_EQ(w.b.party->lastParty, w.a.party->lastParty);
}

TEST(PartyInvitation, TheLatestInvitationDecidesWhatShowsAndWhatIsJoined) {
    InvitationWorld w;
    const auto first = w.Invite(w.a);
    const auto second = w.Invite(w.c);
    // The first lookup is slow; the second's reply comes first.
    w.server.SetReplyDelay(std::chrono::milliseconds(300));
    auto slow = w.popup->SetInvitations(first);
    ASSERT_TRUE(w.Until([&] { return w.server.RequestCount("/v2/user") >= 1; }));
    w.server.SetReplyDelay(std::chrono::milliseconds(0));
    auto fast = w.popup->SetInvitations(second);
    ASSERT_TRUE(w.Until([&] { return slow.IsCompleted() && fast.IsCompleted(); }));
    w.Settle();
    EXPECT_EQ(w.popup->playerName->text(), ShownPlayerName("Cyrus"));
    EXPECT_EQ(Address(w.popup->avatar), "BoyBlue");
    EXPECT_EQ(w.popup->partyId, w.c.party->lastParty);
    w.popup->AcceptInvitations();
    ASSERT_TRUE(w.Until([&] { return w.c.party->partyMember.size() == 2; }));
    EXPECT_EQ(w.b.party->lastParty, w.c.party->lastParty);
    EXPECT_EQ(w.a.party->partyMember.size(), 1u);
}

}  // namespace
}  // namespace forest::social
