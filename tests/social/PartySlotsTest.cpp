// One member slot of the party lobby against the stand-in server: the character picture, the
// loadout read by "GetSkin" and announced changes on the four accessory layers, the kick button
// of the two fills and a kick the server refuses.
#include "social/AvatarParty.h"

#include <gtest/gtest.h>

#include "social/PartyWorld.h"
#include "testkit/server/LoadHandlers.h"

namespace forest::social {
namespace {

std::string Address(const engine::Ref<engine::Image>& image) {
    auto sprite = image ? image->sprite() : nullptr;
    return sprite ? sprite->address : "";
}

// The visible accessory layer ("" for none) and its picture.
std::string Layer(const AvatarParty& s) {
    std::string shown;
    for (auto [name, layer] : {std::pair{"glasses", s.glasses}, std::pair{"mask", s.mask},
                               std::pair{"hat", s.hat}, std::pair{"mustache", s.mustache}}) {
        if (!layer->gameObject()->activeSelf()) continue;
        auto sprite = layer->sprite();
        shown +=
            std::string(shown.empty() ? "" : "+") + name + ":" + (sprite ? sprite->address : "");
    }
    return shown;
}

struct SlotWorld : PartyWorld {
    Player me = MakePlayer("arash", "Arash");
    Player other = MakePlayer("bahar", "Bahar");
    AvatarParty* slot = me.slots[0];
    SlotWorld() { slot->party = me.party; }

    void Skin(const std::string& reply) {
        server.RegisterRpc("GetSkin", [reply](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(reply);
        });
    }
    void Fill(const std::string& avatar = "GirlRed") {
        Await(slot->SetAvatarAndName("Bahar", avatar, other.username, other.id));
        Settle();
    }
};

TEST(PartySlots, CharacterPictureByAvatar) {
    SlotWorld w;
    for (const char* avatar : {"", "x"}) {
        w.Fill("GirlRed");
        w.Fill(avatar);
        EXPECT_EQ(Address(w.slot->rendererSuit), "BoyJean") << "avatar '" << avatar << "'";
    }
    w.Fill("BoyBlue");
    EXPECT_EQ(Address(w.slot->rendererSuit), "BoyBlue");
    EXPECT_EQ(w.slot->username, "bahar");
    EXPECT_TRUE(w.slot->active);
}

TEST(PartySlots, LoadoutFromTheServer) {
    struct Case {
        const char* name;
        std::string reply;
        std::string pet;  // picture after the fill; the slot showed "pets/Cat" before
        float alpha;
        std::string layer;
    } cases[] = {
        {"no skin", R"({})", "pets/Cat", 1.0f, ""},
        {"empty skin", R"({"skin":{}})", "pets/Cat", 1.0f, ""},
        {"pet only", R"({"skin":{"Pet":"Owl","Skin":""}})", "pets/Owl", 1.0f, ""},
        {"no pet", R"({"skin":{"Pet":"","Skin":"Crown"}})", "pets/Cat", 0.4f, "hat:skins/Crown"},
        {"unknown pet", R"({"skin":{"Pet":"Yak","Skin":"Crown"}})", "pets/Cat", 0.4f, ""},
        {"unknown accessory", R"({"skin":{"Pet":"Owl","Skin":"Cape"}})", "pets/Owl", 1.0f, ""},
        {"glasses", R"({"skin":{"Skin":"Shades"}})", "pets/Cat", 0.4f, "glasses:skins/Shades"},
        {"mask", R"({"skin":{"Skin":"Fox"}})", "pets/Cat", 0.4f, "mask:skins/Fox"},
        {"mustache", R"({"skin":{"Skin":"Curl"}})", "pets/Cat", 0.4f, "mustache:skins/Curl"},
        {"category outside 0-3", R"({"skin":{"Skin":"Odd"}})", "pets/Cat", 0.4f, ""},
    };
    for (const auto& k : cases) {
        SlotWorld w;
        w.Skin(R"({"skin":{"Pet":"Cat","Skin":"Shades"}})");
        w.Fill();
        ASSERT_EQ(Address(w.slot->rendererPet), "pets/Cat");
        w.Skin(k.reply);
        w.Fill();
        EXPECT_EQ(Address(w.slot->rendererPet), k.pet) << k.name;
        EXPECT_FLOAT_EQ(w.slot->canvasPet->alpha, k.alpha) << k.name;
        EXPECT_EQ(Layer(*w.slot), k.layer) << k.name;
    }
}

TEST(PartySlots, ALoadoutTheServerCannotReadLeavesNameAndCharacter) {
    SlotWorld w;
    w.server.RegisterRpc("GetSkin", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Error(5, "unknown user");
    });
    w.Fill("BoyBlue");
    EXPECT_EQ(Address(w.slot->rendererSuit), "BoyBlue");
    EXPECT_EQ(w.slot->playerName->text(), ShownPlayerName("Bahar"));
    EXPECT_EQ(Layer(*w.slot), "");
}

TEST(PartySlots, AnnouncedLoadoutChanges) {
    SlotWorld w;
    w.Fill("GirlRed");
    // Two accessories of different layers: the second hides the first.
    w.Await(w.slot->ChangeAvatarSkin("Cat", "Crown", "BoyBlue"));
    w.Settle();
    EXPECT_EQ(Layer(*w.slot), "hat:skins/Crown");
    EXPECT_EQ(Address(w.slot->rendererSuit), "BoyBlue");
    // No suit: the character stays; pet and accessory still apply.
    w.Await(w.slot->ChangeAvatarSkin("Owl", "Shades", ""));
    w.Settle();
    EXPECT_EQ(Layer(*w.slot), "glasses:skins/Shades");
    EXPECT_EQ(Address(w.slot->rendererSuit), "BoyBlue");
    EXPECT_EQ(Address(w.slot->rendererPet), "pets/Owl");
    // No pet, no accessory: the last pet dimmed, no layer.
    w.Await(w.slot->ChangeAvatarSkin("", "", ""));
    w.Settle();
    EXPECT_EQ(Address(w.slot->rendererPet), "pets/Owl");
    EXPECT_FLOAT_EQ(w.slot->canvasPet->alpha, 0.4f);
    EXPECT_EQ(Layer(*w.slot), "");
}

TEST(PartySlots, KickButtonAndARefusedKick) {
    SlotWorld w;
    testkit::LoadHandlers load{w.server};
    LogLines log;
    Player third = w.MakePlayer("cyrus", "Cyrus");
    w.MakeFriends(w.other, w.me);
    w.MakeFriends(w.other, third);
    w.Await(w.other.party->StartParty(w.me.id));
    w.Accept(w.me);
    w.Await(w.other.party->StartParty(third.id));
    w.Accept(third);
    // The member learnt the host from a member list (no kick) and C from a presence join (kick).
    AvatarParty* c = nullptr;
    ASSERT_TRUE(w.Until([&] { return (c = w.me.SlotOf(third.id)) && w.me.SlotOf(w.other.id); }));
    w.Settle();
    EXPECT_FALSE(w.me.SlotOf(w.other.id)->kick->activeSelf());
    EXPECT_TRUE(c->kick->activeSelf());
    // Only the leader may remove: no notice for C, the slot stays.
    w.Await(c->KickUser());
    w.Settle();
    EXPECT_TRUE(log.Has("removal of cyrus failed"));
    for (const auto& n : third.Notes()) EXPECT_NE(n.code, 11);
    EXPECT_TRUE(c->active);
    EXPECT_TRUE(third.party->inTheParty);
    // A member-list fill of the same slot hides the kick button again.
    w.Await(c->SetAvatarAndName("Cyrus", "GirlRed", third.username, third.id));
    EXPECT_FALSE(c->kick->activeSelf());
}

}  // namespace
}  // namespace forest::social
