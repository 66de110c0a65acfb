// The loadout on the menu avatar: marks of the finite kinds, the pet picture's opacity and its
// last-request rule, one face overlay by layer, the suit hiding the overlays, the party message,
// and the per-game use after online play.
#include "items/AvatarInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RtlText.h"
#include "items/ShopFixture.h"
#include "items/SkinFixture.h"
#include "items/SuitManager.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;
using namespace skintest;

// A menu avatar with its overlays, marks and labels, plus builders for the cards it can wear. The
// harness is the first member, so it is built before the others and destroyed after them. The port
// callbacks capture this object's address, so a Loadout has to stay where it was built.
struct Loadout {
    testkit::Harness h{0.02};
    ShopWorld world;
    ScriptedSprites sprites;
    AvatarInfo* avatar = nullptr;
    LoadStandIns* load = nullptr;
    SuitManager* suits = nullptr;
    std::optional<Overlays> face;
    std::vector<std::string> messages;  // "skin|suit|pet"

    // Everything the avatar points at is assigned before the first frame runs. The party flag
    // decides whether equips are expected to leave messages.
    explicit Loadout(bool inParty = false) {
        load = GameObject::Create("load")->AddComponent<LoadStandIns>();
        load->party = inParty;
        auto* go = GameObject::Create("avatar");
        avatar = go->AddComponent<AvatarInfo>();
        // The overlays are made under the avatar's object, which exists only from here on, hence
        // the optional member.
        face.emplace(go);
        avatar->glassImage = face->glasses;
        avatar->maskImage = face->mask;
        avatar->hatImage = face->hat;
        avatar->mustacheImage = face->mustache;
        avatar->body = GameObject::Create("body", go->transform())->AddComponent<engine::Image>();
        auto* petGo = GameObject::Create("pet", go->transform());
        avatar->petImage = petGo->AddComponent<engine::Image>();
        avatar->canvasPet = petGo->AddComponent<engine::CanvasGroup>();
        // Starting from the "no pet" opacity lets the failed-load test show that nothing raised
        // it.
        avatar->canvasPet->alpha = AvatarInfo::kNoPetAlpha;
        for (auto* o : {&avatar->sumPet, &avatar->infinityPet, &avatar->sumDice,
                        &avatar->infinityDice, &avatar->sumSuit, &avatar->infinitySuit})
            *o = Child(go, "mark");
        for (auto* l : {&avatar->sumTextPet, &avatar->sumTextDice, &avatar->sumTextSuit})
            *l = GameObject::Create("label", go->transform())->AddComponent<engine::RtlText>();
        auto& ports = ItemPorts::Current();
        // These assignments run after the shop world has been built, so they replace whatever its
        // construction left in the ports. Code that asks for the loadout now gets the real avatar.
        ports.loadout = [this]() -> ItemLoadout* { return avatar; };
        ports.sendChangeSkin = [this](const std::string& skin, const std::string& suit,
                                      const std::string& pet) {
            // An empty slot leaves its field empty: "||cat" is a pet alone, "Skin2|BoyKing|" a
            // skin and a suit without a pet.
            messages.push_back(skin + "|" + suit + "|" + pet);
        };
        suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        h.RunFrame();
    }

    // Builds the parts that pet and suit cards have in common. They are assigned before the count
    // is set, so that setting it finds its buttons, marks and label in place. Both card types take
    // their count through SetPetInventory, suits included.
    template <class Card>
    Card& Make(const std::string& name, int count) {
        auto* card = GameObject::Create(name)->AddComponent<Card>();
        for (auto* o : {&card->buyButton, &card->useButton, &card->equipButton, &card->infinity,
                        &card->myInfinity, &card->mySum, &card->SumOrder})
            *o = Child(card->gameObject(), "part");
        engine::Transform* root = card->transform();
        card->mySumText = GameObject::Create("label", root)->AddComponent<engine::RtlText>();
        card->SetPetInventory(count);
        return *card;
    }
    // A dice card gets only its count label here; its count goes in through SetDiceInventory, so
    // it cannot use the shared builder.
    Item& Dice(const std::string& name, int count) {
        auto* card = GameObject::Create(name)->AddComponent<Item>();
        card->diceName = name;
        card->mySumText =
            GameObject::Create("label", card->transform())->AddComponent<engine::RtlText>();
        card->SetDiceInventory(count);
        return *card;
    }
    // The picture's address is the pet's name with "-picture"; tests put that same string in the
    // sprite source's held or unknown set to delay or fail the load.
    PetItem& Pet(const std::string& name, int count) {
        auto& card = Make<PetItem>(name, count);
        card.petName = name;
        card.petTexture = name + "-picture";
        return card;
    }
    // The card is also put in the suit manager's list, because a server reply names a suit only by
    // its text and that name has to lead back to a card.
    SuitItem& Suit(const std::string& name, int count) {
        auto& card = Make<SuitItem>(name, count);
        card.itemName = name;
        suits->suits.emplace_back(&card);
        return card;
    }
    // The layer is a plain cast value in some tests, so a skin can be given a type beyond the
    // known ones.
    SkinItem& Skin(const std::string& name, SkinTypeCategory layer) {
        auto* card = GameObject::Create(name)->AddComponent<SkinItem>();
        card->itemName = name;
        card->Texture = name + "-front";
        card->skin.typeTag = layer;
        return *card;
    }
    float PetAlpha() const { return avatar->canvasPet->alpha; }
    std::string Pet() const { return ScriptedSprites::Shows(avatar->petImage.TryGet()); }
    // An equip finishes only when its picture has loaded, so checks on pictures, opacity and party
    // messages come after these frames.
    void Settle() { h.RunFrames(2); }
};

// One kind of item with one count, and the marks expected for it. The forever mark and the count
// badge exclude each other in every case listed.
struct MarksCase {
    const char* name;
    const char* kind;
    int count;  // -1 for good
    bool forever, badge;
    const char* text;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MarksCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadoutMarks : public ::testing::TestWithParam<MarksCase> {};

// A count of 3 turns the badge on with the text "3" and leaves the forever mark off; -1 does the
// reverse and leaves the label empty, so "-1" never reaches the player. The three kinds have
// separate marks on the avatar, so the branches pick out which ones to check.
TEST_P(LoadoutMarks, ForeverMarkOrCountBadgeByKind) {
    const MarksCase& c = GetParam();
    Loadout w;
    const std::string kind = c.kind;
    AvatarInfo::Obj badge, forever;
    AvatarInfo::Label text;
    if (kind == "dice") {
        w.avatar->SetTextureDice(w.Dice("Dice1", c.count));
        badge = w.avatar->sumDice, forever = w.avatar->infinityDice, text = w.avatar->sumTextDice;
    } else if (kind == "pet") {
        w.avatar->SetTexturePet(w.Pet("cat", c.count));
        badge = w.avatar->sumPet, forever = w.avatar->infinityPet, text = w.avatar->sumTextPet;
    } else {
        // Any kind other than "dice" and "pet" ends up here, so a misspelt one would be tested as
        // a suit.
        w.avatar->SetSuit(w.Suit("BoyKing", c.count));
        badge = w.avatar->sumSuit, forever = w.avatar->infinitySuit, text = w.avatar->sumTextSuit;
    }
    w.Settle();
    EXPECT_EQ(On(forever), c.forever);
    EXPECT_EQ(On(badge), c.badge);
    EXPECT_EQ(text->text(), c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadoutMarks,
    ::testing::Values(
        MarksCase{.name = "DiceForGood", .kind = "dice", .count = -1, .forever = true, .badge = false, .text = ""},
        MarksCase{.name = "DiceCounted", .kind = "dice", .count = 3, .forever = false, .badge = true, .text = "3"},
        MarksCase{.name = "PetForGood", .kind = "pet", .count = -1, .forever = true, .badge = false, .text = ""},
        MarksCase{.name = "PetCounted", .kind = "pet", .count = 2, .forever = false, .badge = true, .text = "2"},
        MarksCase{.name = "SuitForGood", .kind = "suit", .count = -1, .forever = true, .badge = false, .text = ""},
        MarksCase{.name = "SuitCounted", .kind = "suit", .count = 7, .forever = false, .badge = true, .text = "7"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(LoadoutPet, OpacityFollowsThePetAndTheDefaultKeepsThePictureDimmed) {
    Loadout w(true);
    w.avatar->SetTexturePet(w.Pet("cat", 2));
    w.Settle();
    EXPECT_FLOAT_EQ(w.PetAlpha(), 1);
    EXPECT_EQ(w.Pet(), "cat-picture");
    EXPECT_EQ(w.messages, (std::vector<std::string>{"||cat"}));
    // Taking the pet off clears the slot, the badge and the opacity, but leaves the old picture in
    // the image. The dimming alone shows that no pet is worn, so code that asks whether a pet is
    // equipped must look at the slot and not at the picture.
    w.avatar->DefaultPet();
    EXPECT_FLOAT_EQ(w.PetAlpha(), AvatarInfo::kNoPetAlpha);
    EXPECT_EQ(w.Pet(), "cat-picture");
    EXPECT_FALSE(On(w.avatar->sumPet));
    EXPECT_EQ(w.avatar->pet.TryGet(), nullptr);
    EXPECT_EQ(w.messages.size(), 1u);  // defaults tell no one
}

// The slot is filled at once, while the opacity, the badge and the party message wait for the
// picture. A picture that never arrives therefore leaves the pet equipped without any outward
// sign.
TEST(LoadoutPet, AFailedLoadSetsOnlyTheSlot) {
    Loadout w(true);
    w.sprites.unknown.insert("cat-picture");
    PetItem& cat = w.Pet("cat", 2);
    w.avatar->SetTexturePet(cat);
    w.Settle();
    EXPECT_EQ(w.avatar->pet.TryGet(), &cat);
    EXPECT_FLOAT_EQ(w.PetAlpha(), AvatarInfo::kNoPetAlpha);
    EXPECT_FALSE(On(w.avatar->sumPet));
    EXPECT_TRUE(w.messages.empty());
}

// The cat is asked for first but its picture arrives last, after the owl is already shown. The
// late result has to be dropped whole: picture, marks and message.
TEST(LoadoutPet, TheLastEquipWinsOverASlowerEarlierLoad) {
    Loadout w(true);
    w.sprites.held.insert("cat-picture");
    PetItem& cat = w.Pet("cat", 2);
    // The counts differ so that the marks tell the pets apart: the owl, owned for good, shows the
    // forever mark, while the cat with 2 games would show the badge.
    PetItem& owl = w.Pet("owl", -1);
    w.avatar->SetTexturePet(cat);
    w.avatar->SetTexturePet(owl);
    w.Settle();
    w.sprites.Release("cat-picture");
    w.Settle();
    EXPECT_EQ(w.Pet(), "owl-picture");
    EXPECT_EQ(w.avatar->pet.TryGet(), &owl);
    EXPECT_TRUE(On(w.avatar->infinityPet));
    EXPECT_FALSE(On(w.avatar->sumPet));
    EXPECT_EQ(w.messages, (std::vector<std::string>{"||owl"}));
}

// Taking the pet off counts as a newer request too, so the load that was still running must not
// bring the cat back. The owl is equipped and settled first to give the image a known earlier
// picture.
TEST(LoadoutPet, AnUnequipDuringASlowLoadKeepsThePreviousPictureDimmed) {
    Loadout w(true);
    w.avatar->SetTexturePet(w.Pet("owl", 2));
    w.Settle();
    w.sprites.held.insert("cat-picture");
    w.avatar->SetTexturePet(w.Pet("cat", 2));
    w.avatar->DefaultPet();
    w.sprites.Release("cat-picture");
    w.Settle();
    EXPECT_EQ(w.Pet(), "owl-picture");
    EXPECT_FLOAT_EQ(w.PetAlpha(), AvatarInfo::kNoPetAlpha);
    EXPECT_FALSE(On(w.avatar->sumPet));
    // The one message dates from the owl's equip; neither the dropped cat nor the unequip adds
    // another.
    EXPECT_EQ(w.messages, (std::vector<std::string>{"||owl"}));
}

TEST(LoadoutSkin, OneOverlayByLayerAndNoneOutsideTheFour) {
    Loadout w(true);
    // Each row holds a layer number and the expected state of the four overlays. All rows run on
    // the same avatar, so each step also checks that the overlay of the step before is hidden
    // again. Layer 7 comes last, when the mustache is still showing and must go.
    const std::vector<std::pair<int, std::vector<bool>>> layers{{0, {true, false, false, false}},
                                                                {1, {false, true, false, false}},
                                                                {2, {false, false, true, false}},
                                                                {3, {false, false, false, true}},
                                                                {7, {false, false, false, false}}};
    for (const auto& [layer, shown] : layers) {
        const std::string name = "Skin" + std::to_string(layer);
        w.avatar->SetTextureSkin(w.Skin(name, static_cast<SkinTypeCategory>(layer)));
        w.Settle();
        EXPECT_EQ(w.face->Shown(), shown) << layer;
        EXPECT_EQ(w.messages.back(), name + "||") << layer;  // sent whatever the layer
    }
    // The skin of layer 7 has no overlay of its own, so the mustache image still holds the picture
    // from layer 3, though hidden.
    EXPECT_EQ(ScriptedSprites::Shows(w.face->mustache), "Skin3-front");
    w.avatar->DefaultSkin();
    EXPECT_EQ(w.avatar->skin.TryGet(), nullptr);
    // Five equips made five messages; going back to no skin sends none.
    EXPECT_EQ(w.messages.size(), 5u);
}

// The skin and the suit are equipped without a frame in between, so the overlays must end up
// hidden even though the skin was asked for just before. Its slot survives, which is why the
// message still names Skin2 next to the suit.
TEST(LoadoutSuit, HidesTheOverlaysKeepsTheSkinSlotAndTellsTheParty) {
    Loadout w(true);
    SkinItem& hat = w.Skin("Skin2", SkinTypeCategory::Hat);
    w.avatar->SetTextureSkin(hat);
    w.avatar->SetSuit(w.Suit("BoyKing", 3));
    w.Settle();
    EXPECT_EQ(w.face->Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(w.avatar->skin.TryGet(), &hat);
    EXPECT_EQ(w.avatar->SuitPicture(), "BoyKing");
    EXPECT_EQ(ScriptedSprites::Shows(w.avatar->body.TryGet()), "BoyKing");
    EXPECT_EQ(w.messages.back(), "Skin2|BoyKing|");
}

// The same three kinds of equip that send a message in a party, each with one game left, must send
// none outside it.
TEST(LoadoutParty, OutsideAPartyNothingIsSent) {
    Loadout w(false);
    w.avatar->SetTexturePet(w.Pet("cat", 1));
    w.avatar->SetTextureSkin(w.Skin("Skin0", SkinTypeCategory::Glasses));
    w.avatar->SetSuit(w.Suit("BoyKing", 1));
    w.Settle();
    EXPECT_TRUE(w.messages.empty());
}

// A starting count for both the dice and the pet, and what one finished game leaves of it. With a
// count of 1 the card falls to 0, its slot empties, and the label reads "0" although its badge is
// hidden.
struct UseCase {
    const char* name;
    int count;  // -1 for good; 0 for an empty slot
    int left;   // the card's count afterwards
    bool slotKept;
    const char* badge;  // the avatar's badge text afterwards
};

void PrintTo(const UseCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadoutUse : public ::testing::TestWithParam<UseCase> {};

// In spite of its name, DecSkin takes a game off the dice and the pet and leaves the face skin
// alone. The skin is marked as used beforehand so that a change to it would show.
TEST_P(LoadoutUse, OneGameOffDiceAndPetTheFaceSkinKeepsItsUse) {
    const UseCase& c = GetParam();
    Loadout w;
    SkinItem& skin = w.Skin("Skin1", SkinTypeCategory::Mask);
    skin.used = true;
    w.avatar->SetTextureSkin(skin);
    Item* dice = nullptr;
    PetItem* pet = nullptr;
    // With a count of 0 no cards are made and both pointers stay null, so the early return below
    // has to come before the first line that reads them.
    if (c.count != 0) {
        dice = &w.Dice("Dice1", c.count);
        pet = &w.Pet("cat", c.count);
        w.avatar->SetTextureDice(*dice);
        w.avatar->SetTexturePet(*pet);
        w.Settle();
    }
    w.avatar->DecSkin();
    w.Settle();
    EXPECT_EQ(w.avatar->skin.TryGet(), &skin);
    EXPECT_TRUE(skin.used);
    // Counting down dice and pets is done on the client alone; no request goes out even when the
    // last game is used.
    EXPECT_TRUE(w.world.server.calls.empty());
    if (c.count == 0) return;
    for (int left : {dice->muSumInt, pet->muSumInt}) EXPECT_EQ(left, c.left);
    EXPECT_EQ(w.avatar->dice.TryGet() != nullptr, c.slotKept);
    EXPECT_EQ(w.avatar->pet.TryGet() != nullptr, c.slotKept);
    EXPECT_EQ(dice->used, c.slotKept);
    EXPECT_EQ(pet->used, c.slotKept);
    EXPECT_EQ(w.avatar->sumTextDice->text(), c.badge);
    EXPECT_EQ(w.avatar->sumTextPet->text(), c.badge);
    // The label keeps its "0", so the emptied slot shows only through the hidden badges and the
    // dimmed pet.
    if (!c.slotKept) {
        EXPECT_FALSE(On(w.avatar->sumDice));
        EXPECT_FALSE(On(w.avatar->sumPet));
        EXPECT_FLOAT_EQ(w.PetAlpha(), AvatarInfo::kNoPetAlpha);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Counts, LoadoutUse,
    ::testing::Values(
        UseCase{.name = "TwoGamesLeaveOne", .count = 2, .left = 1, .slotKept = true, .badge = "1"},
        UseCase{.name = "TheLastGameUsesThemUp", .count = 1, .left = 0, .slotKept = false, .badge = "0"},
        UseCase{.name = "ForGoodIsSkipped", .count = -1, .left = -1, .slotKept = true, .badge = ""},
        UseCase{.name = "EmptySlotsAreSkipped", .count = 0, .left = 0, .slotKept = false, .badge = ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(LoadoutUse, AUsedUpSuitAsksForTheDefaultWhichComesBackThroughSetSuit) {
    // The suit goes from 2 to 1 without a request, then from 1 to 0, which empties the slot and
    // sends changeSuitDef. Until the reply comes no suit is worn; the avatar does not choose the
    // default by itself.
    Loadout w(true);
    SuitItem& jean = w.Suit("BoyJean", -1);
    SuitItem& king = w.Suit("BoyKing", 2);
    w.avatar->SetSuit(king);
    w.avatar->DecSkin();
    EXPECT_EQ(king.muSumInt, 1);
    EXPECT_EQ(w.avatar->sumTextSuit->text(), "1");
    EXPECT_TRUE(w.world.server.calls.empty());
    w.avatar->DecSkin();
    EXPECT_EQ(king.muSumInt, 0);
    EXPECT_FALSE(king.used);
    EXPECT_EQ(w.avatar->suit.TryGet(), nullptr);
    // This has to stop the test when it fails, as the next line reads the first call.
    ASSERT_EQ(w.world.server.calls.size(), 1u);
    EXPECT_EQ(w.world.server.calls[0].id, "changeSuitDef");
    // The reply names the new suit, and the avatar receives it like any other equip: slot, forever
    // mark, picture and party message all follow.
    w.world.server.Reply({{"lastSuit", "BoyKing"}, {"newSuit", "BoyJean"}, {"lastSkin", ""}});
    w.Settle();
    EXPECT_EQ(w.avatar->suit.TryGet(), &jean);
    EXPECT_TRUE(On(w.avatar->infinitySuit));
    EXPECT_EQ(ScriptedSprites::Shows(w.avatar->body.TryGet()), "BoyJean");
    EXPECT_EQ(w.messages.back(), "|BoyJean|");
    w.avatar->DecSkin();  // for good from now on
    // The answered request has left the list, so an empty list means that the default suit, owned
    // for good, caused no new one.
    EXPECT_TRUE(w.world.server.calls.empty());
}

}  // namespace
}  // namespace forest
