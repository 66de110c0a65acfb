#pragma once
// The dice, pet, suit and face-skin shop screens of the menu: each with its large preview, a snap
// strip the shop's manager builds its cards into (from the card templates registered here), and
// its close button; the face-skin screen holds the faces and stickers parts. The catalogues come
// from assets/items, and the load's build and inventory steps reach the scene's managers.
// Texts follow the current language.
#include "engine/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class MenuManager;
class ScrollSanp;
class ScrollSanpPet;
class ScrollSanpSkin;
class ScrollSanpSuit;

struct ItemShopObjects {
    // The shop screens, hidden; the menu hub's openers show them.
    engine::GameObject* diceShop = nullptr;
    engine::GameObject* petShop = nullptr;
    engine::GameObject* suitShop = nullptr;
    engine::GameObject* skinShop = nullptr;
    engine::GameObject* skinPart = nullptr;
    engine::GameObject* stickerPart = nullptr;
    ScrollSanp* diceStrip = nullptr;
    ScrollSanpPet* petStrip = nullptr;
    ScrollSanpSuit* suitStrip = nullptr;
    ScrollSanpSkin* skinStrip = nullptr;
};

// The card templates the managers build from. Safe to call again.
void RegisterItemCardTemplates();

// Builds the screens under `parent` and hands them to `menu`, with the scene's four shop managers
// and their catalogues. A catalogue that cannot be read leaves its shop empty (logged).
ItemShopObjects BuildItemShops(engine::Transform* parent, MenuManager& menu);

}  // namespace forest
