#pragma once
// The promotions: one card in the carousel and one icon on the menu per active promotion of the
// server's list, made from the asset catalogue by the promotion's key; one icon shown at a time,
// moving on at each login and each time the carousel closes; the starter pack's icon and its
// countdown over server seconds instead for a new account. Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "shop/PromotionPack.h"
#include "ui/ScrollSanpPromotion.h"

namespace forest {

class PromotionManager : public engine::Singleton<PromotionManager> {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::Graphic>;

    Obj backGround;
    Obj iconMenu;
    Obj parentPromotion;
    Obj snapParent;
    Obj buyBefore;
    Obj starterPackIcon;
    std::vector<Obj> promotionIcon;
    std::vector<engine::Ref<PromotionPack>> promotion;
    int _count = 0;
    engine::Ref<ScrollSanpPromotion> snap;
    bool popUp = false;
    Label menuTimer;
    Label packTimer;
    double startTime = 0;  // seconds since 1970, server clock
    double endTime = 0;
    double _timer = 0;
    bool _timerShow = false;

    static constexpr const char* kStored = "prmotion";
    static constexpr double kCardSpacing = 1400;

    // Builds cards and icons from the "getPromotion" list, then the starter icon or a promotion
    // icon. An entry whose icon or card cannot be made is left out whole.
    engine::Task<void> GetPromotion(nlohmann::json encodeResults);
    // Both in epoch milliseconds.
    void StartTimeStarterPack(double start, double end);
    void BuyStarterPack();
    void ShowPromotion();
    void HidePromotion();
    // "{0}ساعت {1}دقیقه {2}ثانیه" of whole hours, minutes and seconds.
    static std::string Countdown(double seconds);

  protected:
    void FixedUpdate() override;

  private:
    void Rotate();
    void EndOffer();
    // The starter icon off, the promotion area on with the next icon when there is one.
    void ShowPromotionIcons();
    int Count() const { return static_cast<int>(promotion.size()); }
};

}  // namespace forest
