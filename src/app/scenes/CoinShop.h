#pragma once
// The coin shop screen: the nine pack rows (the English layout shows five), each with its amount,
// price, offer badge, tag and buy button, the paid spin's price line, and the store listener with
// its purchase panels (on the scene's listener, made here when there is none yet). The price
// list fills it through ShopConfig.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class ShopConfig;
class StoreIABEventListener;

struct CoinShopScreen {
    engine::GameObject* root = nullptr;
    ShopConfig* shop = nullptr;
    StoreIABEventListener* store = nullptr;
};

// `store`: the scene's listener when it is not awake yet (built in the same scene).
CoinShopScreen BuildCoinShop(engine::Transform* parent, StoreIABEventListener* store = nullptr);

}  // namespace forest
