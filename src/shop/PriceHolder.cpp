/*
 * A press copies the session's shop variant into shopKey before the store listener starts the
 * purchase; without a listener it logs an error and buys nothing.
 */
#include "shop/PriceHolder.h"

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "shop/StoreIABEventListener.h"

namespace forest {

void PriceHolder::Buy() {
    if (auto* session = NakamaSessionManager::Instance()) session->shopKey = session->ShopABVariant;
    auto* store = StoreIABEventListener::Instance();
    if (!store) {
        engine::log().error("buy {}: no store listener in the scene", sku);
        return;
    }
    store->StartPurchase(sku, price, packageName, adTraceId);
}

}  // namespace forest
