#include "app/scenes/GamePorts.h"

#include "app/scenes/FriendsLinks.h"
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
#include "match/NakamaManager.h"
#include "social/FriendsManager.h"
#include "social/ProfilePanel.h"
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

// The friend list and the profile popup from the friends code; the clan look-up stays the
// backend read until the clan code is in.
class SceneLeaderboardSocial final : public LeaderboardSocial {
  public:
    engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(int state) override {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session)
            return engine::FromResult(std::optional<backend::FriendList>());
        return FriendsManager::LoadFriendsAsync(state, session->Client(), *session->Session);
    }
    engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(int state, int limit,
                                                                     std::string cursor) override {
        return clans_.GetUserClanAsync(state, limit, std::move(cursor));
    }
    void ShowProfile(const std::string& userId) override {
        if (auto* popup = ProfilePopup::Instance()) engine::Forget(popup->Show(userId));
    }

  private:
    LeaderboardSocialStandIn clans_;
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
    LeaderboardSocial::Slot() = []() -> LeaderboardSocial* {
        static SceneLeaderboardSocial social;
        return &social;
    };
    // The friends screens: the post-login friends calls, party and chat links, inbox rows.
    WireFriendsLinks();
}

}  // namespace forest
