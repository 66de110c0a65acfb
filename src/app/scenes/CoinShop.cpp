/*
 * Lays out the coin shop as a three by three grid and binds it to the components that run it. The
 * labels of a cell go into ShopConfig's lists, its buy button gets a PriceHolder with the product,
 * and the purchase dialogs go to the store listener. The language decides the text component, the
 * side rows start from, how many cells show and where the products come from.
 */
#include "app/scenes/CoinShop.h"

#include <sstream>
#include <string>
#include <vector>

#include "app/scenes/SceneKit.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "shop/PriceHolder.h"
#include "shop/ShopConfig.h"
#include "shop/StoreIABEventListener.h"

namespace forest {

namespace {

using scenekit::Say;

constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};
constexpr engine::Color kOffer{1, 0.45f, 0.35f, 1};

// The English rows' store products, row 0 first (the ticket pack is row 4), comma-separated.
const engine::SettingKey<std::string> kEnglishSkusSetting{
    "shop.englishSkus", "coin_pack1,coin_pack2,coin_pack3,coin_pack4,ticket_pack1"};

// Splits the setting at commas without trimming, and an entry's place is its row. An empty entry
// in the middle still takes a place ("a,,b" gives three), so later rows keep their products.
std::vector<std::string> EnglishSkus() {
    std::vector<std::string> skus;
    std::stringstream list(engine::Settings::Current().Get(kEnglishSkusSetting));
    for (std::string sku; std::getline(list, sku, ',');) skus.push_back(sku);
    return skus;
}

// A label of the shop's rows: right to left in Persian, plain in English.
engine::Graphic* RowLabel(engine::Transform* parent, const char* name, engine::Vector2 pos,
                          engine::Vector2 size, int fontSize,
                          engine::Color color = engine::Color::White()) {
    // The two languages use different text components; both are returned as Graphic so they fit
    // the same ShopConfig lists.
    if (engine::Localization::IsPersian()) {
        return scenekit::Label(parent, name, "", pos, size, fontSize, color);
    }
    engine::GameObject* go = scenekit::UiObject(name, parent, pos, size);
    return scenekit::AddLabel(go, "", fontSize, color, engine::TextAnchor::MiddleCenter);
}

}  // namespace

CoinShopScreen BuildCoinShop(engine::Transform* parent, StoreIABEventListener* store) {
    CoinShopScreen screen;
    const bool persian = engine::Localization::IsPersian();
    screen.root = scenekit::Panel(parent, "CoinShop", Say("فروشگاه سکه", "Coin shop"), {0, -10},
                                  {780, 540}, true);
    engine::Transform* t = screen.root->transform();
    // On an object of its own that stays active, so the load can fill it while the panel is shut.
    auto* shop = engine::GameObject::Create("ShopConfig")->AddComponent<ShopConfig>();
    screen.shop = shop;
    // Reading order: rows start at the right in Persian, at the left in English.
    const float side = persian ? -1.f : 1.f;
    // Nine cells are built in either language and the surplus is hidden at the end of the loop, so
    // the lists have an entry for every row index.
    const int shown = persian ? 9 : 5;
    const std::vector<std::string> englishSkus =
        persian ? std::vector<std::string>{} : EnglishSkus();
    for (int r = 0; r < 9; ++r) {
        const float x = side * (-250.f + 250.f * static_cast<float>(r % 3));
        const float y = 150.f - 150.f * static_cast<float>(r / 3);
        engine::GameObject* cell =
            scenekit::UiObject("Row" + std::to_string(r), t, {x, y}, {236, 140});
        cell->AddComponent<engine::Image>()->SetColor(engine::Color{0.12f, 0.2f, 0.16f, 0.9f});
        engine::Transform* c = cell->transform();
        // ShopConfig's lists are parallel: entry r of each belongs to row r, so a pass must push
        // exactly once to every one of them.
        shop->packAmount.push_back(RowLabel(c, "Amount", {0, 44}, {220, 32}, 22, kGold));
        shop->packPrice.push_back(RowLabel(c, "Price", {0, 12}, {220, 28}, 18));
        // Old price, new price and percentage share this parent, so one switch shows or hides the
        // whole offer. It starts hidden.
        engine::GameObject* off = scenekit::UiObject("Off", c, {0, -14}, {236, 26});
        shop->off.push_back(off);
        engine::Transform* o = off->transform();
        shop->packPriceOriginal.push_back(
            RowLabel(o, "Old", {side * -70.f, 0}, {90, 24}, 14, {0.7f, 0.7f, 0.7f, 1}));
        shop->packPriceOffer.push_back(RowLabel(o, "New", {side * 20.f, 0}, {110, 24}, 15));
        shop->offer.push_back(RowLabel(o, "Percent", {side * 92.f, 0}, {50, 24}, 15, kOffer));
        off->SetActive(false);
        // Made without a handler, because the handler needs the PriceHolder that is added to this
        // same object next.
        engine::GameObject* buy =
            scenekit::ButtonObject(c, "Buy", Say("خرید", "Buy"), {0, -46}, nullptr, {150, 38});
        auto* holder = buy->AddComponent<PriceHolder>();
        // The ticket pack is the last visible row: index 8 of nine in Persian, 4 of five in
        // English.
        const bool ticket = r == (persian ? 8 : 4);
        holder->packageName = ticket ? "ticket" : "coin";
        // Persian products come with the price list; English ones are the scene's.
        if (!persian && static_cast<std::size_t>(r) < englishSkus.size()) {
            // The setting may name fewer products than there are rows; rows past its end get no
            // sku here.
            holder->sku = englishSkus[static_cast<std::size_t>(r)];
        }
        // Trace ids count from 1, so row 0 is "pack1".
        holder->adTraceId = "pack" + std::to_string(r + 1);
        holder->tag = scenekit::Label(c, "Tag", Say("پیشنهاد ویژه", "Best pick"), {side * 70.f, 62},
                                      {100, 20}, 13, kOffer)
                          ->gameObject();
        holder->tag->SetActive(r == 0);
        if (auto* button = buy->GetComponent<engine::Button>()) {
            // The plain pointer is enough here: holder and button are components of one object and
            // go together.
            button->onClick.AddListener([holder] { holder->Buy(); });
        }
        shop->priceHolder.push_back(holder);
        cell->SetActive(r < shown);
    }
    shop->spinPrice = RowLabel(t, "SpinPrice", {0, -232}, {700, 30}, 18, kGold);

    // One listener per scene: the one given (the settings page's), else the scene's, else a new
    // one.
    if (!store) store = StoreIABEventListener::Instance();
    // A listener found or given is reused, and the assignments below then replace its panels with
    // the ones made here.
    if (!store) {
        store = engine::GameObject::Create("StoreIABEventListener")
                    ->AddComponent<StoreIABEventListener>();
    }
    screen.store = store;
    // The dialogs hang under `parent`, beside the shop panel and not in it, so closing the shop
    // does not hide a purchase result.
    store->successDialog = scenekit::Panel(parent, "successDialog",
                                           Say("خرید با موفقیت انجام شد", "Purchase complete"));
    store->errorDialog =
        scenekit::Panel(parent, "errorDialog", Say("خرید تایید نشد", "The purchase was refused"));
    store->errorDialog2 = scenekit::Panel(parent, "errorDialog2",
                                          Say("خرید چیزی نداشت", "The purchase granted nothing"));
    for (auto* panel : {store->successDialog.TryGet(), store->errorDialog.TryGet(),
                        store->errorDialog2.TryGet()}) {
        scenekit::HideButton(panel, panel->transform(), "Close", Say("بستن", "Close"), {0, -100});
    }
    // Unlike the dialogs, the particle is a child of the shop panel and is seen only while that is
    // open.
    store->particle = scenekit::UiObject("Particle", t, {0, 0}, {10, 10});
    store->particle->SetActive(false);
    return screen;
}

}  // namespace forest
