// The dice-skin shop: building, grants, the inventory list, the card order, the table rule, the
// video slots, and buying and equipping against a scripted server.
#include "items/DiceManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/PlayerStatPanel.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "items/DiceConfig.h"
#include "items/ItemPorts.h"
#include "items/ShopFixture.h"
#include "items/TableReward.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;

// Builds a small dice shop from hand-written catalogue records and drives its cards the way a
// player, an inventory list or a server reply would. Each test hands its records to Shop, whose
// constructor has DiceManager turn them into cards named by position, "Dice0" upwards. Counts then
// arrive through SetDiceInventory or DiceInv, while Buy and Use leave a call in the scripted
// server that the test answers before letting frames run. Results are read from card flags,
// visible buttons, the wallet and two logs, one of ads and one of loadout changes.
Dice Record(DiceCategory tag, int price, bool forGood = false, int sum = 10) {
    Dice d;
    d.diceName = "تاس";
    d.diceNameEn = "Dice";
    d.diceTag = tag;
    d.price = price;
    d.infinity = forGood;
    d.sum = sum;
    d.diceTexture1 = "dice-a";
    d.diceTexture2 = "dice-b";
    return d;
}

struct Shop {
    // The references below bind to members of world, so world has to stay declared ahead of them;
    // members are initialised in declaration order.
    testkit::Harness h{0.02};
    ShopWorld world;
    ScriptedServer& server = world.server;
    MenuManager* menu = world.menu;
    Stat* stat = world.stat;
    std::vector<int>& ads = world.ads;
    std::vector<std::string>& loadout = world.loadout.log;
    CurancyManager* wallet = nullptr;
    DiceConfig* config = nullptr;
    DiceManager* manager = nullptr;

    explicit Shop(std::vector<Dice> records) {
        engine::Localization::SetLanguage("English");
        // The template has to be registered before SetDice runs, because the manager is given just
        // its name, "DiceCard", to build cards from.
        engine::Object::RegisterTemplate("DiceCard", [](GameObject& root) {
            auto* card = root.AddComponent<Item>();
            AddParts(root, *card);
            card->diceNameText =
                GameObject::Create("name", root.transform())->AddComponent<engine::RtlText>();
        });
        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->noCurrency = Child(wallet->gameObject(), "noCurrency");
        config = GameObject::Create("config")->AddComponent<DiceConfig>();
        config->dice = std::move(records);
        manager = GameObject::Create("dice")->AddComponent<DiceManager>();
        manager->itemTemplate = "DiceCard";
        manager->diceParent = GameObject::Create("cards")->transform();
        manager->reward1 = GameObject::Create("reward1")->AddComponent<TableReward>();
        h.RunFrame();
        // No frame runs between the call and the check, so the build has to finish inside SetDice
        // itself. Result is read after IsCompleted has said yes.
        auto built = manager->SetDice();
        EXPECT_TRUE(built.IsCompleted() && built.Result());
    }
    // Looks a card up by name rather than by position, so a test can keep using "Dice1" after
    // SetOrderDice has moved it.
    Item& Card(const std::string& name) {
        Item* c = manager->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Reads the manager's list as it stands: catalogue order right after the build, sorted order
    // once SetOrderDice or DiceInv has run.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& c : manager->dices) names.push_back(c->diceName);
        return names;
    }
    float X(const std::string& name) { return Card(name).transform()->localPosition().x; }
    // Gives the code waiting on a server reply two frames to resume, so call it between Reply or
    // Fail and the checks.
    void Settle() { h.RunFrames(2); }
};

TEST(DiceShopBuild, NamesCountEveryRecordAndHiddenCardsGiveBackTheirSlot) {
    Shop s({Record(DiceCategory::Coin, 100), Record(DiceCategory::Video, 0),
            Record(DiceCategory::Off, 50), Record(DiceCategory::Coin, 200),
            Record(DiceCategory::Table, 0, true)});
    // The hidden Off record still uses up a name: index 2 becomes "Dice2", and the next record is
    // "Dice3", not "Dice2". Server payloads and inventory entries refer to cards by these names.
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Dice0", "Dice1", "Dice2", "Dice3", "Dice4"}));
    EXPECT_FALSE(s.Card("Dice2").gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(s.X("Dice0"), 0);
    EXPECT_FLOAT_EQ(s.X("Dice1"), 250);
    // Cards stand 250 apart. Dice2 is hidden and takes no slot, so Dice3 lands at 2 * 250 = 500
    // and Dice4 at 3 * 250 = 750.
    EXPECT_FLOAT_EQ(s.X("Dice3"), 500);
    EXPECT_FLOAT_EQ(s.X("Dice4"), 750);
    EXPECT_TRUE(On(s.Card("Dice0").buyButton));
    EXPECT_TRUE(On(s.Card("Dice1").videoButton));
    EXPECT_TRUE(s.Card("Dice1").video);
    EXPECT_TRUE(On(s.Card("Dice4").tableButton));
    EXPECT_TRUE(On(s.Card("Dice4").infinity));
    EXPECT_TRUE(On(s.Card("Dice0").SumOrder));

    // A second build must not add a second set of cards. Both the manager's list and the parent's
    // children have to stay at five, the hidden card included.
    auto again = s.manager->SetDice();
    EXPECT_TRUE(again.IsCompleted() && again.Result());
    EXPECT_EQ(s.manager->dices.size(), 5u);
    EXPECT_EQ(s.manager->diceParent->childCount(), 5);
}

// Grants on a `Coin` dice (not sold for good) that first holds `count`.
struct GrantCase {
    const char* name;
    int count;  // -1 for good, 0 not owned, 3 games left
    // The amount passed to the second grant, after count has set the starting state.
    int n;
    // A grant of 0 or -3 leaves the old number standing, so this can still be 3 on a card that is
    // no longer owned; used, not the count, tells ownership.
    int countAfter;
    bool used;
    bool forGood;  // infinityBool
    // Visibility expected after the second grant. Marks can pile up: 3 then -1 leaves mySum on
    // from the first grant and adds myInfinity, while -1 on an unowned card leaves SumOrder on and
    // mySum off.
    bool buy, use, mySum, myInfinity, sumOrder;
};

class DiceGrant : public ::testing::TestWithParam<GrantCase> {};

TEST_P(DiceGrant, CountFlagsAndButtons) {
    const GrantCase& c = GetParam();
    Shop s({Record(DiceCategory::Coin, 100)});
    Item& card = s.Card("Dice0");
    // A count of 0 skips the first grant, so the card is still as SetDice left it. That keeps "not
    // owned" apart from "was granted 0".
    if (c.count != 0) card.SetDiceInventory(c.count);
    card.SetDiceInventory(c.n);
    EXPECT_EQ(card.muSumInt, c.countAfter);
    EXPECT_EQ(card.used, c.used);
    EXPECT_EQ(card.infinityBool, c.forGood);
    EXPECT_EQ(On(card.buyButton), c.buy);
    EXPECT_EQ(On(card.useButton), c.use);
    EXPECT_EQ(On(card.mySum), c.mySum);
    EXPECT_EQ(On(card.myInfinity), c.myInfinity);
    EXPECT_EQ(On(card.SumOrder), c.sumOrder);
    EXPECT_TRUE(card.gameObject()->activeSelf());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, DiceGrant,
    ::testing::Values(
        GrantCase{.name = "ForGoodOnNone", .count = 0, .n = -1, .countAfter = -1, .used = true, .forGood = true, .buy = false, .use = true, .mySum = false, .myInfinity = true, .sumOrder = true},
        GrantCase{.name = "ForGoodOnCounted", .count = 3, .n = -1, .countAfter = -1, .used = true, .forGood = true, .buy = false, .use = true, .mySum = true, .myInfinity = true, .sumOrder = false},
        GrantCase{.name = "ForGoodOnForGood", .count = -1, .n = -1, .countAfter = -1, .used = true, .forGood = true, .buy = false, .use = true, .mySum = false, .myInfinity = true, .sumOrder = true},
        GrantCase{.name = "ZeroOnForGoodChangesNothing", .count = -1, .n = 0, .countAfter = -1, .used = true, .forGood = true, .buy = false, .use = true, .mySum = false, .myInfinity = true, .sumOrder = true},
        GrantCase{.name = "FiveOnForGoodChangesNothing", .count = -1, .n = 5, .countAfter = -1, .used = true, .forGood = true, .buy = false, .use = true, .mySum = false, .myInfinity = true, .sumOrder = true},
        GrantCase{.name = "ZeroOnNone", .count = 0, .n = 0, .countAfter = 0, .used = false, .forGood = false, .buy = true, .use = false, .mySum = false, .myInfinity = false, .sumOrder = true},
        GrantCase{.name = "ZeroOnCountedKeepsTheCount", .count = 3, .n = 0, .countAfter = 3, .used = false, .forGood = false, .buy = true, .use = false, .mySum = false, .myInfinity = false, .sumOrder = true},
        GrantCase{.name = "MinusThreeOnCounted", .count = 3, .n = -3, .countAfter = 3, .used = false, .forGood = false, .buy = true, .use = false, .mySum = false, .myInfinity = false, .sumOrder = true},
        GrantCase{.name = "MinusThreeOnNone", .count = 0, .n = -3, .countAfter = 0, .used = false, .forGood = false, .buy = true, .use = false, .mySum = false, .myInfinity = false, .sumOrder = true},
        GrantCase{.name = "FiveOnNone", .count = 0, .n = 5, .countAfter = 5, .used = true, .forGood = false, .buy = false, .use = true, .mySum = true, .myInfinity = false, .sumOrder = false},
        GrantCase{.name = "FiveOnThreeReplaces", .count = 3, .n = 5, .countAfter = 5, .used = true, .forGood = false, .buy = false, .use = true, .mySum = true, .myInfinity = false, .sumOrder = false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DiceGrantCategories, VideoAndForGoodRecordsComeBackAsAtSetUp) {
    Shop s({Record(DiceCategory::Video, 0), Record(DiceCategory::Coin, 100, true)});
    Item& video = s.Card("Dice0");
    // Owning the dice hides the ad button; the grant of 0 below has to bring that button back, not
    // the buy button a Coin card would show.
    video.SetDiceInventory(5);
    EXPECT_FALSE(On(video.videoButton));
    video.SetDiceInventory(0);
    EXPECT_TRUE(On(video.videoButton));
    EXPECT_TRUE(video.video);
    EXPECT_FALSE(On(video.buyButton));

    Item& forGood = s.Card("Dice1");
    forGood.SetDiceInventory(3);
    forGood.SetDiceInventory(0);
    // The record itself is sold for good, so infinityBool is true even though the card is back on
    // sale with its buy button showing. Do not read this flag alone as proof of ownership.
    EXPECT_TRUE(forGood.infinityBool);
    EXPECT_TRUE(On(forGood.myInfinity));
    EXPECT_FALSE(On(forGood.infinity));
    EXPECT_TRUE(On(forGood.buyButton));
}

TEST(DiceTableRule, TwoPlayerWinsUnlockOnSetUpUnequipAndGrantInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Shop s({Record(DiceCategory::Table, 0, false, 10)});
        // Has to come after Shop, whose constructor sets English, and before the grant that writes
        // the label. Set any earlier, the Persian pass would run in English.
        engine::Localization::SetLanguage(language);
        // One win short of the record's sum, which is 10 here and serves as the number of wins
        // needed. At 9 the card stays locked, at 10 it unlocks.
        s.stat->Win2 = 9;
        Item& card = s.Card("Dice0");
        card.SetDiceInventory(0);
        EXPECT_EQ(s.manager->reward1->diceId, "Dice0");  // the card fills the unlock panel
        EXPECT_EQ(s.manager->reward1->allWin, 10);
        const std::string label =
            std::string(language) == "Persian" ? "دو نفره بازی کن" : "Play 2P";
        EXPECT_EQ(card.tableText->text(), label);
        EXPECT_TRUE(On(card.tableButton));
        EXPECT_FALSE(card.used);

        s.stat->Win2 = 10;
        card.OnEquipCue();  // leaves the equipped state: the rule runs again
        EXPECT_TRUE(card.used);
        EXPECT_FALSE(On(card.tableButton));
        EXPECT_TRUE(On(card.useButton));
        // Unlocking by this route leaves the for-good mark hidden, unlike the grant further down.
        EXPECT_FALSE(On(card.myInfinity));

        // Cleared by hand so that the check below proves the grant ran the rule again, and does
        // not just see the earlier unlock.
        card.used = false;
        card.SetDiceInventory(0);  // from a grant the unlock also shows the mark
        EXPECT_TRUE(card.used);
        EXPECT_TRUE(On(card.myInfinity));
    }
}

TEST(DiceVideo, OnlyDiceThreeAndFiveHaveAdSlots) {
    // Six records are needed for a card named "Dice5" to exist. Four cards are pressed but two ads
    // are logged: Dice3 asks for slot 2, then Dice5 for slot 3.
    std::vector<Dice> records(6, Record(DiceCategory::Video, 0));
    Shop s(records);
    for (const char* name : {"Dice0", "Dice3", "Dice4", "Dice5"}) s.Card(name).Video();
    EXPECT_EQ(s.ads, (std::vector<int>{2, 3}));
}

TEST(DiceInventory, SameCardTwiceLastCountWinsThenTheEquippedEntry) {
    Shop s({Record(DiceCategory::Coin, 100), Record(DiceCategory::Coin, 300)});
    // The later count replaces the earlier one, giving 7 and not 3 + 7 = 10. The equipped entry
    // takes effect although it stands between the two counts, and "Dice9", which has no card, is
    // passed over.
    s.manager->DiceInv(json::parse(R"([
        {"key": "Dice1", "customData": {"sum": 3}},
        {"key": "DiceUsed", "customData": {"itemid": "Dice1"}},
        {"key": "Dice1", "customData": {"sum": 7}},
        {"key": "Dice9", "customData": {"sum": 4}},
        {"key": "Dice0"}
    ])"));
    EXPECT_EQ(s.Card("Dice1").muSumInt, 7);
    EXPECT_TRUE(s.Card("Dice1").equip);
    EXPECT_TRUE(On(s.Card("Dice1").equipButton));
    EXPECT_FALSE(s.Card("Dice0").used);  // a missing count reads 0
    // Nothing here calls SetOrderDice, so DiceInv has to sort the cards itself; the equipped Dice1
    // moves ahead of Dice0.
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Dice1", "Dice0"}));
    EXPECT_EQ(s.loadout, (std::vector<std::string>{"dice Dice1"}));
    // Applying a list that already names the equipped dice must not send that choice back to the
    // server.
    EXPECT_TRUE(s.server.calls.empty());
}

TEST(DiceInventory, AnEquippedEntryTheClientDoesNotOwnIsTakenOff) {
    Shop s({Record(DiceCategory::Coin, 100)});
    // Three entries that cannot be equipped: Dice0 has a card but no grant, the second id is
    // empty, and Dice7 has no card. Together they lead to one request, with an empty itemName, and
    // one switch to the default dice.
    s.manager->DiceInv(json::parse(R"([{"key": "DiceUsed", "customData": {"itemid": "Dice0"}},
                                       {"key": "DiceUsed", "customData": {"itemid": ""}},
                                       {"key": "DiceUsed", "customData": {"itemid": "Dice7"}}])"));
    ASSERT_EQ(s.server.calls.size(), 1u);
    EXPECT_EQ(s.server.calls[0].id, "changeDice2");
    EXPECT_EQ(s.server.calls[0].payload, json::parse(R"({"itemName": "", "vip": false})"));
    EXPECT_FALSE(s.Card("Dice0").equip);
    EXPECT_EQ(s.loadout, (std::vector<std::string>{"default dice"}));
}

// Card states for the order's rules.
struct CardState {
    DiceCategory tag = DiceCategory::Coin;
    int price = 0;
    bool equip = false;
    bool vip = false;
    int count = 0;          // as a grant gives it; 0 not owned
    bool unlocked = false;  // owned table card
};

struct OrderCase {
    const char* name;
    // The first card is the one that must sort ahead. Cases name just the fields that matter; the
    // rest stay at the defaults, an unowned Coin card with price 0.
    CardState first, second;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure,
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DiceOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DiceOrder, FirstRuleThatTellsThemApartDecides) {
    const OrderCase& c = GetParam();
    // The expected loser is put first in the catalogue and becomes Dice0. A sort that did nothing,
    // or saw a tie, would leave it in front and fail the test.
    Shop s({Record(c.second.tag, c.second.price), Record(c.first.tag, c.first.price)});
    // The grant runs first because it sets used and the buttons itself; the flags written by hand
    // have to come after it to hold.
    auto apply = [&](Item& card, const CardState& st) {
        if (st.count != 0) card.SetDiceInventory(st.count);
        if (st.unlocked) card.used = true;
        card.equip = st.equip;
        card.vip = st.vip;
    };
    Item& first = s.Card("Dice1");
    Item& second = s.Card("Dice0");
    apply(first, c.first);
    apply(second, c.second);
    // Asked both ways round, since an order that put each card before the other could not drive a
    // sort. An earlier rule outweighs later ones: 6 games at price 1 beats 5 games at price 900,
    // yet between two vip cards price 500 without games beats price 400 with 5.
    EXPECT_TRUE(DiceManager::Before(first, second));
    EXPECT_FALSE(DiceManager::Before(second, first));
    s.manager->SetOrderDice();
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Dice1", "Dice0"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, DiceOrder,
    ::testing::Values(
        OrderCase{.name = "OffLastEvenEquipped", .first = {.price = 1}, .second = {.tag = DiceCategory::Off, .price = 900, .equip = true}},
        OrderCase{.name = "EquippedFirst", .first = {.price = 1, .equip = true, .count = 3}, .second = {.price = 900, .vip = true}},
        OrderCase{.name = "VipBeforeOthers", .first = {.price = 1, .vip = true}, .second = {.price = 900, .count = 5}},
        OrderCase{.name = "VipHigherPriceFirst", .first = {.price = 500, .vip = true}, .second = {.price = 400, .vip = true, .count = 5}},
        OrderCase{.name = "OwnedTableBeforeTheRest", .first = {.tag = DiceCategory::Table, .unlocked = true}, .second = {.price = 900, .count = 5}},
        OrderCase{.name = "GamesLeftBeforeNotOwned", .first = {.price = 1, .count = 2}, .second = {.price = 900}},
        OrderCase{.name = "NotOwnedBeforeForGood", .first = {.price = 1}, .second = {.price = 900, .count = -1}},
        OrderCase{.name = "MoreGamesFirst", .first = {.price = 1, .count = 6}, .second = {.price = 900, .count = 5}},
        OrderCase{.name = "HigherPriceFirst", .first = {.price = 900}, .second = {.price = 100}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DiceOrderLayout, TiesKeepCatalogueOrderAndOffCardsGoLast) {
    Shop s({Record(DiceCategory::Off, 900), Record(DiceCategory::Coin, 100),
            Record(DiceCategory::Coin, 100), Record(DiceCategory::Coin, 300)});
    s.manager->SetOrderDice();
    // Sorting twice shows that the order is stable: Dice1 and Dice2 both cost 100 and must not
    // swap places on the second pass.
    s.manager->SetOrderDice();
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Dice3", "Dice1", "Dice2", "Dice0"}));
    EXPECT_FLOAT_EQ(s.X("Dice3"), 0);
    EXPECT_FLOAT_EQ(s.X("Dice2"), 500);
    // The hidden Off card is still a sibling, last of four, so its index is 3.
    EXPECT_EQ(s.Card("Dice0").transform()->GetSiblingIndex(), 3);
}

TEST(DiceBuy, CoinsAreChargedOnlyAfterTheServersKey) {
    Shop s({Record(DiceCategory::Coin, 100), Record(DiceCategory::Coin, 200)});
    s.wallet->SetCurancy(500, 0);
    s.Card("Dice0").SetDiceInventory(2);
    // Equips Dice0 without a server call, as the single call counted below shows. The reply's
    // lastDice then has a card to take the mark from.
    s.Card("Dice0").EquipCue();
    s.Card("Dice1").Buy();
    ASSERT_EQ(s.server.calls.size(), 1u);
    EXPECT_EQ(s.server.calls[0].id, "buyDice");
    EXPECT_EQ(s.server.calls[0].payload, json::parse(R"({"dice": "Dice1"})"));
    EXPECT_TRUE(On(s.menu->loadingInMenu));
    s.Settle();
    // Frames have passed with the request still open, and the full 500 must be there. The price
    // goes off after the reply: 500 - 200 = 300.
    EXPECT_EQ(s.wallet->coin, 500);
    s.server.Reply({{"key", "k"}, {"sum", 10}, {"lastDice", "Dice0"}, {"newDice", "Dice1"}});
    s.Settle();
    EXPECT_EQ(s.wallet->coin, 300);
    EXPECT_EQ(s.Card("Dice1").muSumInt, 10);
    EXPECT_TRUE(s.Card("Dice1").equip);
    EXPECT_FALSE(s.Card("Dice0").equip);
    // Dice0 still has its 2 games, so losing the mark returns it to "use", not to "buy".
    EXPECT_TRUE(On(s.Card("Dice0").useButton));
    EXPECT_FALSE(On(s.menu->loadingInMenu));
    EXPECT_FALSE(On(s.menu->error));
}

TEST(DiceBuy, RefusalsAndFailuresChargeNothing) {
    struct Case {
        const char* name;
        int coins;
        // False means the wallet check stops the purchase before any request. The player then sees
        // noCurrency, not the shared error panel.
        bool sent;
        json reply;  // null: the call fails
        bool error;
    };
    const Case cases[] = {
        {"ShortWallet", 50, false, json::object(), false},
        {"NoKey", 500, true, json{{"sum", 10}}, true},
        {"Unparsable", 500, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s({Record(DiceCategory::Coin, 100)});
        s.wallet->SetCurancy(c.coins, 0);
        s.Card("Dice0").Buy();
        EXPECT_EQ(s.server.calls.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(On(s.wallet->noCurrency), !c.sent);
        if (c.sent) c.reply.is_null() ? s.server.Fail() : s.server.Reply(c.reply);
        s.Settle();
        EXPECT_EQ(s.wallet->coin, c.coins);
        EXPECT_FALSE(s.Card("Dice0").used);
        EXPECT_EQ(On(s.menu->error), c.error);
        EXPECT_FALSE(On(s.menu->loadingInMenu));
    }
}

TEST(DiceBuy, PriceZeroSendsTheRequestAndChargesNothing) {
    Shop s({Record(DiceCategory::Video, 0)});
    // An empty wallet still covers a price of 0, so the request goes out. The reply's sum of -1
    // grants the dice for good, and its empty newDice equips nothing.
    s.wallet->SetCurancy(0, 0);
    s.Card("Dice0").Buy();
    ASSERT_EQ(s.server.calls.size(), 1u);
    s.server.Reply({{"key", "k"}, {"sum", -1}, {"lastDice", ""}, {"newDice", ""}});
    s.Settle();
    EXPECT_EQ(s.wallet->coin, 0);
    EXPECT_EQ(s.Card("Dice0").muSumInt, -1);
    EXPECT_FALSE(s.Card("Dice0").equip);
}

TEST(DiceEquip, RepliesMoveTheEquippedMarkAndErrorsChangeNothing) {
    Shop s({Record(DiceCategory::Coin, 100), Record(DiceCategory::Coin, 100)});
    s.Card("Dice0").SetDiceInventory(3);
    s.Card("Dice1").SetDiceInventory(-1);
    s.Card("Dice1").Use();
    ASSERT_EQ(s.server.calls.size(), 1u);
    EXPECT_EQ(s.server.calls[0].payload, json::parse(R"({"itemName": "Dice1", "vip": false})"));
    EXPECT_FALSE(s.Card("Dice1").equip);  // nothing before the reply
    s.server.Reply({{"lastDice", ""}, {"newDice", "Dice1"}});
    s.Settle();
    EXPECT_TRUE(s.Card("Dice1").equip);

    // A refused change must leave Dice1 equipped. It also adds nothing to the loadout log, which
    // is why the last check finds two entries and not three.
    s.Card("Dice0").Use();
    s.server.Reply({{"Error", "error"}});
    s.Settle();
    EXPECT_TRUE(On(s.menu->error));
    EXPECT_TRUE(s.Card("Dice1").equip);
    EXPECT_FALSE(s.Card("Dice0").equip);

    s.Card("Dice1").UnEquip();
    EXPECT_EQ(s.server.calls.back().payload, json::parse(R"({"itemName": "", "vip": false})"));
    // Taking dice off swaps the buttons before the reply arrives, whereas putting them on waits
    // for it.
    EXPECT_FALSE(On(s.Card("Dice1").equipButton));
    EXPECT_TRUE(On(s.Card("Dice1").useButton));
    s.server.Reply({{"lastDice", "Dice1"}, {"newDice", ""}});
    s.Settle();
    EXPECT_FALSE(s.Card("Dice1").equip);
    EXPECT_EQ(s.loadout, (std::vector<std::string>{"dice Dice1", "default dice"}));
}

TEST(DiceGamesLeft, TheLastGameTakesTheDiceOffTheLoadout) {
    Shop s({Record(DiceCategory::Coin, 100)});
    Item& card = s.Card("Dice0");
    card.SetDiceInventory(2);
    // Goes from 2 to 1 and keeps the card owned; the next call reaches 0 and puts it back on sale.
    // Each step logs its new count, and the default dice follow after the 0.
    card.decSum();
    EXPECT_EQ(card.muSumInt, 1);
    EXPECT_TRUE(card.used);
    card.decSum();
    EXPECT_FALSE(card.used);
    EXPECT_TRUE(On(card.buyButton));
    EXPECT_EQ(s.loadout, (std::vector<std::string>{"dice sum 1", "dice sum 0", "default dice"}));
}

}  // namespace
}  // namespace forest
