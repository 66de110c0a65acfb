/*
 * Sells a promotion in up to three variants and applies what the purchase grants. Each button
 * passes its product, price and limit to BuyVariant, which goes straight to the store when the
 * limit is 0 and otherwise asks the server first. CallBackBuy later marks the card as sold and
 * hands the granted items to the pet, dice and suit shops.
 */
#include "shop/PromotionPack.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "core/GamePorts.h"
#include "engine/Log.h"
#include "items/DiceManager.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "shop/PromotionManager.h"
#include "shop/ShopJson.h"
#include "shop/StoreIABEventListener.h"
#include "shop/VipPorts.h"

namespace forest {

using nlohmann::json;

namespace {

void Show(const PromotionPack::Obj& object, bool active) {
    if (auto* go = object.TryGet()) go->SetActive(active);
}

void StartPurchase(const std::string& product, int amount, const std::string& adTraceId) {
    auto* store = StoreIABEventListener::Instance();
    if (store == nullptr) {
        engine::log().error("promotion {}: no store listener in the scene", product);
        // BuyVariant may have put the loading overlay up before this call, and with no store no
        // grant will come to hide it.
        if (auto* menu = GamePorts::Menu()) menu->HideLoading();
        return;
    }
    store->StartPurchase(product, amount, StoreIABEventListener::kPromotionPackage, adTraceId);
}

struct Grant {
    std::string name;
    int count;
};

// "name-count": a count that is not a whole number, or an empty name, gives nothing.
std::optional<Grant> ReadEntry(std::string_view entry) {
    // The first dash splits the entry: "cat-3" gives cat and 3, while "red-cat-3" leaves "cat-3"
    // as the count and is rejected.
    const auto dash = entry.find('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    const std::string_view digits = entry.substr(dash + 1);
    int count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // Parsing must use up all the text, so "3x" fails, as does a number too large for int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return Grant{std::string(entry.substr(0, dash)), count};
}

// Walks a comma-separated list: "cat-3,dog-0" calls grant with cat and 3, then with dog and -1,
// since a count of 0 is passed on as -1.
template <class Find>
void GrantAll(const json& items, const char* kind, Find&& grant) {
    if (!shopjson::Present(items, kind)) return;
    const std::string text = shopjson::Text(items, kind);
    std::size_t start = 0;
    // The bound includes the text's end, so an empty text or a trailing comma yields one empty
    // entry, which is logged and skipped.
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view entry(text.data() + start, comma - start);
        if (const auto g = ReadEntry(entry)) {
            grant(g->name, g->count == 0 ? -1 : g->count);
        } else {
            engine::log().warn("promotion grant: {} entry '{}' skipped", kind, entry);
        }
        start = comma + 1;
    }
}

}  // namespace

void PromotionPack::Buy() {
    engine::Forget(BuyVariant(sku, price, count));
}

void PromotionPack::Buy2() {
    engine::Forget(BuyVariant(skuReserve, priceReserve, count2));
}

void PromotionPack::Buy3() {
    engine::Forget(BuyVariant(skuReserve2, priceReserve2, count3));
}

// The parameters are taken by value because the coroutine outlives the button call; its own copies
// remain valid across the wait.
engine::Task<void> PromotionPack::BuyVariant(std::string product, int amount, int limit) {
    if (limit == 0) {
        StartPurchase(product, amount, adTraceId);
        co_return;
    }
    auto* menu = GamePorts::Menu();
    if (menu) menu->ShowLoading();
    std::string status;
    try {
        json payload = json::object();
        payload["sku"] = product;
        const json reply = co_await VipPorts::Current().Call("promotionCheck", payload.dump());
        status = shopjson::Text(reply, "status");
    } catch (const std::exception& e) {
        // No answer: the overlay must not stay up.
        engine::log().error("promotionCheck {}: {}", product, e.what());
        // The menu is fetched again, here and below, since it may have changed while the call was
        // waiting.
        if ((menu = GamePorts::Menu())) {
            menu->HideLoading();
            menu->ShowError();
        }
        co_return;
    }
    menu = GamePorts::Menu();
    if (status == "yes") {
        StartPurchase(product, amount, adTraceId);  // the grant hides the overlay
        co_return;
    }
    // "no" also shows the already-bought notice; a reply other than "yes" or "no" just takes the
    // overlay down.
    if (status == "no") {
        if (auto* promotions = PromotionManager::Instance()) Show(promotions->buyBefore, true);
    }
    if (menu) menu->HideLoading();
}

void PromotionPack::CallBackBuy(const json& encodeResults) {
    // The card is marked sold before the items are read, so entries that get skipped do not put it
    // back on sale.
    Show(soldOut, true);
    Show(buyButton, false);
    Show(off, false);
    GrantAll(encodeResults, "Pet", [](const std::string& name, int n) {
        auto* shop = PetManager::Instance();
        // A missing shop or an unknown name skips that item without stopping the others.
        if (auto* card = shop ? shop->Find(name) : nullptr) card->SetPetInventory(n);
    });
    GrantAll(encodeResults, "Dice", [](const std::string& name, int n) {
        auto* shop = DiceManager::Instance();
        if (auto* card = shop ? shop->Find(name) : nullptr) card->SetDiceInventory(n);
    });
    GrantAll(encodeResults, "Suit", [](const std::string& name, int n) {
        auto* shop = SuitManager::Instance();
        if (auto* card = shop ? shop->Find(name) : nullptr) card->SetPetInventory(n);
    });
}

}  // namespace forest
