// The load's VIP and promotion steps reach the scene's VIP list and promotions through the
// scene wiring, and the item cards' VIP questions reach the same list.
#include "app/scenes/VipScreens.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OfferFixture.h"
#include "core/LoadServices.h"
#include "items/ItemPorts.h"

namespace forest {
namespace {

using nlohmann::json;
using shoptest::OfferScene;

TEST(OfferLoadTest, TheLoadStepsAndTheItemCardsReachTheScenesVipListAndPromotions) {
    OfferScene s;
    auto* load = engine::GameObject::Create("load")->AddComponent<LoadStandIns>();
    LoadServices& services = *LoadServices::Current();
    services.SetVip(json::array({{{"key", "Vip1"}, {"customData", {{"time", -1}}}}}), 1000);
    services.SetVipPack(
        json::array({{{"key", "Vip2_ctrl"}, {"customData", {{"sku1", "vip2_1"}}}}}));
    services.GetPromotion(
        json::array({{{"key", "promoA"}, {"customData", {{"Status", true}, {"Price", 5}}}}}));
    ASSERT_TRUE(s.h.RunUntil([&] { return !s.promotions->promotion.empty(); }, 2));
    EXPECT_TRUE(s.Pack(1)->packBuy);
    EXPECT_EQ(s.Pack(2)->sku1, "vip2_1");
    EXPECT_EQ(s.promotions->promotion[0]->price, 5);
    EXPECT_EQ(load->Count("SetVip"), 1);  // still recorded

    auto& items = ItemPorts::Current();
    EXPECT_EQ(items.vipPackBuy(1), std::optional<bool>(true));
    EXPECT_EQ(items.vipPackBuy(2), std::optional<bool>(false));
    EXPECT_EQ(items.vipPackBuy(11), std::nullopt);
    items.showPopUp2(7);
    EXPECT_TRUE(s.Pack(7)->popUp->gameObject()->activeSelf());
    items.showVipPopUp(s.Pack(0)->popUp->gameObject());
    EXPECT_TRUE(s.Pack(0)->popUp->gameObject()->activeSelf());
    EXPECT_FALSE(s.Pack(7)->popUp->gameObject()->activeSelf());
}

}  // namespace
}  // namespace forest
