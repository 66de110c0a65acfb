#pragma once
// The main menu's profile page (the player's statistics, names and avatar, with the change-name
// panel) and the random avatar screen it opens; the statistics panel's links to the menu hub,
// the face-skin shop and the avatar pictures. Texts follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class GetPlayerStat;
class MenuManager;
class RandomCharacter;
class XPManager;

struct ProfilePageObjects {
    GetPlayerStat* stat = nullptr;
    engine::GameObject* changeName = nullptr;    // hidden; the page's button shows it
    engine::GameObject* randomAvatar = nullptr;  // hidden; the page's button shows it
    RandomCharacter* randomCharacter = nullptr;
    XPManager* level = nullptr;  // the level bar, shown 0.5 s after the page opens
};

// Fills `page` (the menu's profile screen) with the menu hub's statistics panel, which holds
// `ratingPrompt` as its rating dialog; the random avatar screen goes under `parent`.
ProfilePageObjects BuildProfilePage(engine::Transform* page, engine::Transform* parent,
                                    MenuManager& menu, engine::GameObject* ratingPrompt);

}  // namespace forest
