#include "ui/MenuManager.h"

#include "items/VideoConfig.h"
#include "liveops/GetPlayerStat.h"

namespace forest {

void MenuManager::ShowLoading() {
    if (loadingInMenu) loadingInMenu->SetActive(true);
}

void MenuManager::HideLoading() {
    if (loadingInMenu) loadingInMenu->SetActive(false);
    if (auto* video = VideoConfig::Instance()) video->videoPlay = false;
}

}  // namespace forest
