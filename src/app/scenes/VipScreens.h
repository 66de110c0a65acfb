#pragma once
// The VIP packs and the promotions in the menu scene: the VIP shop page with the pack cards of
// slots 0 to 10, the pop-up layer with the copies of slots 0, 1, 2, 7, 8, 9 and 10, the promotion
// area of the menu (icons, starter icon with its countdown), the promotion carousel and the
// already-bought panel, and the card and icon templates of the data set's promotion keys. Texts
// follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class PromotionManager;
class VipHandler;

// Fills the shop's VIP ports (statistics and chat stand-ins, the calendar) and the load's offer
// slot with the scene's VIP list and promotions. Safe to call again.
void WireOffers();

// The promotion card and icon templates the catalogue's promotion addresses name. Safe to call
// again.
void RegisterOfferTemplates();

struct VipScreenObjects {
    engine::GameObject* shop = nullptr;  // the VIP shop page, hidden; the menu hub shows it
    VipHandler* vips = nullptr;
    PromotionManager* promotions = nullptr;
};

// Builds the VIP shop, the pop-up layer and the promotion area under `parent`.
VipScreenObjects BuildVipScreens(engine::Transform* parent);

}  // namespace forest
