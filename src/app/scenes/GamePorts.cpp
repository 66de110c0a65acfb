#include "app/scenes/GamePorts.h"

#include "board/GameManager.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/SceneManager.h"
#include "items/DailyGiftManager.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "liveops/LeaderboardSocialStandIn.h"
#include "match/MatchOutbox.h"
#include "match/NakamaManager.h"
#include "social/ProfileUpdatePanel.h"
#include "ui/MenuManager.h"
#include "ui/SettingManager.h"
#include "ui/UiPorts.h"

namespace forest {

namespace {

// The item managers are separate scene objects; each call goes to the one live now, if any.
class SceneItems final : public ItemsLink {
  public:
    void SetOrderDice() override {
        if (auto* m = DiceManager::Instance()) m->SetOrderDice();
    }
    void SetOrderPet() override {
        if (auto* m = PetManager::Instance()) m->SetOrderPet();
    }
    void SetOrderSuit() override {
        if (auto* m = SuitManager::Instance()) m->SetOrderSuit();
    }
    void SetOrderSkin() override {
        if (auto* m = SkinManager::Instance()) m->SetOrderSkin();
    }
    void ShowDailyReward() override {
        if (auto* g = Gift::Instance()) g->ShowDailyReward();
    }
};

}  // namespace

void WireGamePorts() {
    auto& ports = GamePorts::Current();
    ports.menu = []() -> MenuPresenter* { return MenuManager::Instance(); };
    ports.loginMode = []() -> LoginModePresenter* { return SettingManager::Instance(); };
    ports.matchHub = []() -> MatchHubLink* { return NakamaManager::Inst.TryGet(); };
    ports.rewardedVideo = []() -> RewardedVideo* { return VideoConfig::Instance(); };
    ports.items = []() -> ItemsLink* {
        static SceneItems items;
        return &items;
    };
    UiPorts::Current().setIp = [](const std::string& ip) {
        if (auto* session = NakamaSessionManager::Instance()) session->SetIp(ip);
    };
    UiPorts::Current().showUpdatePanel = [](bool canTerminate) {
        if (auto* editor = ProfileUpdatePanel::Instance()) editor->ShowUpdatePanel(canTerminate);
    };
    // The board's sends reach the server: each loaded scene's GameManager gets the match outbox,
    // which sends through whichever hub is live.
    static MatchOutbox outbox;
    static engine::EventToken outboxWiring;
    engine::SceneManager::sceneLoaded().Remove(outboxWiring);
    outboxWiring =
        engine::SceneManager::sceneLoaded().Add([](engine::Scene*, engine::LoadSceneMode) {
            if (auto* game = GameManager::Instance()) game->state().SetOutbox(&outbox);
        });
    // The load's gift-timer and calendar steps reach the live gift screen and calendar.
    GiftLoadSlots::Current().gift = []() -> GiftLoadOwner* { return Gift::Instance(); };
    GiftLoadSlots::Current().calendar = []() -> CalendarLoadOwner* {
        return DailyGiftManager::Instance();
    };
    LeaderboardSocial::Slot() = []() -> LeaderboardSocial* {
        static LeaderboardSocialStandIn social;
        return &social;
    };
}

}  // namespace forest
