// The suit shop: hidden categories, free suits, the first-suit picker and its closing, the
// account avatar, the face skin a suit change takes off, and the order.
#include "items/SuitManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/RtlText.h"
#include "items/ShopFixture.h"
#include "items/SuitConfig.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;

// Fills the fields by category: a free suit is marked infinity, a coin suit costs 100 and the
// others 0. Without a sort the record gets 999, which places it behind the catalogue's suits in a
// rising order.
Suit Record(const std::string& id, SuitCategory tag, int sort = 999) {
    Suit r;
    r.id = id;
    r.itemName = "لباس";
    r.itemNameEn = "Suit";
    r.tag = tag;
    r.sort = sort;
    r.infinity = tag == SuitCategory::Free;
    r.price = tag == SuitCategory::Coin ? 100 : 0;
    return r;
}

// BoyJean free, BoyOral video, GirlShirt and BoyKing coin, an event and an off suit.
std::vector<Suit> Catalogue() {
    return {Record("BoyKing", SuitCategory::Coin, 3),    Record("BoyJean", SuitCategory::Free, 5),
            Record("SquidGold", SuitCategory::Event, 1), Record("BoyOral", SuitCategory::Video, 2),
            Record("GirlShirt", SuitCategory::Coin, 4),  Record("Joker", SuitCategory::Off, 0)};
}

struct SuitShop {
    testkit::Harness h{0.02};
    ShopWorld world;
    SuitManager* manager = nullptr;

    // Builds a ready shop. The card template and the SuitConfig have to be there before SetSuit,
    // which makes the cards from them; the frame run before it lets the new components start.
    // SetSuit must also finish at once, as the tests use the cards straight after.
    explicit SuitShop(std::vector<Suit> records = Catalogue()) {
        engine::Localization::SetLanguage("English");
        engine::Object::RegisterTemplate("SuitCard", [](GameObject& root) {
            auto* card = root.AddComponent<SuitItem>();
            AddParts(root, *card);
            card->NameText =
                GameObject::Create("name", root.transform())->AddComponent<engine::RtlText>();
            card->arrow = Child(&root, "arrow");
        });
        GameObject::Create("config")->AddComponent<SuitConfig>()->suit = std::move(records);
        manager = GameObject::Create("suits")->AddComponent<SuitManager>();
        manager->itemTemplate = "SuitCard";
        manager->parent = GameObject::Create("cards")->transform();
        h.RunFrame();
        auto built = manager->SetSuit();
        EXPECT_TRUE(built.IsCompleted() && built.Result());
    }
    SuitItem& Card(const std::string& name) {
        SuitItem* c = manager->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& c : manager->suits) names.push_back(c->itemName);
        return names;
    }
    std::vector<std::string> Arrows() const {
        std::vector<std::string> names;
        for (const auto& c : manager->suits)
            if (On(c->arrow)) names.push_back(c->itemName);
        return names;
    }
    // A server reply takes effect over the following frames, so a test runs these two before it
    // reads the outcome.
    void Settle() { h.RunFrames(2); }
};

TEST(SuitShopBuild, EventAndOffHiddenFreeOwned) {
    SuitShop s;
    EXPECT_FALSE(s.Card("SquidGold").gameObject()->activeSelf());
    EXPECT_FALSE(s.Card("Joker").gameObject()->activeSelf());
    // Cards stand 250 apart in record order and hidden ones take no room: BoyKing at 0, BoyJean at
    // 250, SquidGold skipped, so BoyOral is at 500.
    EXPECT_FLOAT_EQ(s.Card("BoyOral").transform()->localPosition().x, 500);
    SuitItem& jean = s.Card("BoyJean");
    EXPECT_TRUE(jean.used);
    EXPECT_TRUE(On(jean.useButton));
    EXPECT_TRUE(On(jean.myInfinity));
    EXPECT_FALSE(On(jean.infinity));
    EXPECT_EQ(jean.Texture, "BoyJean");
}

TEST(SuitGrant, HiddenSuitsShowOnlyWhenGranted) {
    SuitShop s;
    s.manager->SutInv(json::parse(R"([{"key": "SquidGold", "customData": {"sum": 0}},
                                      {"key": "Joker", "customData": {"sum": -3}},
                                      {"key": "SuitUsed", "customData": {"itemid": "BoyJean"}}])"));
    EXPECT_FALSE(s.Card("SquidGold").gameObject()->activeSelf());
    EXPECT_TRUE(s.Card("Joker").gameObject()->activeSelf());  // the list shows any sum but 0
    EXPECT_FALSE(s.Card("Joker").used);

    // A grant adds to the sum and also brings the hidden card up: 10 first, then 10 + 5 = 15.
    s.Card("SquidGold").SetPetInventory(10);
    EXPECT_TRUE(s.Card("SquidGold").gameObject()->activeSelf());
    EXPECT_EQ(s.Card("SquidGold").muSumInt, 10);
    s.Card("SquidGold").SetPetInventory(5);
    EXPECT_EQ(s.Card("SquidGold").muSumInt, 15);
}

TEST(SuitPicker, NoWornSuitOpensThePickerWithOwnedFirst) {
    SuitShop s;
    // An inventory without a SuitUsed entry means that nothing is worn, which opens the picker.
    // BoyJean, the one owned suit, moves to the front and the others keep their record order, so
    // the sort values play no part. With the back button hidden, the way out is to choose a suit.
    s.manager->SutInv(json::array());
    EXPECT_TRUE(s.manager->PickerOpen());
    // The first four cards of the list, hidden ones counted.
    EXPECT_EQ(s.Arrows(), (std::vector<std::string>{"BoyJean", "BoyKing", "SquidGold", "BoyOral"}));
    EXPECT_TRUE(On(s.world.menu->suitShop));
    EXPECT_FALSE(On(s.world.menu->suitBackButton));
    EXPECT_EQ(s.Order().front(), "BoyJean");
}

TEST(SuitPicker, ArrowsOnTheCardsThereAreWhenFewerThanFour) {
    SuitShop s({Record("BoyJean", SuitCategory::Free), Record("BoyKing", SuitCategory::Coin)});
    // The arrows must stop at the end of a list of two cards rather than reach for four.
    s.manager->SutInv(json::array());
    EXPECT_EQ(s.Arrows(), (std::vector<std::string>{"BoyJean", "BoyKing"}));
}

// The first choice closes the picker and stores the tutorial step; later equips keep a step
// that is further on.
TEST(SuitPicker, FirstChoiceStoresTheStepLaterEquipsLeaveIt) {
    SuitShop s;
    engine::Prefs::SetInt("Tutorial", 0);
    s.manager->SutInv(json::array());
    s.Card("BoyJean").Use();
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "changeSuit2");
    EXPECT_EQ(s.world.server.calls[0].payload,
              json::parse(R"({"itemName": "BoyJean", "vip": false})"));
    // lastSuit is empty because no suit was worn before. The successful reply, not the tap, is
    // what closes the picker and writes the step.
    s.world.server.Reply({{"lastSuit", ""}, {"newSuit", "BoyJean"}, {"lastSkin", ""}});
    s.Settle();
    EXPECT_FALSE(s.manager->PickerOpen());
    EXPECT_TRUE(s.Arrows().empty());
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial", 0), 2);
    EXPECT_TRUE(On(s.world.menu->suitBackButton));
    EXPECT_FALSE(On(s.world.menu->suitShop));

    // Step 4 is past the 2 that the first choice stores, so the second equip must leave it at 4.
    // The back button is switched off by hand to show that an equip brings it back even with no
    // picker open.
    engine::Prefs::SetInt("Tutorial", 4);
    s.Card("BoyKing").SetPetInventory(10);
    s.world.menu->suitBackButton->SetActive(false);
    s.Card("BoyKing").Use();
    s.world.server.Reply({{"lastSuit", "BoyJean"}, {"newSuit", "BoyKing"}, {"lastSkin", ""}});
    s.Settle();
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial", 0), 4);
    EXPECT_TRUE(On(s.world.menu->suitBackButton));
    EXPECT_TRUE(s.Card("BoyKing").equip);
    EXPECT_FALSE(s.Card("BoyJean").equip);
}

TEST(SuitPicker, AnEquipErrorKeepsItOpen) {
    SuitShop s;
    engine::Prefs::SetInt("Tutorial", 0);
    s.manager->SutInv(json::array());
    s.Card("BoyJean").Use();
    // An error reply must change nothing that an equip would have changed: the picker, its four
    // arrows, step 0 and the avatar stay as they were, and the error panel comes up.
    s.world.server.Reply({{"Error", "error"}});
    s.Settle();
    EXPECT_TRUE(s.manager->PickerOpen());
    EXPECT_EQ(s.Arrows().size(), 4u);
    EXPECT_TRUE(On(s.world.menu->error));
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial", 0), 0);
    EXPECT_TRUE(s.world.avatars.empty());
}

TEST(SuitEquip, TheAvatarFollowsAndTheLastFaceSkinIsTakenOff) {
    SuitShop s;
    s.manager->SutInv(json::parse(R"([{"key": "SuitUsed", "customData": {"itemid": "BoyJean"}}])"));
    s.Card("BoyOral").SetPetInventory(-1);
    s.Card("BoyOral").Use();
    // lastSkin names the face skin that the suit change displaces, and the shop passes it on to be
    // taken off along with the avatar update.
    s.world.server.Reply({{"lastSuit", "BoyJean"}, {"newSuit", "BoyOral"}, {"lastSkin", "Skin3"}});
    s.Settle();
    EXPECT_EQ(s.world.avatars, (std::vector<std::string>{"BoyOral"}));
    EXPECT_EQ(s.world.skinsOff, (std::vector<std::string>{"Skin3"}));
    EXPECT_FALSE(s.manager->PickerOpen());

    // A reply naming no card updates nothing.
    s.Card("BoyOral").Use();
    s.world.server.Reply({{"lastSuit", ""}, {"newSuit", "Nobody"}, {"lastSkin", ""}});
    s.Settle();
    EXPECT_EQ(s.world.avatars.size(), 1u);
}

TEST(SuitEquip, AnUnownedWornSuitAsksForTheDefault) {
    SuitShop s;
    // GirlShirt is a coin suit with no grant here, so it is worn but not owned. The manager just
    // asks the loadout for the default at this point; the changeSuitDef request goes out when
    // UseDef is called.
    s.manager->SutInv(
        json::parse(R"([{"key": "SuitUsed", "customData": {"itemid": "GirlShirt"}}])"));
    EXPECT_EQ(s.world.loadout.log, (std::vector<std::string>{"default suit"}));
    s.Card("GirlShirt").UnEquip();  // the worn suit's unequip button sends nothing
    EXPECT_TRUE(s.world.server.calls.empty());
    s.manager->UseDef();
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "changeSuitDef");
    s.world.server.Reply({{"lastSuit", "GirlShirt"}, {"newSuit", "BoyJean"}, {"lastSkin", ""}});
    s.Settle();
    EXPECT_TRUE(s.Card("BoyJean").equip);
    EXPECT_EQ(s.world.avatars, (std::vector<std::string>{"BoyJean"}));
}

struct OrderCase {
    const char* name;
    const char* worn;  // "" for none
    std::vector<std::string> order;
};

class SuitOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SuitOrder, WornFirstThenSortOrOwnedFirst) {
    const OrderCase& c = GetParam();
    SuitShop s;
    json list = json::array({{{"key", "GirlShirt"}, {"customData", {{"sum", 3}}}}});
    if (*c.worn) list.push_back({{"key", "SuitUsed"}, {"customData", {{"itemid", c.worn}}}});
    s.manager->SutInv(list);
    EXPECT_EQ(s.Order(), c.order);
    // Visible cards must close up: in the first case Joker and SquidGold are hidden, so GirlShirt
    // is at 0, BoyOral at 250, BoyKing at 500 and BoyJean at 750.
    float x = 0;
    for (const auto& name : c.order) {
        auto& card = s.Card(name);
        if (!card.gameObject()->activeSelf()) continue;
        EXPECT_FLOAT_EQ(card.transform()->localPosition().x, x) << name;
        x += 250;
    }
}

// With GirlShirt worn it leads and the rest follow by rising sort: 0, 1, 2, 3, 5. With none worn
// the owned BoyJean and GirlShirt lead and the rest keep record order, which puts BoyKing (3)
// before SquidGold (1). The lambda's result becomes part of the test name, where GoogleTest allows
// no spaces.
INSTANTIATE_TEST_SUITE_P(Rules, SuitOrder,
                         ::testing::Values(OrderCase{"WornThenSort",
                                                     "GirlShirt",
                                                     {"GirlShirt", "Joker", "SquidGold", "BoyOral",
                                                      "BoyKing", "BoyJean"}},
                                           OrderCase{"NoneWornOwnedFirst",
                                                     "",
                                                     {"BoyJean", "GirlShirt", "BoyKing",
                                                      "SquidGold", "BoyOral", "Joker"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuitVideo, BoyOralAndGirlOralHaveSlots) {
    SuitShop s({Record("BoyOral", SuitCategory::Video), Record("GirlOral", SuitCategory::Video),
                Record("BoyJean", SuitCategory::Free)});
    // Each video suit has its own ad slot, 4 for BoyOral and 5 for GirlOral. BoyJean has none, so
    // its call adds no entry.
    for (const char* name : {"BoyOral", "GirlOral", "BoyJean"}) s.Card(name).Video();
    EXPECT_EQ(s.world.ads, (std::vector<int>{4, 5}));
}

TEST(SuitGamesLeft, TheLastGameAsksForTheDefaultSuit) {
    SuitShop s;
    SuitItem& king = s.Card("BoyKing");
    king.SetPetInventory(1);
    // The first call takes the sum from 1 to 0 and logs both messages; the second finds 0 and must
    // neither go below it nor log them again.
    king.decSum();
    king.decSum();  // nothing below 0
    EXPECT_EQ(king.muSumInt, 0);
    EXPECT_FALSE(king.used);
    EXPECT_EQ(s.world.loadout.log, (std::vector<std::string>{"suit sum 0", "default suit"}));
}

}  // namespace
}  // namespace forest
