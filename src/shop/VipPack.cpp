/*
 * Takes a VIP pack from catalogue data to granted items. Fill is the shared body of both SetPack
 * forms: it picks a content set, writes texts and prices at once, then loads pictures across
 * waits; a shop card's fill ends by filling its pop-up copy. Purchase hands product, price and
 * duration to the store listener, and CallBackBuy marks the pack owned and grants its items.
 * SetInventory works from the content names SetValue1 stored, so it depends on an earlier fill.
 */
#include "shop/VipPack.h"

#include <utility>

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "items/DiceManager.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "shop/ShopConfig.h"
#include "shop/ShopJson.h"
#include "shop/StoreIABEventListener.h"
#include "shop/VipPorts.h"

namespace forest {

using nlohmann::json;

namespace {

void Write(const VipPack::Label& label, std::string text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label.TryGet())) l->SetText(std::move(text));
}

void Show(const VipPack::Obj& object, bool active) {
    if (auto* go = object.TryGet()) go->SetActive(active);
}

// The sprite at `address`, or null (an unknown address, logged by the catalogue).
engine::Task<engine::SpritePtr> LoadPicture(std::string address) {
    if (address.empty()) co_return nullptr;
    co_return co_await engine::AssetCatalogue::LoadSpriteAsync(address);
}

// A picture slot may wait unseen (clear) until its first sprite comes.
void SetPicture(const VipPack::Picture& image, engine::SpritePtr sprite) {
    auto* target = image.TryGet();
    // No sprite means the slot keeps its picture and its colour, so a failed load does not turn a
    // clear slot white.
    if (target == nullptr || !sprite) return;
    target->SetSprite(std::move(sprite));
    target->SetColor(engine::Color::White());
}

void ShowTexture(const VipPack::Picture& image, const std::string& address) {
    if (address.empty()) return;
    SetPicture(image, engine::AssetCatalogue::LoadSprite(address));
}

Item* DiceCard(const std::string& name) {
    auto* shop = DiceManager::Instance();
    return shop && !name.empty() ? shop->Find(name) : nullptr;
}
PetItem* PetCard(const std::string& name) {
    auto* shop = PetManager::Instance();
    return shop && !name.empty() ? shop->Find(name) : nullptr;
}
SuitItem* SuitCard(const std::string& name) {
    auto* shop = SuitManager::Instance();
    return shop && !name.empty() ? shop->Find(name) : nullptr;
}

}  // namespace

std::string VipPack::BackMoneyFormat(int value) {
    return ShopConfig::BackMoneyFormat(value);
}

void VipPack::ShowOwned(bool owned) {
    packBuy = owned;
    Show(soldOut, owned);
    for (const Obj* part : {&buyButton, &offObj, &buyButton2, &offObj2, &light}) {
        Show(*part, !owned);
    }
}

// An end time of -1 has no end; another must lie after nowTime: with nowTime 5000, 5001 is owned
// and 5000 is not. A missing or non-numeric "time" reads as not owned, which also clears
// valueSetBuyed so that the next fill uses the set on sale.
void VipPack::GetPack(const json& data, double nowTime) {
    const json& time = shopjson::Member(data, "time");
    const bool owned =
        time.is_number() && (time.get<double>() == -1 || time.get<double>() > nowTime);
    if (!owned) {
        ShowOwned(false);
        valueSetBuyed = 0;
        return;
    }
    ShowOwned(true);
    if (shopjson::Truthy(data, "value")) valueSetBuyed = shopjson::Int(data, "value");
}

// Works as an overlay: a key that is absent or falsy leaves the former name or label, and freeChat
// and goldName are set here but not cleared.
void VipPack::SetValue1(const json& v) {
    const bool persian = engine::Localization::IsPersian();
    if (shopjson::Truthy(v, "dice1")) diceName = shopjson::Text(v, "dice1");
    if (shopjson::Truthy(v, "pet1")) petImage = shopjson::Text(v, "pet1");
    std::string* suits[] = {&suit1Name, &suit2Name, &suit3Name, &suit4Name};
    for (int i = 0; i < 4; ++i) {
        const std::string key = "suit" + std::to_string(i + 1);
        if (shopjson::Truthy(v, key)) *suits[i] = shopjson::Text(v, key);
    }
    if (shopjson::Truthy(v, "gold")) {
        Write(gold, BackMoneyFormat(shopjson::Int(v, "gold")) + (persian ? " سکه" : " Coins"));
    }
    if (shopjson::Truthy(v, "freeChat")) freeChat = true;
    if (shopjson::Truthy(v, "goldName")) goldName = true;
}

engine::Task<void> VipPack::SetPack(json d) {
    co_await Fill(std::move(d), nullptr);
}

engine::Task<void> VipPack::SetPack(json d, VipPack& shopCard) {
    // Purchase reads the adTraceId of the card it runs on, so the copy takes over the shop card's.
    adTraceId = shopCard.adTraceId;
    co_await Fill(std::move(d), &shopCard);
}

engine::Task<void> VipPack::Fill(json d, VipPack* shopCard) {
    // Each fill takes a number: if fill 3 is waiting for a picture when fill 4 starts, fills_ is 4
    // and fill 3 stops after its wait. A copy's fill also remembers the shop card's number, and
    // stops when that has moved on or the shop card is gone.
    const int fill = ++fills_;
    const engine::Ref<VipPack> shop(shopCard);
    const int shopFill = shopCard ? shopCard->fills_ : 0;
    // A newer fill of this card, or of the shop card this copy follows, has started.
    const auto superseded = [this, fill, shop, shopFill] {
        if (fill != fills_) return true;
        if (!shop) return false;
        auto* s = shop.TryGet();
        return s == nullptr || s->fills_ != shopFill;
    };
    const bool persian = engine::Localization::IsPersian();
    // 1-2: the content set bought, else the one on sale.
    value1 = shopjson::Member(d, "value1");
    value2 = shopjson::Member(d, "value2");
    valueSet = shopjson::Int(d, "valuseSet");
    const int bought = shopCard ? shopCard->valueSetBuyed : valueSetBuyed;
    // A bought set wins over the one on sale: bought 2 with valueSet 1 shows value2. Numbers other
    // than 1 and 2 apply no contents.
    const int set = bought >= 1 ? bought : valueSet;
    if (set == 1) SetValue1(value1);
    if (set == 2) SetValue1(value2);
    // 3-5: prices and discounts.
    const std::pair<Label*, const char*> full[] = {{&perice, "1"}, {&perice2, "2"}};
    for (const auto& [label, n] : full) {
        const std::string key = std::string("originalPrice") + n;
        if (!shopjson::Truthy(d, key)) continue;
        Write(*label, persian ? BackMoneyFormat(shopjson::Int(d, key)) + " تومان"
                              : BackMoneyFormat(shopjson::Int(d, key + "En")));
    }
    // A missing or falsy new price leaves the former amount in place, and that is what BuyPack
    // hands to the store.
    if (shopjson::Truthy(d, "newPrice1")) {
        price = shopjson::Int(d, "newPrice1");
        Write(newPrice, BackMoneyFormat(price));
    }
    if (shopjson::Truthy(d, "newPrice2")) {
        price2 = shopjson::Int(d, "newPrice2");
        Write(newPrice2, BackMoneyFormat(price2));
    }
    const std::pair<Label*, const char*> discounts[] = {{&off, "1"}, {&off2, "2"}};
    for (const auto& [label, n] : discounts) {
        const int o = shopjson::Int(d, std::string("originalPrice") + n);
        const int p = shopjson::Int(d, std::string("newPrice") + n);
        // A missing full price would divide by zero: the label keeps what it had.
        if (const auto percent = ShopConfig::Discount(o, p)) {
            std::string text = "%";  // appended: GCC 12 warns falsely on "%" + temporary
            text += std::to_string(*percent);
            Write(*label, text);
        }
    }
    // 6-7: products and durations.
    sku1 = shopjson::Text(d, "sku1");
    sku2 = shopjson::Text(d, "sku2");
    const std::pair<Label*, const char*> days[] = {{&days1, "days1"}, {&days2, "days2"}};
    for (const auto& [label, key] : days) {
        const std::string n = shopjson::JsonText(d, key);
        Write(*label, persian ? "برای " + n + " روز" : "for " + n + " days");
    }
    // 8-10: the contents marked on their cards (shop card only) and drawn.
    engine::GameObject* copy = popUp ? popUp->gameObject() : nullptr;
    if (auto* card = DiceCard(diceName)) {
        if (!shopCard) card->SetVip(copy);
        // A copy skips the marking, since the shop card's fill did it before starting the copy's.
        ShowTexture(diceObj1, card->dice1Texture);
        ShowTexture(diceObj2, card->dice2Texture);
    }
    if (auto* card = PetCard(petImage)) {
        if (!shopCard) card->SetVip(copy);
        auto sprite = co_await LoadPicture(card->petTexture);
        // Checked after the wait and before the write, or an older fill could put its picture over
        // a newer one's.
        if (superseded()) co_return;
        SetPicture(pet, std::move(sprite));
    }
    const std::pair<const std::string*, Picture*> suits[] = {
        {&suit1Name, &suit1}, {&suit2Name, &suit2}, {&suit3Name, &suit3}, {&suit4Name, &suit4}};
    for (const auto& [name, picture] : suits) {
        auto* card = SuitCard(*name);
        if (card == nullptr) continue;
        if (!shopCard) card->SetVip(copy);
        auto sprite = co_await LoadPicture(*name);
        if (superseded()) co_return;
        SetPicture(*picture, std::move(sprite));
    }
    if (shopCard) co_return;
    // 11-12: an owned pack's items; the pop-up copy.
    if (packBuy) SetInventory();
    if (auto* p = popUp.TryGet()) co_await p->SetPack(std::move(d), *this);
}

void VipPack::SetInventory() {
    if (auto* card = DiceCard(diceName)) card->GetVip();
    if (auto* card = PetCard(petImage)) card->GetVip();
    for (const std::string* name : {&suit1Name, &suit2Name, &suit3Name, &suit4Name}) {
        if (auto* card = SuitCard(*name)) card->GetVip();
    }
}

void VipPack::BuyPack() {
    engine::Forget(Purchase(sku1, price, "1"));
}

void VipPack::BuyPack30() {
    engine::Forget(Purchase(sku2, price2, "2"));
}

// The product and amount are copies taken at the press, so a fill that changes the prices during
// the reconnect does not change this purchase. The reconnect comes before ShowLoading, so if it
// throws, this method has put up no loading screen.
engine::Task<void> VipPack::Purchase(std::string sku, int amount, std::string duration) {
    auto* session = NakamaSessionManager::Instance();
    if (session && !session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    if (auto* menu = GamePorts::Menu()) menu->ShowLoading();
    // Looked up again, as the instance may have changed during the wait. shopKey must be set
    // before StartPurchase, which buys under it.
    session = NakamaSessionManager::Instance();
    if (session) session->shopKey = session->VipABVariant;
    auto* store = StoreIABEventListener::Instance();
    if (store == nullptr) {
        engine::log().error("VIP pack {}: no store listener in the scene", vipName);
        if (auto* menu = GamePorts::Menu()) menu->HideLoading();
        co_return;
    }
    json extra = json::object();
    extra["duration"] = duration;
    store->StartPurchase(sku, amount, vipName, adTraceId, extra);
}

void VipPack::callBackPopUp() {
    ShowOwned(true);
}

// Ownership is shown at once, without waiting for the next ownership list. ShowOwned also sets
// packBuy, so the pop-up choice and later fills treat the pack as owned. With goldName the account
// is fetched again, and the grant does not wait for it.
void VipPack::CallBackBuy() {
    if (auto* copy = popUp.TryGet()) copy->callBackPopUp();
    callBackPopUp();
    if (freeChat) VipPorts::Current().TypeStatus(true);
    if (goldName) {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetMyAccount());
    }
    SetInventory();
}

}  // namespace forest
