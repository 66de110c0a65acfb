#pragma once
// The menu shell's panels in the boot scene: the ten-page paged panel whose page 9 the back key
// opens, the panel stack with the connecting panel (and, under the developer setting, the
// server-address panel and the button that opens it), and a snap strip of stand-in cards in
// each of the six shop panels.
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class LoadingMenu;
class MenuManager;
class MenuManagerNakma;
class MenuManagerUI;
class ServerIpMenu;
class SnapCarousel;

inline constexpr int kPagedPanelPages = 10;
inline constexpr float kStandInCardSpacing = 250;

struct PanelSceneObjects {
    MenuManagerUI* pages = nullptr;
    MenuManagerNakma* stack = nullptr;
    LoadingMenu* loading = nullptr;
    ServerIpMenu* serverIp = nullptr;              // developer setting only
    engine::GameObject* serverIpButton = nullptr;  // developer setting only
    // Dice, pet, face skin, suit, promotion and VIP strips, in that order.
    std::vector<SnapCarousel*> strips;
};

// Builds under `root`; the shop panels are the menu hub's.
PanelSceneObjects BuildPanels(engine::Transform* root, MenuManager* menu);
// Puts the stack's panels (and the developer button) above whatever was built after them.
void RaisePanels(const PanelSceneObjects& panels);

}  // namespace forest
