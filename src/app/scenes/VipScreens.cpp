#include "app/scenes/VipScreens.h"

#include "core/LoadServices.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "shop/PromotionManager.h"
#include "shop/VipHandler.h"
#include "shop/VipPorts.h"

namespace forest {

namespace {

// The load's VIP and promotion steps on the scene's owners; a step whose owner is missing is
// logged and skipped.
class SceneOffers final : public OfferLoadOwner {
  public:
    void SetVip(const nlohmann::json& vip, double nowTime) override {
        if (auto* handler = VipHandler::Instance()) {
            handler->SetVip(vip, nowTime);
        } else {
            engine::log().warn("VIP ownership list: no VIP list in the scene");
        }
    }
    void SetVipPack(const nlohmann::json& vipResource) override {
        if (auto* handler = VipHandler::Instance()) handler->SetVipPack(vipResource);
    }
    void GetPromotion(const nlohmann::json& promotions) override {
        if (auto* manager = PromotionManager::Instance()) {
            engine::Forget(manager->GetPromotion(promotions));
        } else {
            engine::log().warn("promotion list: no promotions in the scene");
        }
    }
};

}  // namespace

void WireOffers() {
    static VipStandIns standIns;
    standIns.Wire(VipPorts::Current());
    OfferLoadSlots::Current().offers = []() -> OfferLoadOwner* {
        static SceneOffers offers;
        if (!VipHandler::Instance() && !PromotionManager::Instance()) return nullptr;
        return &offers;
    };
}

}  // namespace forest
