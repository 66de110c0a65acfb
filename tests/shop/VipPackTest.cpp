// VIP packs: ownership from the server's list, the catalogue entry of the player's variant, the
// texts and contents of a fill with its pop-up copy, the items an owned or bought pack gives,
// and a newer fill winning over an older one still loading pictures.
#include "shop/VipPack.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "OfferFixture.h"
#include "core/NakamaSessionManager.h"
#include "engine/Localization.h"
#include "engine/MainThread.h"

namespace forest {
namespace {

using nlohmann::json;
using shoptest::OfferScene;

// Server time in milliseconds, passed to SetVip as the present. A double holds whole numbers of
// this size exactly, so kNow + 1 and kNow - 1 are distinct from it.
constexpr double kNow = 1'700'000'000'000.0;

// Builds one entry of the server's list of owned packs. A null value leaves the "value" key out
// altogether instead of storing a null.
json Owned(const std::string& name, json time, json value = nullptr) {
    json data{{"time", std::move(time)}};
    if (!value.is_null()) data["value"] = std::move(value);
    return {{"key", name}, {"customData", data}};
}

// One list entry with the ownership it must give. The last field is what must remain of the stale
// 7 that the test puts in valueSetBuyed first.
struct OwnershipCase {
    const char* name;
    json entry;  // the customData of "Vip1"
    bool owned;
    int valueSetBuyed;
};
void PrintTo(const OwnershipCase& c, std::ostream* os) {
    *os << c.name;
}

class VipOwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(VipOwnershipTest, TimeDecidesAndValueNamesTheSetBought) {
    const auto& c = GetParam();
    OfferScene s;
    s.Pack(1)->valueSetBuyed = 7;  // a stale value the list must replace or clear
    // The list names slot 1 alone, so slot 2 can show that a pack without an entry is left as it
    // was.
    s.vips->SetVip(json::array({{{"key", "Vip1"}, {"customData", c.entry}}}), kNow);
    auto* pack = s.Pack(1);
    EXPECT_EQ(pack->packBuy, c.owned);
    EXPECT_EQ(pack->soldOut->activeSelf(), c.owned);
    // The purchase buttons, the discount badges and the light must all be the opposite of the
    // sold-out sign, so a pack cannot look both sold and for sale.
    for (auto* part :
         {&pack->buyButton, &pack->buyButton2, &pack->offObj, &pack->offObj2, &pack->light})
        EXPECT_EQ((*part)->activeSelf(), !c.owned);
    EXPECT_EQ(pack->valueSetBuyed, c.valueSetBuyed);
    EXPECT_FALSE(s.Pack(2)->packBuy);  // no entry: as the scene has it
}

// A pack is owned when its time is the number -1 or lies strictly after the server time; a time
// equal to it has run out. A text "-1" does not count. Being unowned clears the bought set to 0
// even if the entry has a value, while an owned entry without a value keeps the old 7.
INSTANTIATE_TEST_SUITE_P(
    Entries, VipOwnershipTest,
    ::testing::Values(OwnershipCase{"ForGood", {{"time", -1}, {"value", 2}}, true, 2},
                      OwnershipCase{"ForGoodWithoutValue", {{"time", -1}}, true, 7},
                      OwnershipCase{"Later", {{"time", kNow + 1}, {"value", 1}}, true, 1},
                      OwnershipCase{"AtServerTime", {{"time", kNow}, {"value", 1}}, false, 0},
                      OwnershipCase{"Earlier", {{"time", kNow - 1}, {"value", 1}}, false, 0},
                      OwnershipCase{"NoTime", {{"value", 1}}, false, 0},
                      OwnershipCase{"TimeAsText", {{"time", "-1"}}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds one catalogue entry. It has the same outer shape as an entry of the owned list, with the
// pack's whole description as customData.
json Entry(const std::string& key, json data) {
    return {{"key", key}, {"customData", std::move(data)}};
}

TEST(VipCatalogueTest, TheVariantsEntryWinsAndCtrlStandsInForAMissingOne) {
    OfferScene s;
    auto* session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
    session->VipABVariant = "B";
    // Slot 0 has entries for both variants and must take B's. Slot 1 has only the ctrl entry and
    // falls back to it. Slot 2 has none, and the entry for slot 3 must be passed over.
    const json reply = json::array(
        {Entry("Vip0_ctrl", {{"sku1", "ctrl0"}}), Entry("Vip0_B", {{"sku1", "b0"}}),
         Entry("Vip1_ctrl", {{"sku1", "ctrl1"}}), Entry("Vip3_ctrl", {{"sku1", "slot3"}})});
    s.Pack(2)->sku1 = "scene";
    s.vips->SetVipPack(reply);
    EXPECT_EQ(s.Pack(0)->sku1, "b0");
    EXPECT_EQ(s.Pack(1)->sku1, "ctrl1");
    EXPECT_EQ(s.Pack(2)->sku1, "scene");  // no entry: the scene's texts stay
    EXPECT_EQ(s.Pack(3)->sku1, "");       // slots 3 to 5 take no entry
    // A reply that is not a list changes nothing: slot 0 keeps what the good reply gave it.
    s.vips->SetVipPack(json{{"not", "a list"}});
    EXPECT_EQ(s.Pack(0)->sku1, "b0");
}

// Complete catalogue entry. "valuseSet" 1 puts value1 on sale. The two durations come once as text
// and once as a number, and the second full price is 0, so both forms and the case without a
// discount are covered.
const json kFull = {{"valuseSet", 1},
                    {"value1", {{"dice1", "Dice3"}, {"pet1", "pet3"}, {"gold", 15000}}},
                    {"value2", {{"dice1", "Dice7"}, {"pet1", "pet7"}, {"suit1", "suitB"}}},
                    {"originalPrice1", 2000},
                    {"originalPrice1En", 3},
                    {"newPrice1", 1500},
                    {"originalPrice2", 0},
                    {"newPrice2", 900},
                    {"sku1", "vip1_1"},
                    {"sku2", "vip1_2"},
                    {"days1", "7"},
                    {"days2", 30}};

TEST(VipFillTest, PricesDiscountsDurationsAndProductsInBothLanguages) {
    // The texts that depend on the language; those checked against literals below must be the same
    // in both.
    struct Case {
        const char* language;
        const char *full, *gold, *days1, *days2;
    };
    for (const Case& c : {Case{"Persian", "2,000 تومان", "15,000 سکه", "برای 7 روز", "برای 30 روز"},
                          Case{"English", "03", "15,000 Coins", "for 7 days", "for 30 days"}}) {
        SCOPED_TRACE(c.language);
        OfferScene s;
        engine::Localization::SetLanguage(c.language);
        auto* pack = s.Pack(1);
        // Gives the second discount label a known text, since the point is that the fill does not
        // write to it.
        pack->off2->gameObject()->GetComponent<engine::Text>()->SetText("scene");
        // SetPack is asynchronous and its result is dropped here; the frames run afterwards let it
        // finish.
        engine::Forget(pack->SetPack(kFull));
        s.h.RunFrames(3);
        EXPECT_EQ(OfferScene::TextOf(pack->perice), c.full);
        EXPECT_EQ(OfferScene::TextOf(pack->newPrice), "1,500");
        // (2000 - 1500) / 2000 = 25 percent. The English pass shows the full price as "03" but
        // expects the same 25, so the discount comes from originalPrice1 and not from
        // originalPrice1En.
        EXPECT_EQ(OfferScene::TextOf(pack->off), "%25");
        // A full price of 0 has no discount to show: the label keeps its text.
        EXPECT_EQ(OfferScene::TextOf(pack->off2), "scene");
        EXPECT_EQ(OfferScene::TextOf(pack->newPrice2), "900");
        EXPECT_EQ(OfferScene::TextOf(pack->gold), c.gold);
        EXPECT_EQ(OfferScene::TextOf(pack->days1), c.days1);
        EXPECT_EQ(OfferScene::TextOf(pack->days2), c.days2);
        EXPECT_EQ(pack->price, 1500);
        EXPECT_EQ(pack->price2, 900);
        EXPECT_EQ(pack->sku1, "vip1_1");
        EXPECT_EQ(pack->sku2, "vip1_2");
        // The copy is filled from the same entry.
        EXPECT_EQ(OfferScene::TextOf(pack->popUp->perice), c.full);
        EXPECT_EQ(pack->popUp->sku2, "vip1_2");
    }
    // The language is global and is put back for the tests that follow.
    engine::Localization::SetLanguage("Persian");
}

// Below ten a zero is put in front, which is why the English full price of 3 reads "03" above.
// Groups are counted from the right, so 1234567 has a lone digit in the first one.
TEST(VipFillTest, MoneyIsGroupedByThreeWithAtLeastTwoDigits) {
    EXPECT_EQ(VipPack::BackMoneyFormat(5), "05");
    EXPECT_EQ(VipPack::BackMoneyFormat(0), "00");
    EXPECT_EQ(VipPack::BackMoneyFormat(150000), "150,000");
    EXPECT_EQ(VipPack::BackMoneyFormat(1234567), "1,234,567");
}

// A fill of an unowned pack takes the set named by "valuseSet", here 1. It marks that set's cards
// as VIP and draws their pictures, but must not give the items: muSumInt would be -1 if the player
// had them for good.
TEST(VipFillTest, TheSetOnSaleIsMarkedAndDrawnButGivesNothingUnowned) {
    OfferScene s;
    auto* pack = s.Pack(1);
    engine::Forget(pack->SetPack(kFull));
    s.h.RunFrames(5);
    EXPECT_EQ(pack->diceName, "Dice3");
    EXPECT_EQ(pack->petImage, "pet3");
    auto* dice = s.dices->Find("Dice3");
    EXPECT_TRUE(dice->vip);
    // The marked card points to the pop-up copy, not to the shop card that was filled.
    EXPECT_EQ(dice->vipObject.TryGet(), pack->popUp->gameObject());
    EXPECT_TRUE(s.pets->Find("pet3")->vip);
    // Set 2 is in the entry but not on sale, so its cards stay unmarked.
    EXPECT_FALSE(s.dices->Find("Dice7")->vip);
    EXPECT_NE(dice->muSumInt, -1);
    // Both textures of the dice skin, the first on die 1; the pet's picture.
    EXPECT_EQ(OfferScene::SpriteOf(pack->diceObj1), "Dice3-a");
    EXPECT_EQ(OfferScene::SpriteOf(pack->diceObj2), "Dice3-b");
    EXPECT_EQ(OfferScene::SpriteOf(pack->pet), "pet3-pic");
    EXPECT_EQ(OfferScene::SpriteOf(pack->popUp->diceObj2), "Dice3-b");
    EXPECT_EQ(OfferScene::SpriteOf(pack->popUp->pet), "pet3-pic");
}

TEST(VipFillTest, AnOwnedPackShowsAndGivesTheSetBoughtNotTheOneOnSale) {
    OfferScene s;
    // The owned list comes before the fill, so the fill already finds the pack owned with set 2,
    // although the catalogue has set 1 on sale.
    s.vips->SetVip(json::array({Owned("Vip1", -1, 2)}), kNow);
    auto* pack = s.Pack(1);
    engine::Forget(pack->SetPack(kFull));
    s.h.RunFrames(5);
    EXPECT_EQ(pack->diceName, "Dice7");
    EXPECT_EQ(pack->petImage, "pet7");
    EXPECT_EQ(pack->suit1Name, "suitB");
    EXPECT_EQ(s.dices->Find("Dice7")->muSumInt, -1);
    EXPECT_EQ(s.pets->Find("pet7")->muSumInt, -1);
    EXPECT_EQ(s.suits->Find("suitB")->muSumInt, -1);
    // Set 1 is what new buyers would get; an owner of set 2 must not receive it as well.
    EXPECT_NE(s.dices->Find("Dice3")->muSumInt, -1);
    EXPECT_EQ(OfferScene::SpriteOf(pack->suit1), "suitB");
    // The copy follows the shop card's set.
    EXPECT_EQ(pack->popUp->diceName, "Dice7");
    EXPECT_EQ(OfferScene::SpriteOf(pack->popUp->pet), "pet7-pic");
}

TEST(VipFillTest, ANameOfNoCardIsSkippedAndTheFillGoesOn) {
    OfferScene s;
    json d = kFull;
    // Only suitA has a card. Its picture and mark show that the three unknown names were passed
    // over without ending the fill.
    d["value1"] = {{"dice1", "Dice99"}, {"pet1", "nobody"}, {"suit1", "ghost"}, {"suit2", "suitA"}};
    auto* pack = s.Pack(1);
    engine::Forget(pack->SetPack(d));
    s.h.RunFrames(5);
    EXPECT_EQ(OfferScene::SpriteOf(pack->diceObj1), "");
    EXPECT_EQ(OfferScene::SpriteOf(pack->suit2), "suitA");
    EXPECT_TRUE(s.suits->Find("suitA")->vip);
    // The copy has its product too, so the fill got as far as the pop-up.
    EXPECT_EQ(pack->popUp->sku1, "vip1_1");
}

// The rule is not the one C++ has for numbers: 0 and the text "0" count as set. Only false, null,
// an empty text and the word "false" in any case of letters tried here leave a key unset.
TEST(VipFillTest, ContentKeysCountWhenTheyReadAsTrue) {
    struct Case {
        const char* name;
        json value;
        bool set;
    };
    const Case cases[] = {{"True", true, true},    {"FalseWord", "FALSE", false},
                          {"Empty", "", false},    {"ZeroNumber", 0, true},
                          {"ZeroText", "0", true}, {"JsonFalse", false, false},
                          {"Null", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferScene s;
        auto* pack = s.Pack(1);
        pack->diceName = "before";
        // The same value goes under two flags and a name, so all three must follow one rule. For
        // the name only the change from "before" matters, not what it becomes.
        pack->SetValue1({{"freeChat", c.value}, {"goldName", c.value}, {"dice1", c.value}});
        EXPECT_EQ(pack->freeChat, c.set);
        EXPECT_EQ(pack->goldName, c.set);
        EXPECT_EQ(pack->diceName != "before", c.set);
    }
}

TEST(VipFillTest, ANewerFillOfTheCardWinsOverAnOlderOneStillLoading) {
    OfferScene s;
    // pet7's picture is held already, pet3's is not: the newer fill finishes first.
    engine::Forget(engine::AssetCatalogue::LoadSpriteAsync("pet7-pic"));
    // Runs the queued main-thread work, so the picture is held before either fill starts.
    engine::MainThread::Drain();
    auto* pack = s.Pack(1);
    json older = kFull;
    older["value1"] = {{"pet1", "pet3"}, {"gold", 100}};
    json newer = kFull;
    newer["value1"] = {{"pet1", "pet7"}, {"gold", 200}};
    // Both fills start with no frame between them, so the older one is still waiting for pet3's
    // picture when the newer one begins. When that picture arrives, it must not replace pet7's, on
    // the card or on the copy.
    engine::Forget(pack->SetPack(older));
    engine::Forget(pack->SetPack(newer));
    s.h.RunFrames(5);
    EXPECT_EQ(OfferScene::SpriteOf(pack->pet), "pet7-pic");
    EXPECT_EQ(OfferScene::TextOf(pack->popUp->gold), "200 سکه");
    EXPECT_EQ(OfferScene::SpriteOf(pack->popUp->pet), "pet7-pic");
}

// The purchase callback works on what the last fill left in the pack, so the fill has to be
// finished before CallBackBuy runs.
TEST(VipGrantTest, ABoughtPackIsSoldWithItsCopyAndGivesItsPerksAndItems) {
    OfferScene s;
    json d = kFull;
    // Changes a local copy; kFull itself is shared by the tests and constant.
    d["value1"]["freeChat"] = true;
    auto* pack = s.Pack(1);
    engine::Forget(pack->SetPack(d));
    s.h.RunFrames(5);
    pack->CallBackBuy();
    // The shop card and its pop-up must both turn to sold, or the player could still see a buy
    // button on one of them.
    for (auto* p : {pack, pack->popUp.TryGet()}) {
        EXPECT_TRUE(p->packBuy);
        EXPECT_TRUE(p->soldOut->activeSelf());
        EXPECT_FALSE(p->buyButton->activeSelf());
        EXPECT_FALSE(p->light->activeSelf());
    }
    // typeStatus collects the free chat changes. This pack's set has freeChat, so exactly one true
    // is expected.
    EXPECT_EQ(s.typeStatus, std::vector<bool>{true});
    EXPECT_EQ(s.dices->Find("Dice3")->muSumInt, -1);
    EXPECT_EQ(s.pets->Find("pet3")->muSumInt, -1);

    // A slot whose card has no copy: only the card is sold.
    auto* plain = s.Pack(4);
    // The item checks above concern slot 1; here the callback must cope with a card whose pop-up
    // reference is empty. The size stays 1, the single entry from the first pack.
    plain->CallBackBuy();
    EXPECT_TRUE(plain->soldOut->activeSelf());
    EXPECT_EQ(s.typeStatus.size(), 1u);  // no free chat in that pack
}

TEST(VipGrantTest, BuyingADurationStartsTheStorePurchaseOfItsProductAndPrice) {
    OfferScene s;
    auto* pack = s.Pack(1);
    engine::Forget(pack->SetPack(kFull));
    s.h.RunFrames(3);
    // The 30-day button stands for the second product, so the store must get sku2 and newPrice2,
    // "vip1_2" for 900, and not the first pair, "vip1_1" for 1,500.
    pack->BuyPack30();
    s.h.RunFrames(2);
    EXPECT_TRUE(s.menu->loadingInMenu->activeSelf());
    EXPECT_TRUE(s.store->PurchaseRunning());
    EXPECT_EQ(s.store->packSku, "vip1_2");
    EXPECT_EQ(s.store->amount, 900);
}

}  // namespace
}  // namespace forest
