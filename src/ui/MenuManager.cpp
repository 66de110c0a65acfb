/*
 * Carries out the hub menu's actions by switching scene objects on and off, many of them with a
 * click sound and an analytics event through the shared Open helper. The item shops and the mode
 * picker hide the `skin` objects, and BackToTable brings them back after a delay. The table picks
 * check the player's win counters before they join a stream. An empty panel reference is skipped
 * by the SetActive helper, so the rest of an action still runs.
 */
#include "ui/MenuManager.h"

#include "core/StreamNakama.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "platform/Analytics.h"

namespace forest {

namespace {

void SetActive(const MenuManager::Obj& obj, bool active) {
    if (auto* go = obj.TryGet()) go->SetActive(active);
}

// Gives RefreshPlayerStat a task to return when there is no stat panel; it finishes with false
// without waiting on anything.
engine::Task<bool> NoPanel() {
    co_return false;
}

void JoinStream(const char* name) {
    // With no stream instance the pick ends here: nothing is joined and no error panel is opened.
    if (auto* stream = StreamNakama::Instance()) stream->Join(name);
}

// A shop's catalogue re-sort, or the gifts screen's reward pick.
template <class Call>
void WithItems(Call call) {
    // Without an items link only this call is skipped; the caller still opens its panel.
    if (auto* items = GamePorts::Items()) call(*items);
}

}  // namespace

// `designEvent` is null for a panel that reports nothing, and `withClick` is false for the
// settings and rule pages, which open without the click.
void MenuManager::Open(const char* designEvent, bool withClick, const Obj& target) {
    if (withClick) ClickSound();
    if (designEvent != nullptr) platform::Analytics::NewDesignEvent(designEvent);
    SetActive(target, true);
}

// Hiding and showing are separate calls: the shops and the mode picker pass false, and BackLate
// and ShowBackSuit pass true.
void MenuManager::SetSkins(bool active) {
    for (const auto& s : skin) SetActive(s, active);
}

void MenuManager::ShowLoading() {
    SetActive(loadingInMenu, true);
}

void MenuManager::HideLoading() {
    SetActive(loadingInMenu, false);
    // Runs on each call, whether or not the loading object was showing.
    if (auto* video = GamePorts::Video()) video->EndShowing();
}

void MenuManager::ShowErrorNakama() {
    SetActive(errorNakama, true);
}

void MenuManager::ShowError() {
    SetActive(error, true);
}

// Hands on the stat panel's own task without awaiting it, so the caller gets that panel's result,
// or false when there is no panel.
engine::Task<bool> MenuManager::RefreshPlayerStat(const backend::User& user) {
    if (auto* stat = myGetPlayerStat.TryGet()) return stat->GetData(user);
    return NoPanel();
}

void MenuManager::ShowSaveProgress() {
    SetActive(saveProgress, true);
}
void MenuManager::ShowComingSoon() {
    Open(nullptr, true, comingSoon);
}
// The mission and settings buttons are shown exactly when the play buttons are not.
// HidePlayButtons reverses each of these switches, so a button added to one belongs in the other
// too.
void MenuManager::ShowPlayButtons() {
    SetActive(playButtons, true);
    SetActive(missionButton, false);
    SetActive(settingButton, false);
}
void MenuManager::HidePlayButtons() {
    SetActive(playButtons, false);
    SetActive(missionButton, true);
    SetActive(settingButton, true);
}
void MenuManager::ShowMission() {
    Open("uiClick:Mission", true, mission);
}
void MenuManager::ShowLiveEvent() {
    Open("uiClick:LiveEvent", true, liveEvent);
}
void MenuManager::ShowLiveEventVer2() {
    Open("uiClick:LiveEventVer2", true, liveEventVer2);
}
void MenuManager::ShowShop() {
    Open("uiClick:Shop", true, shop);
}
void MenuManager::ShowTicketShop() {
    Open("uiClick:TicketShop", true, ticketShop);
}
void MenuManager::ShowGoldShop() {
    Open("uiClick:Shop:GoldShop", true, goldShop);
}

// The item shops re-sort their catalogues before the avatars hide and the shop opens.
void MenuManager::ShowDiceShop() {
    ClickSound();
    platform::Analytics::NewDesignEvent("uiClick:Shop:DiceShop");
    WithItems([](ItemsLink& items) { items.SetOrderDice(); });
    SetSkins(false);
    SetActive(diceShop, true);
}
void MenuManager::ShowPetShop() {
    ClickSound();
    platform::Analytics::NewDesignEvent("uiClick:Shop:PetShop");
    WithItems([](ItemsLink& items) { items.SetOrderPet(); });
    SetSkins(false);
    SetActive(petShop, true);
}
void MenuManager::ShowVipShop() {
    ClickSound();
    // There is no catalogue re-sort here, unlike in the dice, pet, suit and skin shops.
    platform::Analytics::NewDesignEvent("uiClick:Shop:VipShop");
    SetSkins(false);
    SetActive(vipShop, true);
}
void MenuManager::ShowSuitShop() {
    ClickSound();
    platform::Analytics::NewDesignEvent("uiClick:Shop:SuitShop");
    WithItems([](ItemsLink& items) { items.SetOrderSuit(); });
    SetSkins(false);
    SetActive(suitShop, true);
}
// Opens the suit shop with `randomText` in place of the back button, and without click or
// analytics event. ShowSuitShop touches neither object, so ShowBackSuit has to run before the shop
// is next opened the ordinary way.
void MenuManager::ShowSuitRandomize() {
    WithItems([](ItemsLink& items) { items.SetOrderSuit(); });
    SetSkins(false);
    SetActive(suitShop, true);
    SetActive(suitBackButton, false);
    SetActive(randomText, true);
}
// Undoes ShowSuitRandomize and closes the shop. The `skin` objects return at once here, without
// BackToTable's delay.
void MenuManager::ShowBackSuit() {
    SetActive(suitBackButton, true);
    SetActive(randomText, false);
    SetSkins(true);
    SetActive(suitShop, false);
}
void MenuManager::ShowSkinShop() {
    ClickSound();
    platform::Analytics::NewDesignEvent("uiClick:Shop:SkinStickerShop");
    WithItems([](ItemsLink& items) { items.SetOrderSkin(); });
    SetSkins(false);
    SetActive(skinShop, true);
}
// Swaps the sticker part for the skin part; the shop panel and the `skin` objects stay as they
// are.
void MenuManager::ShowSkinPart() {
    platform::Analytics::NewDesignEvent("uiClick:Shop:SkinShop");
    WithItems([](ItemsLink& items) { items.SetOrderSkin(); });
    SetActive(skinPart, true);
    SetActive(stickerPart, false);
}
void MenuManager::ShowProfile() {
    Open("uiClick:Profile", true, profile);
}

void MenuManager::ShowMode() {
    Open("uiClick:mode", true, mode);
    SetSkins(false);
    // A notice left open must not come back with the picker.
    SetActive(win2Rule, false);
    SetActive(win4Rule, false);
}
// Closes the picker only; the `skin` objects that ShowMode hid come back through BackToTable.
void MenuManager::HideMode() {
    SetActive(mode, false);
}

void MenuManager::ShowTable2() {
    platform::Analytics::NewDesignEvent("uiClick:1v3");
    ClickSound();
    // Cleared before the check, so a pick that goes through leaves no old notice behind.
    SetActive(win2Rule, false);
    auto* stat = myGetPlayerStat.TryGet();
    // At least one win in `Win2` is needed: 0 shows the notice and joins nothing, 1 goes on to the
    // join. A missing stat panel counts as no wins.
    if (stat == nullptr || stat->Win2 <= 0) {
        SetActive(win2Rule, true);
        return;
    }
    JoinStream("room_four_player");
}

void MenuManager::ShowTable3() {
    platform::Analytics::NewDesignEvent("uiClick:1v5");
    ClickSound();
    auto* stat = myGetPlayerStat.TryGet();
    // The same gate as in ShowTable2, but on `Win4`: wins counted in `Win2` do not open this
    // table.
    if (stat == nullptr || stat->Win4 <= 0) {
        // Off and on again restarts whatever the notice plays when enabled.
        SetActive(win4Rule, false);
        SetActive(win4Rule, true);
        return;
    }
    SetActive(win4Rule, false);
    JoinStream("room_six_player");
}

void MenuManager::ShowGift() {
    Open("uiClick:Gift", true, gift);
    // The reward pick runs once the gift panel has been switched on, whereas the shops re-sort
    // before they open.
    WithItems([](ItemsLink& items) { items.ShowDailyReward(); });
}
void MenuManager::ShowRank() {
    Open("uiClick:RankInMenu", true, rank);
}
void MenuManager::SettingShow() {
    Open("uiClick:Setting", false, settingPage);
}
void MenuManager::ShowRule() {
    Open("uiClick:ShowRule", false, rule);
}
void MenuManager::ShowRule1() {
    Open("uiClick:ShowRule1", false, rule1);
}
void MenuManager::ShowRule2() {
    Open("uiClick:ShowRule2", false, rule2);
}
void MenuManager::ShowRule3() {
    Open("uiClick:ShowRule3", false, rule3);
}
void MenuManager::ShowRule4() {
    Open("uiClick:ShowRule4", false, rule4);
}
void MenuManager::ShowGiftCode() {
    Open("uiClick:Shop:GiftCode", true, giftCode);
}
void MenuManager::ShowGiftCodeHint() {
    Open("uiClick:Shop:GiftCodeHint", true, giftCodeHint);
}
void MenuManager::ShowHintEvent() {
    Open("uiClick:LiveEvent:Hint", true, hintEvent);
}
void MenuManager::ShowHintEventVer2() {
    Open("uiClick:LiveEvent:HintVer2", true, hintEventVer2);
}

void MenuManager::ClickSound() {
    if (auto* source = click.TryGet()) source->Play();
}
void MenuManager::ClickSoundSwip() {
    if (auto* source = swip.TryGet()) source->Play();
}

void MenuManager::BackToTable() {
    // Returns at once; the coroutine shows the `skin` objects half a second later.
    StartCoroutine(BackLate());
}

engine::Routine MenuManager::BackLate() {
    co_await engine::WaitForSeconds(0.5);
    SetSkins(true);
}

void MenuManager::ExitGame() {
    platform::Analytics::NewDesignEvent("uiClick:quitInMenu");
    ClickSound();
    engine::Application::Quit(0);
}

void MenuManager::ExitInGame() {
    platform::Analytics::NewDesignEvent("uiClick:quitInGame");
    auto* hub = GamePorts::MatchHub();
    // No match hub counts as undecided, so `exitInGame` opens; `exitInGameNoDie` needs a hub that
    // reports the match decided.
    bool decided = hub != nullptr && hub->MatchDecided();
    SetActive(decided ? exitInGameNoDie : exitInGame, true);
    ClickSound();
}

void MenuManager::FixedUpdate() {
    // GetKey reads the held state, so the panel is switched on again at each physics step while
    // the key is down, even if it was closed in between.
    if (engine::Input::GetKey(engine::KeyCode::Escape)) SetActive(exit, true);
}

}  // namespace forest
