#include "app/scenes/GamePorts.h"

#include "board/GameManager.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/SceneManager.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "liveops/LeaderboardSocialStandIn.h"
#include "match/MatchOutbox.h"
#include "match/MatchPorts.h"
#include "match/MatchmakingPorts.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "social/ProfileUpdatePanel.h"
#include "ui/ActivateOnEnable.h"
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

MatchOutbox& SceneOutbox() {
    static MatchOutbox outbox;
    return outbox;
}

// The dispatcher's room and start calls go back to the hub, which posts them itself.
class SceneMatchPorts final : public MatchPorts {
  public:
    explicit SceneMatchPorts(NakamaManager& hub) : hub_(&hub) {}
    bool HasCurrentRoom() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->currentRoom;
    }
    void ResetRoomSlots() override {
        if (NakamaManager* hub = hub_.TryGet())
            if (auto* room = hub->currentRoom.TryGet()) room->ResetSlots();
    }
    void DeActiveBack() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->DeActiveBack();
    }
    void AddPlayerPlayer(const std::string& name) override {
        if (NakamaManager* hub = hub_.TryGet()) engine::Forget(hub->AddPlayerPlayer(name));
    }
    void SetStatus() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->SetStatus();
    }
    void removeAll() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->removeAll();
    }
    void SetStartGame() override {
        if (NakamaManager* hub = hub_.TryGet()) hub->SetStartGame();
    }
    void HideLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->HideLoading();
    }

  private:
    engine::Ref<NakamaManager> hub_;
};

class SceneMatchmakingPorts final : public MatchmakingPorts {
  public:
    explicit SceneMatchmakingPorts(NakamaManager& hub) : hub_(&hub) {}
    void ShowLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->ShowLoading();
    }
    void ShowMenuError() override {
        if (auto* menu = MenuManager::Instance()) menu->ShowError();
    }
    void HideMode() override {
        if (auto* menu = MenuManager::Instance()) menu->HideMode();
    }
    void CloseSearchScreen() override {
        NakamaManager* hub = hub_.TryGet();
        engine::GameObject* screen = hub ? hub->matchMakeMenu.TryGet() : nullptr;
        if (!screen) return;
        if (auto* popup = screen->GetComponent<ActivateOnEnable>()) {
            popup->EndAnim();
        } else {
            screen->SetActive(false);
        }
    }

  private:
    engine::Ref<NakamaManager> hub_;
};

}  // namespace

void WireMatchHub(NakamaManager& hub, ModeManager& picker, GameManager& game) {
    game.state().SetOutbox(&SceneOutbox());
    hub.SetPorts(std::make_shared<SceneMatchPorts>(hub));
    auto matchmaking = std::make_shared<SceneMatchmakingPorts>(hub);
    hub.SetMatchmakingPorts(matchmaking);
    picker.SetPorts(matchmaking);
}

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
    static engine::EventToken outboxWiring;
    engine::SceneManager::sceneLoaded().Remove(outboxWiring);
    outboxWiring =
        engine::SceneManager::sceneLoaded().Add([](engine::Scene*, engine::LoadSceneMode) {
            if (auto* game = GameManager::Instance()) game->state().SetOutbox(&SceneOutbox());
        });
    LeaderboardSocial::Slot() = []() -> LeaderboardSocial* {
        static LeaderboardSocialStandIn social;
        return &social;
    };
}

}  // namespace forest
