// The item shops as the login scene builds them, against the stand-in server on loopback: the
// strips hold the shipped catalogues after login, the first-suit picker opens for a new player,
// and buying and equipping from the cards reach the server and the wallet. Screenshots of each
// shop in both languages.
#include "app/scenes/ItemShops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/LoginScene.h"
#include "core/CheckPing.h"
#include "core/CurancyManager.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/DiceManager.h"
#include "items/ItemCatalogue.h"
#include "items/PetManager.h"
#include "items/SkinCatalogue.h"
#include "items/SkinManager.h"
#include "items/SuitManager.h"
#include "items/TableReward.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"
#include "testkit/server/ItemHandlers.h"
#include "testkit/server/LoadHandlers.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpSuit.h"

namespace forest {
namespace {

using json = nlohmann::json;
using testkit::LocalSettings;
using testkit::ScopedSettings;

// Looks at the whole chain of parents: a button that is on inside a closed screen counts as
// hidden, as does null.
bool Shown(const engine::GameObject* go) {
    return go && go->activeInHierarchy();
}
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return Shown(go.TryGet());
}

std::string Asset(const char* file) {
    return std::string(FOREST_ASSETS_DIR) + "/items/" + file;
}

// A guest's first login into the menu, with the item RPCs and the storage list on the server.
struct Menu {
    // Member order matters: the server comes before the handlers and settings built on it, and is
    // destroyed after them.
    testkit::StandInServer server;
    // Initialising this member loads the data set before the handlers below are built.
    std::size_t fixedReplies = server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
    testkit::ItemHandlers items{server};
    testkit::LoadHandlers load{server};
    std::string me;
    testkit::Harness h{0.02};
    ScopedSettings scoped{LocalSettings(server)};
    // Read before the constructor body sets the test's language, so the destructor can put the old
    // one back.
    std::string savedLanguage = engine::Localization::CurrentLanguage();
    LoginSceneObjects scene;
    testkit::InputDriver input{h};

    // The account, language, clock, device and screen size are set before BuildLoginScene, so the
    // scene starts with them.
    explicit Menu(const std::string& language) {
        server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(
                R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
                R"("chatHistory":true,"rate":false,"botStatus":true})");
        });
        // The same identifier is set on the device below, so the guest login lands on this account
        // and `me` is the user whose wallet and storage the tests read.
        me = server.CreateDeviceAccount("item-shops-device", "guest1");
        engine::Localization::SetLanguage(language);
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        platform::Device::SetUniqueIdentifier("item-shops-device");
        // A static, so a value from an earlier test would still be here; the destructor clears it
        // again.
        NakamaSessionManager::serverAdress.clear();
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::FontLibrary::SetDefault(nullptr);
        scene = BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    }
    ~Menu() {
        platform::Device::SetUniqueIdentifier("");
        NakamaSessionManager::serverAdress.clear();
        engine::Localization::SetLanguage(savedLanguage);
    }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Logs in as a guest and waits for the menu.
    void LogIn() {
        // An ASSERT ends only the function it stands in, so callers wrap LogIn, and OpenShop, in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
        input.Tap(scene.guestButton);
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30));
    }
    // The equipped entry the server keeps for a kind ("" when none).
    std::string Worn(const char* collection, const char* key) const {
        // A missing object and an object without `itemid` both read as "", so taking an item off
        // may leave either on the server.
        auto value = server.ReadStorageObject(me, collection, key);
        if (!value) return "";
        return json::parse(*value).value("itemid", std::string());
    }
    // No request open: the loading overlay is down.
    bool Idle() const { return !Shown(scene.menu->loadingInMenu); }
    // -1 marks a wallet without `gold`, which a default of 0 would not tell from an empty purse.
    int Gold() const { return json::parse(server.WalletOf(me)).value("gold", -1); }
    // Centres a card in its strip and lets the glide end.
    template <class Card>
    void Centre(Card& card) {
        card.GoToPosition();
        h.RunFor(1.0);
    }
    // Checks first that the button can be seen, so a tap on a hidden one is reported here and not
    // as a later timeout.
    void Tap(const engine::Ref<engine::GameObject>& button) {
        ASSERT_TRUE(Shown(button)) << (button ? button->name() : "<none>");
        input.Tap(button.Get());
    }
    // Starts from the menu with the shop page closed: opens the page, then the screen by its
    // button's name, and gives it a second to settle.
    void OpenShop(const char* opener) {
        input.Tap(engine::GameObject::Find("ShopButton"));
        ASSERT_TRUE(Shown(scene.menu->shop));
        input.Tap(scene.menu->shop->transform()->Find("ItemShops")->Find(opener)->gameObject());
        h.RunFor(1.0);
    }
    void Close(const engine::Ref<engine::GameObject>& screen) {
        input.Tap(screen->transform()->Find("Close")->gameObject());
        input.Tap(scene.menu->shop->transform()->Find("Close")->gameObject());
    }
};

// Cards whose screen object is shown in the strip.
template <class Card>
int Visible(const std::vector<engine::Ref<Card>>& cards) {
    // Uses activeSelf, so cards are counted while their shop screen is closed; an unset reference
    // adds 0.
    int n = 0;
    for (const auto& c : cards) n += c && c->gameObject()->activeSelf();
    return n;
}

// The parameter is the language, which also ends the reference pictures' names.
class ItemShopScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(ItemShopScreens, StripsHoldTheShippedCataloguesAndANewPlayerPicksASuit) {
    const std::string language = GetParam();
    Menu m(language);
    ASSERT_NO_FATAL_FAILURE(m.LogIn());

    // The catalogues are read here from the shipped files, so the expected counts follow the data;
    // only the number of hidden cards is fixed.
    const auto dice = catalogue::DiceFromJson(catalogue::ReadFile(Asset("dice.json")));
    const auto pets = catalogue::PetsFromJson(catalogue::ReadFile(Asset("pets.json")));
    const auto suits = catalogue::SuitsFromJson(catalogue::ReadFile(Asset("suits.json")));
    auto* diceShop = DiceManager::Instance();
    auto* petShop = PetManager::Instance();
    auto* suitShop = SuitManager::Instance();
    auto* skinShop = SkinManager::Instance();
    ASSERT_TRUE(diceShop && petShop && suitShop && skinShop);
    ASSERT_EQ(diceShop->dices.size(), dice.size());
    ASSERT_EQ(petShop->pets.size(), pets.size());
    ASSERT_EQ(suitShop->suits.size(), suits.size());
    EXPECT_GE(skinShop->skins.size(), 10u);
    // Hidden categories take no place in the strips: one Off dice, an Off and an Event suit.
    EXPECT_EQ(Visible(diceShop->dices), static_cast<int>(dice.size()) - 1);
    // No pet is hidden, so nothing is taken off.
    EXPECT_EQ(Visible(petShop->pets), static_cast<int>(pets.size()));
    EXPECT_EQ(Visible(suitShop->suits), static_cast<int>(suits.size()) - 2);
    // The cards are the strips' children, with their names and prices from the records.
    const Item* wooden = diceShop->Find("Dice0");
    ASSERT_NE(wooden, nullptr);
    EXPECT_EQ(wooden->transform()->parent(), diceShop->diceParent.Get());
    EXPECT_EQ(wooden->diceNameText->text(),
              language == "Persian" ? dice[0].diceName : dice[0].diceNameEn);
    EXPECT_EQ(wooden->priceText->text(), std::to_string(dice[0].price));
    EXPECT_TRUE(wooden->buyButton->activeSelf());
    EXPECT_TRUE(diceShop->Find("Dice3")->videoButton->activeSelf());

    // No suit is worn yet: the picker is open over the menu, the first four cards marked.
    MenuManager& menu = *m.scene.menu;
    EXPECT_TRUE(suitShop->PickerOpen());
    EXPECT_TRUE(Shown(menu.suitShop));
    EXPECT_TRUE(Shown(menu.randomText));
    EXPECT_FALSE(Shown(menu.suitBackButton));
    // Counts the marks over all cards, so one too many fails as well as one too few.
    int arrows = 0;
    for (const auto& card : suitShop->suits) arrows += card->arrow->activeSelf();
    EXPECT_EQ(arrows, SuitManager::kPickerArrows);
    // A second for movement to end before the picture is compared.
    m.h.RunFor(1.0);
    testkit::ExpectFrameMatchesReference("app", "suit_picker_" + language, kLoginScreenWidth,
                                         kLoginScreenHeight);

    SuitItem* jeans = suitShop->Find("BoyJean");
    ASSERT_NE(jeans, nullptr);
    m.Centre(*jeans);
    m.Tap(jeans->useButton);
    // The picker closing is the signal awaited; by then the card must be worn, the server must
    // hold the entry and the arrows must be off.
    ASSERT_TRUE(m.h.RunUntil([&] { return !suitShop->PickerOpen(); }, 10));
    EXPECT_TRUE(jeans->equip);
    EXPECT_EQ(m.Worn("SuitInv", "SuitUsed"), "BoyJean");
    EXPECT_FALSE(Shown(menu.suitShop));
    for (const auto& card : suitShop->suits) EXPECT_FALSE(card->arrow->activeSelf());

    // Each shop from the shop page.
    struct Screen {
        const char* opener;
        engine::GameObject* screen;
        // The language is added, as in dice_shop_English.
        const char* picture;
    } const screens[] = {
        {"DiceButton", menu.diceShop.Get(), "dice_shop_"},
        {"PetButton", menu.petShop.Get(), "pet_shop_"},
        {"SuitButton", menu.suitShop.Get(), "suit_shop_"},
        {"SkinButton", menu.skinShop.Get(), "face_shop_"},
    };
    // Each round ends with both the screen and the shop page closed, because OpenShop begins at
    // the menu's own button.
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.opener);
        ASSERT_NO_FATAL_FAILURE(m.OpenShop(s.opener));
        ASSERT_TRUE(Shown(s.screen));
        testkit::ExpectFrameMatchesReference("app", s.picture + language, kLoginScreenWidth,
                                             kLoginScreenHeight);
        // The suit screen is left by a button named SuitBack, the other three by Close.
        m.input.Tap(s.screen->transform()
                        ->Find(s.screen == menu.suitShop.Get() ? "SuitBack" : "Close")
                        ->gameObject());
        EXPECT_FALSE(Shown(s.screen));
        m.input.Tap(menu.shop->transform()->Find("Close")->gameObject());
    }
}

// The last table card of each size in catalogue order fills that size's unlock panel.
std::string LastTableCard(const char* prefix, const std::vector<bool>& table) {
    // The number is the place among all cards, not among table cards: {false, true, false, true}
    // with "Dice" gives Dice3. Without a table card the name stays empty, which the test reports.
    std::string name;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i]) name = prefix + std::to_string(i);
    return name;
}

// Each of the three panels must name the last matching table item; after that the face-skin screen
// is switched to its stickers tab and back.
TEST_P(ItemShopScreens, UnlockPanelsNameTheTableItemsAndTheStickersPartShowsTheFreeStickers) {
    const std::string language = GetParam();
    Menu m(language);
    ASSERT_NO_FATAL_FAILURE(m.LogIn());
    MenuManager& menu = *m.scene.menu;
    // A new player's picker lies over the menu, so a suit is chosen before the shops are opened.
    SuitItem* jeans = SuitManager::Instance()->Find("BoyJean");
    ASSERT_NE(jeans, nullptr);
    m.Centre(*jeans);
    m.Tap(jeans->useButton);
    ASSERT_TRUE(m.h.RunUntil([&] { return !SuitManager::Instance()->PickerOpen(); }, 10));

    const auto dice = catalogue::DiceFromJson(catalogue::ReadFile(Asset("dice.json")));
    const auto skins = catalogue::SkinsFromJson(catalogue::ReadFile(Asset("skins.json")));
    // One flag for each record, matching or not, so an index here is also the number in the card's
    // name.
    std::vector<bool> tableDice, fourPlayer, sixPlayer;
    for (const Dice& d : dice) tableDice.push_back(d.diceTag == DiceCategory::Table);
    // Skins come in two table sizes told apart by price, 2 for four players and 3 for six; table
    // dice have one panel and need no price test.
    for (const Skin& s : skins) {
        fourPlayer.push_back(s.tag == SkinCategory::Table && s.price == 2);
        sixPlayer.push_back(s.tag == SkinCategory::Table && s.price == 3);
    }
    const bool persian = language == "Persian";
    struct Panel {
        TableReward* panel;
        std::string item;
        const char* winInfoEnd;
    } const panels[] = {
        {DiceManager::Instance()->reward1.Get(), LastTableCard("Dice", tableDice),
         persian ? " برد در بازي دو نفره" : " wins in a 2 players game"},
        {SkinManager::Instance()->reward2.Get(), LastTableCard("Skin", fourPlayer),
         persian ? " برد در بازي چهار نفره" : " wins in a 4 players game"},
        {SkinManager::Instance()->reward3.Get(), LastTableCard("Skin", sixPlayer),
         persian ? " برد در بازي شش نفره" : " wins in a 6 players game"},
    };
    for (const Panel& p : panels) {
        ASSERT_NE(p.panel, nullptr);
        SCOPED_TRACE(p.item);
        ASSERT_FALSE(p.item.empty()) << "the shipped catalogue has no table item of this size";
        EXPECT_TRUE(p.panel->set);
        EXPECT_EQ(p.panel->diceId, p.item);
        // Only the ending is compared, whatever stands before it. Lengths are in bytes on both
        // sides, so the cut also fits the Persian text.
        const std::string info = p.panel->winInfo->text();
        EXPECT_EQ(info.substr(info.size() - std::string(p.winInfoEnd).size()), p.winInfoEnd);
    }
    ASSERT_NO_FATAL_FAILURE(m.OpenShop("DiceButton"));
    EXPECT_TRUE(Shown(panels[0].panel->gameObject()));
    m.input.Tap(menu.diceShop->transform()->Find("Close")->gameObject());
    m.input.Tap(menu.shop->transform()->Find("Close")->gameObject());

    // The face-skin screen's other tab.
    ASSERT_NO_FATAL_FAILURE(m.OpenShop("SkinButton"));
    EXPECT_TRUE(Shown(panels[1].panel->gameObject()));
    EXPECT_TRUE(Shown(panels[2].panel->gameObject()));
    m.input.Tap(menu.skinShop->transform()->Find("StickersTab")->gameObject());
    EXPECT_FALSE(Shown(menu.skinPart));
    ASSERT_TRUE(Shown(menu.stickerPart));
    // With exceptions off, a missing or malformed file gives a discarded value, which the
    // is_object check below turns into a plain failure.
    const json chat = json::parse(
        std::ifstream(std::string(FOREST_ASSETS_DIR) + "/chat/catalogue.json"), nullptr, false);
    ASSERT_TRUE(chat.is_object());
    // The first pack only; its order gives the numbers of the Sticker cards.
    const json& stickers = chat["stickerPack"][0];
    ASSERT_FALSE(stickers.empty());
    engine::Transform* part = menu.stickerPart->transform();
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        // Find takes a path here: Sticker0/Picture is the child Picture of Sticker0.
        engine::Transform* card = part->Find("Sticker" + std::to_string(i) + "/Picture");
        ASSERT_NE(card, nullptr) << i;
        auto* picture = card->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(picture->sprite(),
                  engine::AssetCatalogue::LoadSprite(stickers[i].get<std::string>()))
            << i;
    }
    m.h.RunFor(0.2);
    testkit::ExpectFrameMatchesReference("app", "sticker_part_" + language, kLoginScreenWidth,
                                         kLoginScreenHeight);
    // Back on the first tab, the two parts must have changed places again.
    m.input.Tap(menu.skinShop->transform()->Find("FacesTab")->gameObject());
    EXPECT_TRUE(Shown(menu.skinPart));
    EXPECT_FALSE(Shown(menu.stickerPart));
}

// Each test runs twice, its name ending in the language, such as /Persian.
INSTANTIATE_TEST_SUITE_P(Languages, ItemShopScreens, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ItemShopCards, BuyEquipAndTooFewCoinsReachTheServerAndTheWallet) {
    Menu m("English");
    ASSERT_NO_FATAL_FAILURE(m.LogIn());
    auto* wallet = CurancyManager::Instance();
    ASSERT_NE(wallet, nullptr);
    // Read before the first suit is taken, so the later sums also show that the suit cost nothing.
    const int start = m.Gold();
    ASSERT_EQ(wallet->coin, start);
    auto* suits = SuitManager::Instance();
    SuitItem& girlJean = *suits->Find("GirlJean");
    m.Centre(girlJean);
    m.Tap(girlJean.useButton);  // the picker's choice, a free suit
    ASSERT_TRUE(m.h.RunUntil([&] { return !suits->PickerOpen(); }, 10));
    EXPECT_EQ(m.Worn("SuitInv", "SuitUsed"), "GirlJean");

    // A coin dice: bought, charged on both sides, and worn by the purchase.
    ASSERT_NO_FATAL_FAILURE(m.OpenShop("DiceButton"));
    auto* dice = DiceManager::Instance();
    Item& stone = *dice->Find("Dice1");
    m.Centre(stone);
    m.Tap(stone.buyButton);
    // Once `equip` is on, the charge must already show in the server's wallet and in the game's
    // own.
    ASSERT_TRUE(m.h.RunUntil([&] { return stone.equip; }, 10));
    EXPECT_EQ(m.Gold(), start - stone.price);
    EXPECT_EQ(wallet->coin, start - stone.price);
    EXPECT_EQ(stone.muSumInt, stone.dice.sum);
    EXPECT_TRUE(stone.mySum->activeSelf());
    EXPECT_EQ(m.Worn("DiceInv", "DiceUsed"), "Dice1");

    // Taken off and worn again from its buttons.
    m.Tap(stone.equipButton);
    // Idle is awaited too, so the server's entry is read when no request is open.
    ASSERT_TRUE(m.h.RunUntil([&] { return !stone.equip && m.Idle(); }, 10));
    EXPECT_EQ(m.Worn("DiceInv", "DiceUsed"), "");
    EXPECT_TRUE(stone.useButton->activeSelf());
    m.Tap(stone.useButton);
    ASSERT_TRUE(m.h.RunUntil([&] { return stone.equip; }, 10));
    EXPECT_EQ(m.Worn("DiceInv", "DiceUsed"), "Dice1");

    // More than the wallet holds: the not-enough panel, nothing sent, nothing charged.
    Item* dearest = nullptr;
    // Searches the coin dice priced above what is left after the first purchase and keeps the
    // dearest: with 500 left, prices of 400, 600 and 900 give the one at 900.
    for (const auto& card : dice->dices)
        if (card->dice.diceTag == DiceCategory::Coin && card->price > wallet->coin &&
            (dearest == nullptr || card->price > dearest->price))
            dearest = card.Get();
    ASSERT_NE(dearest, nullptr) << "the catalogue has no dice dearer than the wallet";
    m.Centre(*dearest);
    m.Tap(dearest->buyButton);
    // A fixed wait, not a wait for a condition: a request sent by mistake would have time to
    // change the wallet or the storage before the checks.
    m.h.RunFor(0.5);
    EXPECT_TRUE(Shown(wallet->noCurrency));
    EXPECT_FALSE(dearest->used);
    // Still the sums from after the first purchase.
    EXPECT_EQ(m.Gold(), start - stone.price);
    EXPECT_EQ(wallet->coin, start - stone.price);
    EXPECT_FALSE(m.server.ReadStorageObject(m.me, "DiceInv", dearest->diceName).has_value());
}

}  // namespace
}  // namespace forest
