#pragma once
// The boot screen: logo, login choice, server-status gate and the hand-over to the menu or the
// tutorial. Main thread only.
#include <string>

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class configGame : public Singleton<configGame> {
  public:
    int apkVersion = 0;  // required build number (also written by the matchmaking check)
    int appVersion = 0;  // the server's game version
    engine::Ref<engine::GameObject> backUpServer;
    engine::Ref<engine::GameObject> reloadGameForLinking;  // "restart the game" after a link
    engine::Ref<engine::GameObject> offlineButton;

    // Called by the sign-in adapters after a successful interactive sign-in.
    void CallBackGoogleLogin();
    void CallBackCafeLogin();

    // Hand-over to the main menu or the tutorial match; both return at once.
    void LoadMenu();
    void LoadTutorial();

    int loadMenuCalls = 0;
    int loadTutorialCalls = 0;
};

}  // namespace forest
