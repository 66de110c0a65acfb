#pragma once
// The main-menu hub: the lobby's screen openers (each logs a design event and clicks), the shared
// loading overlay and error panels every server call uses, the table unlock rule and the quit
// prompt on the held back key. It decides nothing about server data. Main thread only.
#include <vector>

#include "core/GamePorts.h"
#include "core/PlayerStatPanel.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"

namespace forest {

class MenuManager : public engine::Singleton<MenuManager>, public MenuPresenter {
  public:
    using Obj = engine::Ref<engine::GameObject>;

    Obj mission, liveEvent, liveEventVer2;
    Obj shop, goldShop, ticketShop;
    Obj diceShop, petShop, vipShop, suitShop, skinShop;
    Obj skinPart, stickerPart;
    Obj loadingInMenu;  // the shared loading overlay
    Obj comingSoon;
    Obj mode;  // the mode and table picker
    Obj gift, rank;
    Obj exit;  // quit prompt of the lobby
    Obj exitInGame, exitInGameNoDie;
    Obj settingPage;
    Obj giftCode, giftCodeHint;
    Obj hintEvent, hintEventVer2;
    Obj rule, rule1, rule2, rule3, rule4;
    Obj saveProgress;
    Obj errorNakama;  // the backend cannot be reached
    Obj win2Rule, win4Rule;
    Obj profile;
    Obj suitBackButton, randomText;
    Obj error;  // a server call failed
    Obj playButtons, missionButton, settingButton;
    std::vector<Obj> skin;  // the lobby's avatars, hidden while a shop or the picker is open
    // Closing animations of the shop panels, driven by the item cards.
    Obj shopTween, shopDiceTween, shopSkinTween;
    engine::Ref<PlayerStatPanel> myGetPlayerStat;
    engine::Ref<engine::AudioSource> click, swip;

    // One uncounted on/off flag: two shows and one hide leave the overlay hidden.
    void ShowLoading() override;
    // Also ends the rewarded-video state the pause rule honours.
    void HideLoading() override;
    void ShowErrorNakama() override;
    void ShowError() override;
    // Completes false when no statistics panel is linked.
    engine::Task<bool> RefreshPlayerStat(const backend::User& user) override;

    void ShowSaveProgress();
    void ShowComingSoon();
    void ShowPlayButtons();
    void HidePlayButtons();
    void ShowMission();
    void ShowLiveEvent();
    void ShowLiveEventVer2();
    void ShowShop();
    void ShowTicketShop();
    void ShowGoldShop();
    void ShowDiceShop();
    void ShowPetShop();
    void ShowVipShop();
    void ShowSuitShop();
    void ShowSuitRandomize();
    void ShowBackSuit();
    void ShowSkinShop();
    void ShowSkinPart();
    void ShowProfile();
    void ShowMode();
    void HideMode();
    // Four-player table: unlocked by one won two-player game.
    void ShowTable2();
    // Six-player table: unlocked by one won four-player game.
    void ShowTable3();
    void ShowGift();
    void ShowRank();
    void SettingShow();
    void ShowRule();
    void ShowRule1();
    void ShowRule2();
    void ShowRule3();
    void ShowRule4();
    void ShowGiftCode();
    void ShowGiftCodeHint();
    void ShowHintEvent();
    void ShowHintEventVer2();
    void ClickSound();
    void ClickSoundSwip();
    void BackToTable();
    engine::Routine BackLate();
    void ExitGame();
    void ExitInGame();

  protected:
    // The back key is sampled as held on every physics step.
    void FixedUpdate() override;

  private:
    void Open(const char* designEvent, bool withClick, const Obj& target);
    void SetSkins(bool active);
};

}  // namespace forest
