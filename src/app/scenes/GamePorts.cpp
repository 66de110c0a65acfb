#include "app/scenes/GamePorts.h"

#include "core/GamePorts.h"
#include "items/VideoConfig.h"
#include "match/NakamaManager.h"
#include "ui/MenuManager.h"
#include "ui/SettingManager.h"

namespace forest {

void WireGamePorts() {
    auto& ports = GamePorts::Current();
    ports.menu = []() -> MenuPresenter* { return MenuManager::Instance(); };
    ports.loginMode = []() -> LoginModePresenter* { return SettingManager::Instance(); };
    ports.matchHub = []() -> MatchHubLink* { return NakamaManager::Inst.TryGet(); };
    ports.rewardedVideo = []() -> RewardedVideo* { return VideoConfig::Instance(); };
}

}  // namespace forest
