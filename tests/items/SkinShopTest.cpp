// The face-skin shop: names and hidden cards at build, the category rule (tables, VIP slots,
// free and hidden skins) in both languages, the inventory list applied once, the card order and
// its layout, the preview face, and the equip, unequip and buy requests.
#include "items/SkinManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/RtlText.h"
#include "items/AvatarInfo.h"
#include "items/ItemCatalogue.h"
#include "items/ShopFixture.h"
#include "items/SkinCatalogue.h"
#include "items/SkinConfig.h"
#include "items/SkinFixture.h"
#include "items/TableReward.h"
#include "testkit/Harness.h"
#include "testkit/server/ItemHandlers.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;
using namespace skintest;

// The meaning of price follows the tag: coins for a coin skin, the table kind (2 or 3) for a table
// skin, the slot number for a VIP skin. The front image's name ends in the layer's number, so a
// hat gets "front2" and a shown sprite tells which layer it came from.
Skin Record(SkinCategory tag, int price = 0, SkinTypeCategory layer = SkinTypeCategory::Mask) {
    Skin s;
    s.itemName = "ماسک";
    s.itemNameEn = "Mask";
    s.tag = tag;
    s.typeTag = layer;
    s.price = price;
    s.imageNam1 = "front" + std::to_string(static_cast<int>(layer));
    return s;
}

// A built face-skin shop with its preview, the menu avatar and a wallet. Members are created in
// declaration order and destroyed in reverse, so the sprite source goes first, then the world with
// its ports, and the harness last. The constructor body replaces some of the ports the world has
// just set.
struct SkinShop {
    testkit::Harness h{0.02};
    ShopWorld world;
    ScriptedSprites sprites;
    SkinManager* manager = nullptr;
    AvatarInfo* avatar = nullptr;
    CurancyManager* wallet = nullptr;
    std::optional<Overlays> preview, menuFace;
    // Entries count from zero while VIP slots count from one, so slot 2 reads entry 1.
    std::vector<bool> packs;  // the VIP list's bought flags by entry
    std::vector<int> popUps;

    explicit SkinShop(std::vector<Skin> records, const char* language = "English", int win4 = 0,
                      int win6 = 0, std::vector<bool> bought = {}) {
        // Packs, language and wins are set before the cards are built, because the category rule
        // and the table labels read them during set-up.
        packs = std::move(bought);
        engine::Localization::SetLanguage(language);
        world.stat->Win4 = win4;
        world.stat->Win6 = win6;
        // Cards get only the parts listed here and no image object, so the shop also has to build
        // cards that lack one.
        engine::Object::RegisterTemplate("SkinCard", [](GameObject& root) {
            auto* card = root.AddComponent<SkinItem>();
            for (auto* o : {&card->buyButton, &card->tableButton, &card->useButton,
                            &card->equipButton, &card->videoButton, &card->vpiButton})
                *o = Child(&root, "part");
            for (auto* l : {&card->NameText, &card->priceText, &card->tableText})
                *l = GameObject::Create("label", root.transform())->AddComponent<engine::RtlText>();
        });
        auto& ports = ItemPorts::Current();
        // An entry outside the list gives no value, which differs from false for a pack that
        // exists but is not bought; only the latter lets the VIP button open a pop-up.
        ports.vipPackBuy = [this](int entry) -> std::optional<bool> {
            if (entry < 0 || entry >= static_cast<int>(packs.size())) return std::nullopt;
            return packs[static_cast<std::size_t>(entry)];
        };
        ports.showPopUp2 = [this](int entry) { popUps.push_back(entry); };
        auto* face = GameObject::Create("avatar");
        avatar = face->AddComponent<AvatarInfo>();
        menuFace.emplace(face);
        avatar->glassImage = menuFace->glasses;
        avatar->maskImage = menuFace->mask;
        avatar->hatImage = menuFace->hat;
        avatar->mustacheImage = menuFace->mustache;
        // Takes the place of the world's recording loadout, so equipping here changes a real
        // avatar and its overlays, and the world's log stays empty.
        ports.loadout = [this]() -> ItemLoadout* { return avatar; };
        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->noCurrency = Child(wallet->gameObject(), "noCurrency");
        // The records have to be in the scene before SetSkin below turns them into cards.
        GameObject::Create("config")->AddComponent<SkinConfig>()->skin = std::move(records);
        auto* shop = GameObject::Create("skins");
        manager = shop->AddComponent<SkinManager>();
        preview.emplace(shop);
        manager->glassImage = preview->glasses;
        manager->maskImage = preview->mask;
        manager->hatImage = preview->hat;
        manager->mustacheImage = preview->mustache;
        manager->reward2 = GameObject::Create("reward2")->AddComponent<TableReward>();
        manager->reward3 = GameObject::Create("reward3")->AddComponent<TableReward>();
        manager->itemTemplate = "SkinCard";
        manager->skinParent = GameObject::Create("cards")->transform();
        h.RunFrame();
        auto built = manager->SetSkin();
        // No sprite address is held back in this file, so the build has to finish within the call;
        // the tests use the cards straight after construction.
        EXPECT_TRUE(built.IsCompleted() && built.Result());
    }
    // The name must belong to a built card, because the result is dereferenced even after the
    // expectation has failed.
    SkinItem& Card(const std::string& name) {
        SkinItem* c = manager->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Reads the manager's own list, which includes hidden cards; what the player sees is checked
    // through X() and activeSelf().
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& c : manager->skins) names.push_back(c->itemName);
        return names;
    }
    float X(const std::string& name) { return Card(name).transform()->localPosition().x; }
    // Gives code that waits on a reply or a sprite load two frames to run on. Checks made without
    // it cover what happens inside the call itself.
    void Settle() { h.RunFrames(2); }
};

// Names are numbered from zero over all the records, so the hidden first one still uses up
// "Skin0". It takes no place in the row, though: Skin1 stands at 0 and Skin2 one step of 250
// further.
TEST(SkinShopBuild, NamesCountEveryRecordOffCardsHiddenWithoutASlot) {
    Skin hat = Record(SkinCategory::Coin, 100, SkinTypeCategory::Hat);
    hat.imageName2 = "hat-back";
    SkinShop s({Record(SkinCategory::Off), hat, Record(SkinCategory::Free)});
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Skin0", "Skin1", "Skin2"}));
    EXPECT_FALSE(s.Card("Skin0").gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(s.X("Skin1"), 0);
    EXPECT_FLOAT_EQ(s.X("Skin2"), 250);
    // The record's layer is Hat, number 2, hence "front2".
    EXPECT_EQ(s.Card("Skin1").Texture, "front2");
    EXPECT_EQ(s.Card("Skin1").Texture2, "hat-back");
    // A record without a back image leaves this empty; nothing is carried over from the card
    // before it.
    EXPECT_EQ(s.Card("Skin2").Texture2, "");
    EXPECT_EQ(s.Card("Skin1").NameText->text(), "Mask");
    EXPECT_EQ(ScriptedSprites::Shows(s.Card("Skin1").itemImage.TryGet()), "");  // no card image
}

// The defaults describe a card that shows nothing and is not owned, so each case lists only its
// inputs and what differs from that.
struct CategoryCase {
    const char* name;
    SkinCategory tag;
    int price = 0;
    const char* language = "English";
    int win4 = 0, win6 = 0;
    std::vector<bool> packs;
    // What the card shows after set-up.
    bool buy = false, table = false, use = false, video = false, vipButton = false;
    bool used = false, vip = false;
    // Cards that are not table skins keep 1; the table cases for four and six players expect their
    // price here, 2 or 3.
    int tableId = 1;
    const char* tableLabel = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << c.name;
}

class SkinCategoryRule : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(SkinCategoryRule, ButtonsOwnershipAndLabels) {
    const CategoryCase& c = GetParam();
    // The shop holds a single record, so the card under test is Skin0 in every case.
    SkinShop s({Record(c.tag, c.price)}, c.language, c.win4, c.win6, c.packs);
    SkinItem& card = s.Card("Skin0");
    EXPECT_EQ(On(card.buyButton), c.buy);
    EXPECT_EQ(On(card.tableButton), c.table);
    EXPECT_EQ(On(card.useButton), c.use);
    EXPECT_EQ(On(card.videoButton), c.video);
    EXPECT_EQ(On(card.vpiButton), c.vipButton);
    EXPECT_EQ(card.used, c.used);
    EXPECT_EQ(card.vip, c.vip);
    EXPECT_EQ(card.tableId, c.tableId);
    EXPECT_EQ(card.tableText->text(), c.tableLabel);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Categories, SkinCategoryRule,
    ::testing::Values(
        CategoryCase{.name = "SixPlayerTableLockedAtFourWins", .tag = SkinCategory::Table, .price = 3, .win6 = 4, .table = true, .tableId = 3, .tableLabel = "Play 6P"},
        CategoryCase{.name = "SixPlayerTableUnlockedAtFiveWins", .tag = SkinCategory::Table, .price = 3, .win4 = 0, .win6 = 5, .use = true, .used = true, .tableId = 3, .tableLabel = "Play 6P"},
        CategoryCase{.name = "SixPlayerTableIgnoresFourPlayerWins", .tag = SkinCategory::Table, .price = 3, .win4 = 9, .win6 = 0, .table = true, .tableId = 3, .tableLabel = "Play 6P"},
        CategoryCase{.name = "FourPlayerTablePersian", .tag = SkinCategory::Table, .price = 2, .language = "Persian", .win4 = 5, .use = true, .used = true, .tableId = 2, .tableLabel = "چهار نفره بازی کن"},
        CategoryCase{.name = "SixPlayerTablePersianLocked", .tag = SkinCategory::Table, .price = 3, .language = "Persian", .win6 = 1, .table = true, .tableId = 3, .tableLabel = "شش نفره بازی کن"},
        CategoryCase{.name = "OtherTableSizeNeverUnlocks", .tag = SkinCategory::Table, .price = 1, .win4 = 50, .win6 = 50, .table = true},
        CategoryCase{.name = "VipSlotTwoBoughtIsOwned", .tag = SkinCategory::Vip, .price = 2, .packs = {false, true}, .use = true, .used = true, .vip = true},
        CategoryCase{.name = "VipSlotTwoNotBought", .tag = SkinCategory::Vip, .price = 2, .packs = {true, false}, .vipButton = true, .vip = true},
        CategoryCase{.name = "VipSlotZeroNamesNoPack", .tag = SkinCategory::Vip, .price = 0, .packs = {true, true}, .vipButton = true, .vip = true},
        CategoryCase{.name = "VipSlotTwelveNamesNoPack", .tag = SkinCategory::Vip, .price = 12, .packs = {true, true}, .vipButton = true, .vip = true},
        CategoryCase{.name = "Coin", .tag = SkinCategory::Coin, .price = 100, .buy = true},
        CategoryCase{.name = "Video", .tag = SkinCategory::Video, .video = true},
        CategoryCase{.name = "Free", .tag = SkinCategory::Free, .use = true, .used = true},
        CategoryCase{.name = "OffShowsNothing", .tag = SkinCategory::Off}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SkinTable, FillsItsUnlockPanelAndUnlocksWhenItLeavesTheEquippedState) {
    // Price 3 goes to the six-player panel and price 2 to the four-player one. Four six-player
    // wins are one short of unlocking, so Skin0 starts locked.
    SkinShop s({Record(SkinCategory::Table, 3), Record(SkinCategory::Table, 2)}, "English", 0, 4);
    EXPECT_EQ(s.manager->reward3->diceId, "Skin0");
    EXPECT_EQ(s.manager->reward2->diceId, "Skin1");
    SkinItem& six = s.Card("Skin0");
    EXPECT_FALSE(six.used);
    // Changing the statistics does not touch the card by itself; the cue on the next line makes it
    // apply the rule again with the new count.
    s.world.stat->Win6 = 5;
    six.OnEquipCue();
    EXPECT_TRUE(six.used);
    EXPECT_TRUE(On(six.useButton));
    EXPECT_FALSE(On(six.tableButton));
}

TEST(SkinVip, TheButtonOpensTheSlotsPopUpOnlyForAPackTheListHas) {
    // The list has two packs, the first bought. Skin0 is slot 2, entry 1, not bought, so its
    // pop-up opens. Slot 12 has no entry, and slot 1 is entry 0, already owned, so the recorded
    // list is just 1.
    SkinShop s(
        {Record(SkinCategory::Vip, 2), Record(SkinCategory::Vip, 12), Record(SkinCategory::Vip, 1)},
        "English", 0, 0, {true, false});
    s.Card("Skin0").Vip();
    s.Card("Skin1").Vip();  // no such slot: nothing opens
    s.Card("Skin2").Vip();  // owned through its pack
    EXPECT_EQ(s.popUps, (std::vector<int>{1}));
}

TEST(SkinVideo, TheButtonShowsNoAd) {
    SkinShop s({Record(SkinCategory::Video)});
    // The button is shown for this category, yet pressing it must not reach the ad port.
    s.Card("Skin0").Video();
    EXPECT_TRUE(s.world.ads.empty());
}

TEST(SkinInventory, OwnsShowsHiddenCardsEquipsOnceAndIgnoresALaterList) {
    SkinShop s({Record(SkinCategory::Off), Record(SkinCategory::Coin, 100),
                Record(SkinCategory::Off), Record(SkinCategory::Coin, 50, SkinTypeCategory::Hat)});
    // A count of 0 still makes Skin3 owned, since face skins have no uses. The second SkinUsed
    // entry, with an empty id, must not take off what the first one put on.
    s.manager->SkinInv(json::parse(R"([
        {"key": "Skin0", "customData": {}},
        {"key": "Skin3", "customData": {"sum": 0}},
        {"key": "SkinUsed", "customData": {"itemid": "Skin3"}},
        {"key": "SkinUsed", "customData": {"itemid": ""}}])"));
    SkinItem& off = s.Card("Skin0");
    EXPECT_TRUE(off.gameObject()->activeSelf());
    EXPECT_TRUE(off.used);
    // The other hidden card is not in the list and stays hidden, so it is ownership that reveals
    // such a card.
    EXPECT_FALSE(s.Card("Skin2").gameObject()->activeSelf());
    EXPECT_TRUE(s.Card("Skin3").equip);
    EXPECT_EQ(s.avatar->skin.TryGet(), &s.Card("Skin3"));
    // Skin3 is a hat, the third flag.
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{false, false, true, false}));
    // Equipped, owned hidden, not owned; the unowned hidden card takes no place.
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Skin3", "Skin0", "Skin1", "Skin2"}));
    // Skin3 takes place 0, so Skin0 stands at 250 and Skin1 at 500.
    EXPECT_FLOAT_EQ(s.X("Skin0"), 250);
    EXPECT_FLOAT_EQ(s.X("Skin1"), 500);
    // Hidden cards stand last for the carousel, in sorted order.
    EXPECT_EQ(s.Card("Skin1").transform()->GetSiblingIndex(), 1);
    // Skin0 is visible and stands left of Skin1, yet has the higher sibling index: for an owned
    // card of the Off category, position and sibling order differ.
    EXPECT_EQ(off.transform()->GetSiblingIndex(), 2);

    // A second list is dropped whole: Skin1 does not become owned, Skin3 stays equipped, and no
    // request goes out.
    s.manager->SkinInv(json::parse(R"([{"key": "Skin1", "customData": {}},
        {"key": "SkinUsed", "customData": {"itemid": "Skin1"}}])"));
    EXPECT_FALSE(s.Card("Skin1").used);
    EXPECT_TRUE(s.Card("Skin3").equip);
    EXPECT_TRUE(s.world.server.calls.empty());
}

TEST(SkinInventory, AnEquippedEntryTheClientDoesNotOwnIsTakenOff) {
    SkinShop s({Record(SkinCategory::Coin, 100)});
    // The list names a coin skin as equipped without an entry that owns it. The client does not
    // put it on and asks the server to clear it, which is a change to the empty id.
    s.manager->SkinInv(json::parse(R"([{"key": "SkinUsed", "customData": {"itemid": "Skin0"}}])"));
    // An assertion rather than an expectation, because the next lines index into the queue.
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "changeSkin2");
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"newSkinId": ""})"));
    EXPECT_FALSE(s.Card("Skin0").equip);
}

// Tag and price go into the record before the shop is built; the other two are applied to the
// finished card.
struct CardState {
    SkinCategory tag = SkinCategory::Coin;
    int price = 0;
    bool equip = false;
    bool owned = false;
};

// The first card is the one that must sort ahead; fields left out keep the CardState defaults, a
// coin skin that is neither owned nor equipped.
struct OrderCase {
    const char* name;
    CardState first, second;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class SkinOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SkinOrder, FirstRuleThatTellsThemApartDecides) {
    const OrderCase& c = GetParam();
    // The records go in reversed, so the expected first card is built as Skin1. A sort that did
    // nothing would leave Skin0 in front and fail the order check below.
    SkinShop s({Record(c.second.tag, c.second.price), Record(c.first.tag, c.first.price)});
    auto apply = [](SkinItem& card, const CardState& st) {
        // Ownership goes through the card's own method, while the equipped flag is written
        // directly, so no request is sent and the loadout stays untouched.
        if (st.owned) card.SetPetInventory();
        card.equip = st.equip;
    };
    SkinItem& first = s.Card("Skin1");
    SkinItem& second = s.Card("Skin0");
    apply(first, c.first);
    apply(second, c.second);
    EXPECT_TRUE(SkinManager::Before(first, second));
    // Checked both ways round, because a sort needs a strict order: a comparison that said yes to
    // both would be invalid.
    EXPECT_FALSE(SkinManager::Before(second, first));
    s.manager->SetOrderSkin();
    EXPECT_EQ(s.Order(), (std::vector<std::string>{"Skin1", "Skin0"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, SkinOrder,
    ::testing::Values(
        OrderCase{.name = "EquippedFirst", .first = {.price = 1, .equip = true, .owned = true}, .second = {.tag = SkinCategory::Video}},
        OrderCase{.name = "VideoBeforeVip", .first = {.tag = SkinCategory::Video}, .second = {.tag = SkinCategory::Vip, .price = 5, .owned = true}},
        OrderCase{.name = "VipBeforeOwnedTable", .first = {.tag = SkinCategory::Vip, .price = 1}, .second = {.tag = SkinCategory::Table, .price = 2, .owned = true}},
        OrderCase{.name = "VipSlotsFourToSevenLead", .first = {.tag = SkinCategory::Vip, .price = 4}, .second = {.tag = SkinCategory::Vip, .price = 8, .owned = true}},
        OrderCase{.name = "VipSlotSevenLeadsSlotThree", .first = {.tag = SkinCategory::Vip, .price = 7}, .second = {.tag = SkinCategory::Vip, .price = 3}},
        OrderCase{.name = "OwnedTableBeforeOwned", .first = {.tag = SkinCategory::Table, .price = 2, .owned = true}, .second = {.price = 900, .owned = true}},
        OrderCase{.name = "OwnedBeforeNotOwned", .first = {.price = 1, .owned = true}, .second = {.price = 900}},
        OrderCase{.name = "HigherPriceFirst", .first = {.price = 900}, .second = {.price = 100}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SkinPreview, OneOverlayByLayerAndTheLoadoutsSkinOnReorder) {
    // One skin on the first layer and one on the last, so the two previews must light opposite
    // ends of the flags.
    SkinShop s({Record(SkinCategory::Free, 0, SkinTypeCategory::Glasses),
                Record(SkinCategory::Free, 0, SkinTypeCategory::Mustache)});
    s.Card("Skin0").SetTexture();
    s.Settle();
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(ScriptedSprites::Shows(s.preview->glasses), "front0");
    s.Card("Skin1").SetTexture();
    // No frames run before this check: the overlays switch inside the call, and the previous one
    // goes out at the same time.
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{false, false, false, true}));
    s.manager->SetOrderSkin();  // the loadout has no face skin
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{false, false, false, false}));
    // The last preview has been cleared, so the glasses can only come back from the skin the
    // loadout now holds.
    s.avatar->SetTextureSkin(s.Card("Skin0"));
    s.manager->SetOrderSkin();
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{true, false, false, false}));
}

// Follows one skin on and off, with a refused change in between; each request is answered by hand,
// so the state before and after a reply can be told apart.
TEST(SkinEquip, EquipAndUnequipRequestsAndTheirReplies) {
    SkinShop s({Record(SkinCategory::Free, 0, SkinTypeCategory::Hat),
                Record(SkinCategory::Free, 0, SkinTypeCategory::Glasses)});
    // Putting on a skin sends its name.
    s.Card("Skin1").Use();
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "changeSkin2");
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"newSkinId": "Skin1"})"));
    s.world.server.Reply({{"lastSkin", ""}, {"newSkin", "Skin1"}});
    s.Settle();
    EXPECT_TRUE(s.Card("Skin1").equip);
    EXPECT_EQ(s.menuFace->Shown(), (std::vector<bool>{true, false, false, false}));

    // The server turns this one down: the error panel opens, and the skin worn before stays
    // equipped.
    s.Card("Skin0").Use();
    s.world.server.Reply({{"Error", "error"}});
    s.Settle();
    EXPECT_TRUE(On(s.world.menu->error));
    EXPECT_TRUE(s.Card("Skin1").equip);

    s.Card("Skin1").UnEquip();
    // Earlier replies have removed their calls, so the single one left is the request to take the
    // skin off.
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"newSkinId": ""})"));
    // Preview, menu face, loadout and use button have all changed before the server answers; the
    // equipped flag is checked once the reply has come.
    EXPECT_EQ(s.preview->Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(s.menuFace->Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(s.avatar->skin.TryGet(), nullptr);
    EXPECT_TRUE(On(s.Card("Skin1").useButton));
    s.world.server.Reply({{"lastSkin", "Skin1"}, {"newSkin", ""}});
    s.Settle();
    EXPECT_FALSE(s.Card("Skin1").equip);
}

TEST(SkinBuy, TheServersKeyOwnsEquipsAndCharges) {
    SkinShop s({Record(SkinCategory::Coin, 120)});
    // The first argument is the coin balance.
    s.wallet->SetCurancy(500, 0);
    s.Card("Skin0").Buy();
    ASSERT_EQ(s.world.server.calls.size(), 1u);
    EXPECT_EQ(s.world.server.calls[0].id, "buySkin2");
    EXPECT_EQ(s.world.server.calls[0].payload, json::parse(R"({"skin": "Skin0"})"));
    // The reply names the card that becomes owned and the skin to wear but carries no balance, so
    // the client works out 500 - 120 = 380 itself.
    s.world.server.Reply({{"key", "Skin0"}, {"lastSkin", ""}, {"newSkin", "Skin0"}});
    s.Settle();
    EXPECT_EQ(s.wallet->coin, 380);
    EXPECT_TRUE(s.Card("Skin0").used);
    EXPECT_TRUE(s.Card("Skin0").equip);
    EXPECT_FALSE(On(s.Card("Skin0").buyButton));
}

// The shop on the shipped catalogue against the stand-in server's rules: what one client buys,
// unlocks and wears is what the inventory list gives the next login.
struct ServedShop {
    // Declared outside the shops, so the account and its storage survive when one client is torn
    // down and the next is built.
    testkit::StandInServer server;
    testkit::ItemHandlers items{server};
    std::string user = server.CreateDeviceAccount("skins-shop-device-01");

    // The same 400 that Serve() puts into the client's wallet, so both sides start a purchase from
    // equal balances.
    ServedShop() { server.SetWallet(user, R"({"gold": 400})"); }
    std::vector<Skin> Catalogue() const {
        return catalogue::SkinsFromJson(
            catalogue::ReadFile(std::string(FOREST_ASSETS_DIR) + "/items/skins.json"));
    }
    // Call it after the shop is built, because the shop's world sets the request port to the
    // scripted server in its constructor. Replies are complete at once, so nothing has to be
    // released by hand. The lambda keeps this object's address, so it must outlive the shop.
    void Serve(SkinShop& shop) {
        shop.wallet->SetCurancy(400, 0);
        ItemPorts::Current().rpc = [this](std::string id, std::string payload) {
            const auto reply = items.Handle(id, user, payload);
            return engine::FromResult(json::parse(reply.payload));
        };
    }
    // The account's face-skin storage as the inventory list reads it.
    json Inventory() const {
        json list = json::array();
        // Only the keys the test below can write are read; those with no record are left out, as
        // they would be for an account that does not own them.
        for (const char* key : {"SkinUsed", "Skin1", "Skin4"})
            if (auto value = server.ReadStorageObject(user, "SkinInv", key))
                list.push_back({{"key", key}, {"customData", json::parse(*value)}});
        return list;
    }
};

TEST(SkinServed, BuysUnlocksAndWearsAsTheServerAgreesAndTheNextLoginSeesIt) {
    ServedShop served;
    {
        // Each shop lives in its own block, since shops share the global ports and a destroyed one
        // clears them; the next must be built afterwards.
        SkinShop s(served.Catalogue());
        served.Serve(s);
        s.Card("Skin1").Buy();
        s.Settle();
        EXPECT_TRUE(s.Card("Skin1").equip);
        // 400 coins less Skin1's price of 150.
        EXPECT_EQ(s.wallet->coin, 250);
        EXPECT_FALSE(s.Card("Skin4").used);  // no four-player wins yet
        // The client still sends the request for a locked skin; the server refuses it by its own
        // count of wins, and Skin1 stays on.
        s.Card("Skin4").Use();
        s.Settle();
        EXPECT_TRUE(On(s.world.menu->error));
        EXPECT_TRUE(s.Card("Skin1").equip);
    }
    // The wins are given twice, here to the server and as the shop's third argument to the client.
    // Both must reach five, or the two sides disagree about Skin4.
    served.server.SetMetadata(served.user, R"({"GamesWin4": 5})");
    {
        SkinShop s(served.Catalogue(), "English", 5);
        served.Serve(s);
        EXPECT_TRUE(s.Card("Skin4").used);
        s.Card("Skin4").Use();
        s.Settle();
        // No error panel means the server accepted the change, so Skin4 is now stored as the worn
        // skin.
        EXPECT_FALSE(On(s.world.menu->error));
    }
    // The third client is not connected to the server: all it knows comes from the stored
    // inventory and its own wins. Skin1 is owned through its purchase in the first session, and
    // Skin4 is worn from the second.
    SkinShop next(served.Catalogue(), "English", 5);
    next.manager->SkinInv(served.Inventory());
    EXPECT_TRUE(next.Card("Skin1").used);
    EXPECT_TRUE(next.Card("Skin4").equip);
    EXPECT_FALSE(next.Card("Skin1").equip);
    EXPECT_EQ(next.avatar->skin.TryGet(), &next.Card("Skin4"));
}

TEST(SkinCatalogueFile, ShippedSkinsCoverEveryLayerAndCategoryTheShopShows) {
    const auto records = catalogue::SkinsFromJson(
        catalogue::ReadFile(std::string(FOREST_ASSETS_DIR) + "/items/skins.json"));
    ASSERT_GE(records.size(), 10u);
    ASSERT_LE(records.size(), 30u);
    std::set<int> layers, tablePrices;
    std::set<SkinCategory> tags;
    for (const Skin& r : records) {
        layers.insert(static_cast<int>(r.typeTag));
        tags.insert(r.tag);
        if (r.tag == SkinCategory::Table) tablePrices.insert(r.price);
        if (r.tag == SkinCategory::Vip) {
            // Slots count from one; a VIP skin with price 0 would name no pack and could not be
            // owned through one.
            EXPECT_GE(r.price, 1) << r.itemNameEn;
        }
        // The front image is what the overlay draws, so no record may lack it.
        EXPECT_FALSE(r.imageNam1.empty()) << r.itemNameEn;
    }
    // Exactly the four layer numbers, so each of the four overlays has at least one skin.
    EXPECT_EQ(layers, (std::set<int>{0, 1, 2, 3}));
    // Other table sizes would never unlock, as the category cases above show for price 1.
    EXPECT_EQ(tablePrices, (std::set<int>{2, 3}));
    for (SkinCategory c : {SkinCategory::Vip, SkinCategory::Off, SkinCategory::Free})
        EXPECT_TRUE(tags.count(c)) << static_cast<int>(c);
    EXPECT_FALSE(tags.count(SkinCategory::Video));  // no ad slot exists for face skins
    // An unknown category name makes the reader throw instead of falling back to some default
    // category.
    EXPECT_THROW(catalogue::SkinsFromJson(json::parse(R"({"skin": [{"tag": "Gold"}]})")),
                 std::runtime_error);
}

}  // namespace
}  // namespace forest
