// The pet shop: catalogue-order building with the first card's preview, power texts, counts
// that add up, the inventory list, the single video slot and the last game.
#include "items/PetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/RtlText.h"
#include "items/PetConfig.h"
#include "items/ShopFixture.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;

// A catalogue record whose picture addresses follow from its id. Coin pets cost 100 and all others
// 0, which the purchase test relies on: 150 coins leave 50.
Pet Record(const std::string& id, PetCategory tag, PetSpecial special = PetSpecial::OneLastSee) {
    Pet p;
    p.petId = id;
    p.petName = "پت";
    p.petNameEn = "Pet";
    p.petTag = tag;
    p.petSpecial = special;
    p.price = tag == PetCategory::Coin ? 100 : 0;
    p.petFront = id;
    p.petBack = id + "-Back";
    return p;
}

// A pet shop built from the given records, with the ports of the shop world around it, so ads,
// server calls and loadout changes are recorded instead of carried out.
struct PetShop {
    testkit::Harness h{0.02};
    ShopWorld world;
    PetManager* manager = nullptr;
    GameObject* specialHolder = nullptr;

    // The order matters: the language is chosen and the card template registered before SetPet
    // builds the cards, and the records are in the config object before the manager is created.
    explicit PetShop(std::vector<Pet> records, const char* language = "English") {
        engine::Localization::SetLanguage(language);
        engine::Object::RegisterTemplate("PetCard", [](GameObject& root) {
            auto* card = root.AddComponent<PetItem>();
            AddParts(root, *card);
            card->NameText =
                GameObject::Create("name", root.transform())->AddComponent<engine::RtlText>();
        });
        GameObject::Create("config")->AddComponent<PetConfig>()->pet = std::move(records);
        manager = GameObject::Create("pets")->AddComponent<PetManager>();
        manager->itemTemplate = "PetCard";
        manager->petParent = GameObject::Create("cards")->transform();
        specialHolder = GameObject::Create("special");
        manager->specialTextObject = specialHolder;
        manager->specialText = GameObject::Create("label", specialHolder->transform())
                                   ->AddComponent<engine::RtlText>();
        h.RunFrame();
        // Result is read only if the task has already completed, since && stops at the first
        // false. ASSERT macros cannot be used in a constructor, so a failure here is recorded and
        // the test goes on.
        auto built = manager->SetPet();
        EXPECT_TRUE(built.IsCompleted() && built.Result());
    }
    PetItem& Card(const std::string& name) {
        PetItem* c = manager->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
};

TEST(PetShopBuild, CatalogueOrderEveryCardASlotOnlyTheFirstPreviews) {
    PetShop s({Record("Pet0", PetCategory::Video), Record("Pet2", PetCategory::Coin),
               Record("petBall1", PetCategory::Table, PetSpecial::HalfTreeChance)},
              "Persian");
    // Cards stand 250 apart in catalogue order, so the third is at 2 * 250 = 500. The preview
    // counters show that only the first card was previewed during the build.
    std::vector<float> xs;
    std::vector<int> previews;
    for (const auto& c : s.manager->pets) {
        xs.push_back(c->transform()->localPosition().x);
        previews.push_back(c->textured);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 250, 500}));
    EXPECT_EQ(previews, (std::vector<int>{1, 0, 0}));
    PetItem& ball = s.Card("petBall1");
    EXPECT_EQ(ball.specialString, "علامت گذاری نصف درخت های که گنجینه مورد نظر در زیر آنها نیست !");
    // A table pet offers none of the three ways to get it from its card, while the video and coin
    // pets each show their own button.
    EXPECT_FALSE(On(ball.buyButton) || On(ball.videoButton) || On(ball.tableButton));
    EXPECT_TRUE(On(s.Card("Pet0").videoButton));
    EXPECT_TRUE(On(s.Card("Pet2").buyButton));

    // Previewing a card copies its power text to the shared label and makes the label's holder
    // visible.
    ball.SetTexture();
    EXPECT_EQ(s.manager->specialText->text(), ball.specialString);
    EXPECT_TRUE(s.specialHolder->activeSelf());
    // A second build must not add the cards again: three records still give three cards.
    EXPECT_TRUE(s.manager->SetPet().Result());
    EXPECT_EQ(s.manager->pets.size(), 3u);
}

// The flag selects Persian when true and English when false. Values beyond either end of the
// table, such as 6 and -1, give an empty text in place of a read outside it.
TEST(PetPowerText, EnglishTextsAndNoneOutsideTheTable) {
    EXPECT_EQ(PetItem::SpecialText(PetSpecial::TikTree, false), "Mark the guessed treasures!");
    EXPECT_EQ(PetItem::SpecialText(PetSpecial::OneLastSee, false), "Show a seen treasure!");
    EXPECT_EQ(PetItem::SpecialText(static_cast<PetSpecial>(6), true), "");
    EXPECT_EQ(PetItem::SpecialText(static_cast<PetSpecial>(-1), false), "");
}

// Positive grants add up, 3 + 5 = 8, but a negative one replaces the count: after -3 the card
// holds -3, not 5. Only -1 means for good; -3 leaves the pet not owned and for sale again.
TEST(PetGrant, CountsAddAndForGoodStaysForGood) {
    PetShop s({Record("Pet2", PetCategory::Coin), Record("petCorn2", PetCategory::Coin)});
    PetItem& pet = s.Card("Pet2");
    pet.SetPetInventory(3);
    pet.SetPetInventory(5);
    EXPECT_EQ(pet.muSumInt, 8);
    EXPECT_EQ(pet.mySumText->text(), "8");
    pet.SetPetInventory(-3);
    EXPECT_EQ(pet.muSumInt, -3);
    EXPECT_FALSE(pet.used);
    EXPECT_TRUE(On(pet.buyButton));

    PetItem& corn = s.Card("petCorn2");
    corn.SetPetInventory(-1);
    // Adding to -1 would give 9 and turn a permanent pet into a counted one, so the grant must
    // leave it as it is.
    corn.SetPetInventory(10);
    EXPECT_EQ(corn.muSumInt, -1);
    EXPECT_TRUE(On(corn.myInfinity));
    EXPECT_TRUE(corn.used);
}

// Two entries for one pet give 3 + 4 = 7. Neither an empty equipped name nor one without a card
// may equip anything or send a request.
TEST(PetInventory, SameCardTwiceAddsAndEmptyOrUnknownEquipsNothing) {
    for (const char* used : {"", "petNone"}) {
        SCOPED_TRACE(used);
        PetShop s({Record("Pet2", PetCategory::Coin), Record("petBall1", PetCategory::Coin)});
        s.manager->PetInv(json::array({{{"key", "petBall1"}, {"customData", {{"sum", 3}}}},
                                       {{"key", "petBall1"}, {"customData", {{"sum", 4}}}},
                                       {{"key", "PetUsed"}, {"customData", {{"itemid", used}}}}}));
        EXPECT_EQ(s.Card("petBall1").muSumInt, 7);
        EXPECT_FALSE(s.Card("petBall1").equip);
        EXPECT_FALSE(s.Card("Pet2").equip);
        // Ordering runs once for the whole inventory, not once for each entry.
        EXPECT_EQ(s.manager->setOrderPetCalls, 1);
        EXPECT_TRUE(s.world.server.calls.empty());
    }
}

// The carousel is given the equipped pet's name to scroll to, and the card list is not rearranged:
// petBall1 keeps index 1 and x = 250. The loadout log holds a single entry, so the pet was
// equipped just once.
TEST(PetInventory, TheEquippedPetStaysInPlaceAndBecomesTheCarouselTarget) {
    PetShop s({Record("Pet2", PetCategory::Coin), Record("petBall1", PetCategory::Coin)});
    auto* scroll = GameObject::Create("strip")->AddComponent<ScrollSanpPet>();
    s.manager->scrollDice = scroll;
    s.manager->PetInv(json::parse(R"([{"key": "petBall1", "customData": {"sum": -1}},
                                      {"key": "PetUsed", "customData": {"itemid": "petBall1"}}])"));
    EXPECT_TRUE(s.Card("petBall1").equip);
    EXPECT_EQ(scroll->useItem, "petBall1");
    EXPECT_EQ(s.manager->pets[1]->petName, "petBall1");
    EXPECT_FLOAT_EQ(s.Card("petBall1").transform()->localPosition().x, 250);
    EXPECT_EQ(s.world.loadout.log, (std::vector<std::string>{"pet petBall1"}));
}

// The slot does not depend on the card: even the coin pet asks for the ad of slot 1.
TEST(PetVideo, EveryPetUsesSlotOne) {
    PetShop s({Record("Pet0", PetCategory::Video), Record("Pet2", PetCategory::Coin)});
    s.Card("Pet0").Video();
    s.Card("Pet2").Video();
    EXPECT_EQ(s.world.ads, (std::vector<int>{1, 1}));
}

// The loadout hears of the new count first and of the default pet second, and the log fixes that
// order. The card itself goes back to being for sale.
TEST(PetGamesLeft, OneGameLeftGoesBackToNotOwned) {
    PetShop s({Record("Pet2", PetCategory::Coin)});
    PetItem& pet = s.Card("Pet2");
    pet.SetPetInventory(1);
    pet.decSum();
    EXPECT_FALSE(pet.used);
    EXPECT_TRUE(On(pet.buyButton));
    EXPECT_EQ(s.world.loadout.log, (std::vector<std::string>{"pet sum 0", "default pet"}));
}

// A purchase sends only the pet's name; the count and the pet to equip come from the reply. The 10
// games in it land on a card that had none, and newPet makes it the equipped one.
TEST(PetEquip, BuyReplyEquipsWhatTheServerNames) {
    PetShop s({Record("Pet2", PetCategory::Coin), Record("petBall1", PetCategory::Coin)});
    auto* wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
    wallet->SetCurancy(150, 0);
    s.Card("Pet2").Buy();
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "buyPet");
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"pet": "Pet2"})"));
    s.world.server.Reply({{"key", "k"}, {"sum", 10}, {"lastPet", ""}, {"newPet", "Pet2"}});
    s.h.RunFrames(2);
    EXPECT_EQ(wallet->coin, 50);
    EXPECT_EQ(s.Card("Pet2").muSumInt, 10);
    EXPECT_TRUE(s.Card("Pet2").equip);

    s.Card("Pet2").UnEquip();
    // Index 0 is the new request because the answered purchase has left the list. An empty
    // itemName is how taking the pet off is sent.
    EXPECT_EQ(s.world.server.calls[0].id, "changePet2");
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"itemName": "", "vip": false})"));
}

}  // namespace
}  // namespace forest
