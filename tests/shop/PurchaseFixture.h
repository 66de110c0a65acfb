/*
 * Builds the scene in which purchase replies are tried out and offers helpers to prepare and
 * inspect it. The constructor clears the process-wide store, analytics and revenue records first,
 * then creates the components and hides every panel, so a panel found active was opened by the
 * code under test. A test adds cards with Card, gives the store a paid purchase with Owned, hands
 * a reply to `store`, and reads the result from the scene and the records.
 */
#pragma once
// A scene with what a purchase grant reaches: the menu's overlay and error panel, the wallet,
// the store listener with its panels and effect, VIP packs, promotion cards and a paid wheel;
// the store stand-in, analytics and revenue records start empty.
#include <string>
#include <vector>

#include "core/CurancyManager.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "platform/Analytics.h"
#include "platform/StorePayment.h"
#include "platform/StorePurchaseEvents.h"
#include "shop/PaidSpin.h"
#include "shop/PromotionManager.h"
#include "shop/StoreIABEventListener.h"
#include "shop/VipHandler.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest::shoptest {

struct PurchaseScene {
    // Declared first so that the harness exists before the constructor creates objects and is the
    // last member to go.
    testkit::Harness h;
    MenuManager* menu = nullptr;
    CurancyManager* wallet = nullptr;
    StoreIABEventListener* store = nullptr;
    VipHandler* vips = nullptr;
    PromotionManager* promotions = nullptr;
    SpinWheelRecorder wheel;

    PurchaseScene() {
        platform::Analytics::Clear();
        platform::StorePurchaseEvents::Clear();
        platform::StorePayment::Reset();
        using engine::GameObject;
        menu = GameObject::Create("menu")->AddComponent<MenuManager>();
        menu->loadingInMenu = Hidden("loading");
        menu->error = Hidden("error");
        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        store = GameObject::Create("store")->AddComponent<StoreIABEventListener>();
        store->successDialog = Hidden("success");
        store->errorDialog = Hidden("errorDialog");
        store->errorDialog2 = Hidden("errorDialog2");
        store->particle = Hidden("particle");
        // The listener keeps the address of a member, so the scene has to stay where it was built.
        store->spin = &wheel;
        vips = GameObject::Create("vips")->AddComponent<VipHandler>();
        // The names are what a reply's "Vip" value is matched against.
        for (const char* name : {"Vip1", "Vip2", "Vip_Starter"}) {
            auto* pack = GameObject::Create(name)->AddComponent<VipPack>();
            pack->vipName = name;
            vips->vip.push_back(pack);
        }
        promotions = GameObject::Create("promotions")->AddComponent<PromotionManager>();
    }
    ~PurchaseScene() { platform::StorePayment::Reset(); }

    static engine::GameObject* Hidden(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    // The reserves are the skus of the card's other variants, and an empty one means there is
    // none. Several cards may share a sku.
    PromotionPack* Card(const std::string& sku, const std::string& reserve = "",
                        const std::string& reserve2 = "") {
        auto* card = engine::GameObject::Create("card")->AddComponent<PromotionPack>();
        card->sku = sku;
        card->skuReserve = reserve;
        card->skuReserve2 = reserve2;
        card->soldOut = Hidden("soldOut");
        promotions->promotion.push_back(card);
        return card;
    }
    // The store holds an unconsumed purchase of `sku`, as after a paid purchase.
    void Owned(const std::string& sku) {
        platform::StorePayment::Purchase(sku, "{}");
        // Runs what the purchase queued for the main thread, so the store already holds it when
        // Owned returns. This relies on no answer delay being set.
        engine::MainThread::Drain();
    }
    bool Consumed(const std::string& sku) const {
        for (const auto& s : platform::StorePayment::Consumed()) {
            if (s == sku) return true;
        }
        return false;
    }
    static bool Has(const std::vector<std::string>& events, const std::string& event) {
        for (const auto& e : events) {
            if (e == event) return true;
        }
        return false;
    }
};

}  // namespace forest::shoptest
