/*
 * Dresses pawns from a small catalogue and fills profile cards from lookups that the test answers
 * by hand, then reads back the resulting fields. The pawn tests give a PlayerFace a character
 * name, a skin record, a facing or a label and compare sprites, tints and texts. The card tests go
 * through CardRig, whose Directory keeps the callback of each lookup, so a test decides when and
 * in what order answers arrive. The last test loads the shipped catalogue in place of the small
 * one.
 */
#include "board/PlayerFace.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/PlayerProfileInGame.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// One item per kind, a pet per aid and an accessory per layer; sprite keys ending in "-missing"
// are not in the asset catalogue.
LookCatalogue Catalogue() {
    LookCatalogue c;
    c.dices = {{"fire", "fire-1", "fire-2"}};
    c.pets = {{"owl", "owl-front", "owl-back", PetSpecial::TreeLastSee},
              {"fox", "fox-front", "fox-back", PetSpecial::TikTree}};
    c.skins = {{"shades", "shades-front", "", SkinTypeCategory::Glasses},
               {"cap", "cap-front", "cap-back", SkinTypeCategory::Hat},
               {"veil", "veil-front", "", SkinTypeCategory::Mask},
               {"curl", "curl-front", "", SkinTypeCategory::Mustache}};
    c.suits = {{"coat", "coat-front", "coat-back"}};
    c.hasSprite = [](const std::string& key) {
        // The length test comes first because size() - 8 is unsigned: for "cap" it would wrap to a
        // huge position and substr would throw std::out_of_range. The suffix is itself eight
        // characters, so "Boy-missing" compares its tail from position 3 and counts as absent.
        return key.size() < 8 || key.substr(key.size() - 8) != "-missing";
    };
    return c;
}

TEST(PawnLook, ShortCharacterNamesFallBackToTheDefault) {
    testkit::Harness harness;
    const LookCatalogue cat = Catalogue();
    PlayerFace* face = engine::GameObject::Create("Pawn")->AddComponent<PlayerFace>();
    face->catalogue = &cat;
    // Both an empty name and one of a single letter take the default; the longer name after the
    // loop shows that the back key is the name plus "-Back".
    for (const char* name : {"", "x"}) {
        SCOPED_TRACE(name);
        face->SetPic(name);
        EXPECT_EQ(face->front, "BoyJean");
        EXPECT_EQ(face->back, "BoyJean-Back");
        EXPECT_EQ(face->renderer.sprite, "BoyJean");
    }
    face->SetPic("GirlRed");
    EXPECT_EQ(face->back, "GirlRed-Back");
}

TEST(PawnLook, SeatSkinsDressThePawn) {
    testkit::Harness harness;
    const LookCatalogue cat = Catalogue();
    // The suit depends on how many members "skin" has, not on the Suit key alone: four members
    // with a Suit leave the body at GirlRed, while the extra member in the second row makes five
    // and puts on coat-front. An item the catalogue lacks does not stop the others, so "ice" gives
    // no dice but the owl still comes.
    const struct {
        const char* name;
        std::string json;
        bool dice, pet, hatShown, glassesShown;
        std::string body;
    } cases[] = {
        {"four members: no outfit",
         R"({"name":"sara","skin":{"Dice":"fire","Pet":"owl","Skin":"cap","Suit":"coat"}})", true,
         true, true, false, "GirlRed"},
        {"five members: the outfit too",
         R"({"name":"sara","skin":{"Dice":"fire","Pet":"owl","Skin":"shades","Suit":"coat","x":1}})",
         true, true, false, true, "coat-front"},
        {"empty skin", R"({"name":"sara","skin":{}})", false, false, false, false, "GirlRed"},
        {"unknown items are skipped",
         R"({"name":"sara","skin":{"Dice":"ice","Pet":"owl","Skin":"nope"}})", false, true, false,
         false, "GirlRed"},
        {"malformed JSON is an empty skin", R"({"name":"sara","skin":)", false, false, false, false,
         "GirlRed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFace* face = engine::GameObject::Create("Pawn")->AddComponent<PlayerFace>();
        face->catalogue = &cat;
        face->SetPic("GirlRed");
        // Every row first wears fire, the fox and the cap, so a record that leaves an item out
        // must take it off again. Without this step the empty and malformed rows would pass on a
        // pawn that was never dressed.
        face->SetString(R"({"name":"sara","skin":{"Dice":"fire","Pet":"fox","Skin":"cap"}})");
        face->SetString(c.json);
        EXPECT_EQ(face->diceSkin.has_value(), c.dice);
        EXPECT_EQ(face->petActive, c.pet);
        EXPECT_EQ(face->hat.shown, c.hatShown);
        EXPECT_EQ(face->glasses.shown, c.glassesShown);
        EXPECT_FALSE(face->mask.shown);
        EXPECT_EQ(face->renderer.sprite, c.body);
        if (c.pet) {
            EXPECT_EQ(face->petSpecial, PetSpecial::TreeLastSee);
        }
    }
}

TEST(PawnLook, FacingsTurnBodyPetAndHatAndWaitForTheBackSprite) {
    testkit::Harness harness;
    const LookCatalogue cat = Catalogue();
    PlayerFace* face = engine::GameObject::Create("Pawn")->AddComponent<PlayerFace>();
    face->catalogue = &cat;
    face->SetPic("Boy-missing");  // no body at all yet
    // The turn is refused while the catalogue has no sprite for the body, so the pawn keeps facing
    // down.
    face->ChangeFace(kFaceRight);
    EXPECT_EQ(face->facing, kFaceDown);
    face->SetPic("BoyBlue");
    face->SetString(R"({"name":"ali","skin":{"Dice":"","Pet":"owl","Skin":"cap"}})");
    // Right and up show the back sprites, left and down the front ones. Mirroring is separate:
    // right and left have a negative x scale, so right is the mirrored form of the same back that
    // up shows plainly. From behind, allSkinShown goes false while the hat changes to its own back
    // sprite.
    const struct {
        int face;
        const char* body;
        float scaleX;
        const char* pet;
        bool skinShown;
        const char* hat;
    } cases[] = {{kFaceRight, "BoyBlue-Back", -kPawnScale, "owl-back", false, "cap-back"},
                 {kFaceLeft, "BoyBlue", -kPawnScale, "owl-front", true, "cap-front"},
                 {kFaceUp, "BoyBlue-Back", kPawnScale, "owl-back", false, "cap-back"},
                 {kFaceDown, "BoyBlue", kPawnScale, "owl-front", true, "cap-front"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        face->ChangeFace(c.face);
        EXPECT_EQ(face->renderer.sprite, c.body);
        EXPECT_FLOAT_EQ(face->allSpriteScale.x, c.scaleX);
        EXPECT_EQ(face->rendererPet.sprite, c.pet);
        EXPECT_EQ(face->allSkinShown, c.skinShown);
        EXPECT_EQ(face->hat.sprite, c.hat);
    }
    face->ChangeFace(5);
    EXPECT_EQ(face->facing, kFaceDown);
}

TEST(PawnLook, FirstPlacementLabelStaysAndDimmingTintsEveryLayer) {
    testkit::Harness harness;
    engine::Localization::SetLanguage("English");
    PlayerFace* face = engine::GameObject::Create("Pawn")->AddComponent<PlayerFace>();
    face->colours.aval = engine::Color::Green();
    // The placement label holds against the later notice until ResetGame clears it. The texts go
    // in as Persian and come out in the current language.
    face->SetCharacterText("نفر اول");
    face->SetCharacterText("اخراج از بازی");
    EXPECT_EQ(face->text, "1st");
    EXPECT_EQ(face->textColor, engine::Color::Green());
    face->ResetGame();
    face->SetCharacterText("از بازی رفته");
    EXPECT_EQ(face->text, "Out");
    // The language is set through a static call and could outlast this test, so Persian is put
    // back. EXPECT checks do not leave the function, so a failure above still reaches this line.
    engine::Localization::SetLanguage("Persian");
    face->HidePlayer();
    EXPECT_EQ(face->hat.tint, face->color);
    EXPECT_EQ(face->name3dColor, face->color);
    face->ShowPlayer();
    EXPECT_EQ(face->renderer.tint, engine::Color::White());
}

// Lookups answer when the test says so; friend requests and reports are recorded.
class Directory final : public UserDirectory {
  public:
    std::vector<
        std::pair<std::string, std::function<void(std::optional<std::vector<LookedUpUser>>)>>>
        lookups;
    std::vector<std::string> calls;
    void GetUsers(const std::string& username,
                  std::function<void(std::optional<std::vector<LookedUpUser>>)> done) override {
        // The callback is kept, not called, and entries are not removed after an answer, so index
        // i stays the i-th lookup of the test.
        lookups.emplace_back(username, std::move(done));
    }
    void AddFriend(const std::string& id, std::function<void(bool)> done) override {
        calls.push_back("AddFriend " + id);
        done(true);
    }
    void ShowReport(const std::string& username) override {
        calls.push_back("ShowReport " + username);
    }
    std::string OwnUserId() const override { return "id-me"; }
    std::string OwnUserName() const override { return "me"; }
    // A fixed clock: the goldName of 1001 in the statistics test lies one past it, and the name is
    // still shown in gold.
    double NowTime() const override { return 1000; }
};

struct CardRig {
    testkit::Harness harness;
    Directory users;
    PlayerProfileInGame* card = nullptr;
    CardRig() {
        card = engine::GameObject::Create("Card")->AddComponent<PlayerProfileInGame>();
        card->profilePanel = engine::Ref<engine::GameObject>(engine::GameObject::Create("Panel"));
        card->button = engine::Ref<engine::GameObject>(engine::GameObject::Create("Add"));
        card->Bind(&users);
    }
    void Answer(size_t i, LookedUpUser u) { users.lookups[i].second(std::vector<LookedUpUser>{u}); }
};

TEST(ProfileCard, StatisticsFromTheAccountMetadata) {
    CardRig rig;
    engine::Localization::SetLanguage("English");
    rig.card->ShowProfilePlayer("guest42");
    // The two GamesPlayed counts add up to allGame, 3 + 4 = 7. A statistic missing from the
    // metadata stays an empty text rather than 0, as win4 shows, and the one-letter picture name
    // "G" falls back to BoyJean.
    rig.Answer(0, {"id-7", "مهمان", "G",
                   R"({"MoneyWins":1200,"goldName":1001,"GamesPlayed2":3,"GamesPlayed6":4,)"
                   R"("GamesWin2":2,"TrueAnswer":5,"KickPlayer":1})"});
    engine::Localization::SetLanguage("Persian");
    EXPECT_EQ(rig.card->playerName, "guest");
    EXPECT_EQ(rig.card->allMoney, "1200<sprite=0>");
    EXPECT_EQ(rig.card->allGame, "7");
    EXPECT_EQ(rig.card->win2, "2");
    EXPECT_EQ(rig.card->win4, "");
    EXPECT_EQ(rig.card->trueAnswer, "5");
    EXPECT_EQ(rig.card->playerNameColor, rig.card->gold);
    EXPECT_EQ(rig.card->profileImage, "BoyJean");
    rig.card->SendFriendsRequest();
    EXPECT_EQ(rig.users.calls, std::vector<std::string>{"AddFriend id-7"});
    EXPECT_FALSE(rig.card->button->activeSelf());
}

TEST(ProfileCard, ANewOpeningDropsThePreviousPlayer) {
    CardRig rig;
    rig.card->ShowProfilePlayer("sara");
    rig.card->ShowProfilePlayer("reza");
    // Nothing looked up yet for reza: no friend request can reach anyone.
    rig.card->SendFriendsRequest();
    EXPECT_TRUE(rig.users.calls.empty());
    rig.Answer(1, {"id-reza", "Reza", "", R"({"TrueAnswer":1})"});
    // This answer belongs to a card that is no longer open, so none of it may land: not the 9, not
    // the FalseAnswer that Reza's record lacks, not the picture.
    rig.Answer(0, {"id-sara", "Sara", "GirlRed", R"({"TrueAnswer":9,"FalseAnswer":2})"});  // slow
    EXPECT_EQ(rig.card->playerName, "Reza");
    EXPECT_EQ(rig.card->trueAnswer, "1");
    EXPECT_EQ(rig.card->falseAnswer, "");
    EXPECT_EQ(rig.card->profileImage, "");
    rig.card->SendFriendsRequest();
    EXPECT_EQ(rig.users.calls, std::vector<std::string>{"AddFriend id-reza"});
    // A failed lookup leaves the fresh, empty card.
    rig.card->ShowProfilePlayer("omid");
    rig.users.lookups[2].second(std::nullopt);
    EXPECT_EQ(rig.card->playerName, "");
    rig.card->SendFriendsRequest();
    EXPECT_EQ(rig.users.calls.size(), 1u);
}

TEST(ProfileCard, OwnCardIsInert) {
    CardRig rig;
    rig.card->ShowProfilePlayer("me");
    rig.Answer(0, {"id-me", "Me", "", "{}"});
    rig.card->SendFriendsRequest();
    rig.card->SendReport();
    EXPECT_TRUE(rig.users.calls.empty());
    rig.card->ShowProfilePlayer("sara");
    // A report carries the username, known as soon as the card opens, so it goes out with this
    // lookup still unanswered. A friend request needs the id from the answer.
    rig.card->SendReport();
    EXPECT_EQ(rig.users.calls, std::vector<std::string>{"ShowReport sara"});
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

TEST(LookCatalogueFile, ShipsAPetPerAidAndAnAccessoryPerLayer) {
    testkit::Harness harness;
    engine::AssetCatalogue::Initialize();
    const LookCatalogue cat = LoadLookCatalogue(LookCataloguePath());
    std::set<int> aids, layers;
    for (const auto& p : cat.pets) aids.insert(static_cast<int>(p.petSpecial));
    for (const auto& s : cat.skins) layers.insert(static_cast<int>(s.typeTag));
    // Whole sets are compared, so the test fails when the shipped file lacks a kind and also when
    // it brings a value outside 0 to 5 or 0 to 3.
    EXPECT_EQ(aids, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(layers, (std::set<int>{0, 1, 2, 3}));
    EXPECT_FALSE(cat.dices.empty());
    EXPECT_FALSE(cat.suits.empty());
    // A seat dressed from it.
    PlayerFace* face = engine::GameObject::Create("Pawn")->AddComponent<PlayerFace>();
    face->catalogue = &cat;
    face->SetString(R"({"name":"ali","skin":{"Dice":"Dice2","Pet":"petCorn2","Skin":"Skin2"}})");
    EXPECT_EQ(face->petSpecial, PetSpecial::HalfTreeChance);
    EXPECT_TRUE(face->hat.shown);
    ASSERT_TRUE(face->diceSkin.has_value());
    EXPECT_EQ(face->diceSkin->dice1Texture, "Dice2");
}

}  // namespace
}  // namespace forest
