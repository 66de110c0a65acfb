#pragma once
// The boot scene ("login", index 0): the boot screen with its logo, status line, login buttons
// and gate panels; the main menu root with its lobby buttons and screens; the menu hub's overlay
// and error panels; and the managers the login road uses. Drawn with the presentation layer.
#include "app/scenes/PanelScene.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace forest {

class configGame;
class MenuManager;

inline constexpr int kLoginScreenWidth = 800;
inline constexpr int kLoginScreenHeight = 600;

struct LoginSceneObjects {
    configGame* boot = nullptr;
    MenuManager* menu = nullptr;
    engine::GameObject* guestButton = nullptr;
    engine::GameObject* googleButton = nullptr;
    engine::GameObject* storeButton = nullptr;
    engine::GameObject* reconnectButton = nullptr;
    PanelSceneObjects panels;
};

// Builds the scene in the current scene; texts follow the current language.
LoginSceneObjects BuildLoginScene();
// The builder registered for scene index 0.
void BuildLoginSceneFor(engine::Scene& scene);

}  // namespace forest
