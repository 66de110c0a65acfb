#pragma once
// The main-menu hub: the shared loading overlay and error panels every server call uses.
#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class GetPlayerStat;

class MenuManager : public Singleton<MenuManager> {
  public:
    engine::Ref<engine::GameObject> loadingInMenu;  // the shared loading overlay
    engine::Ref<engine::GameObject> errorNakama;    // the backend cannot be reached
    engine::Ref<engine::GameObject> error;          // a server call failed
    engine::Ref<GetPlayerStat> myGetPlayerStat;

    // One uncounted on/off flag: two shows and one hide leave the overlay hidden.
    void ShowLoading();
    // Also ends the rewarded-video state the pause rule honours.
    void HideLoading();
};

}  // namespace forest
