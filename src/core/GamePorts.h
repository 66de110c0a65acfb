#pragma once
// What the session, sign-in and boot flows need of the floors above core: the menu's overlay and
// error panels, the settings page's sign-in state, the match hub and the rewarded video; and what
// the menu hub needs of the item managers beside it (shop re-sorts, the daily reward). Core
// owns these interfaces; the higher floors implement them and the app's scene wiring
// (app/scenes/GamePorts.cpp) fills the slots with look-ups of the live scene objects. A slot left
// empty, or a look-up that finds nothing, reads as that object missing from the scene.
// Main thread only.
#include <functional>

#include "backend/ApiTypes.h"
#include "engine/Task.h"

namespace forest {

// The menu hub's shared loading overlay and error panels.
class MenuPresenter {
  public:
    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
    virtual void ShowErrorNakama() = 0;  // the `errorNakama` panel: the backend cannot be reached
    virtual void ShowError() = 0;        // the `error` panel: a server call failed
    // Refreshes the player-statistics panel from the own user record; false when there is none.
    virtual engine::Task<bool> RefreshPlayerStat(const backend::User& user) = 0;

  protected:
    ~MenuPresenter() = default;
};

// The settings page's account rows.
class LoginModePresenter {
  public:
    virtual void GoogleLogin() = 0;   // the Google account shows as signed in
    virtual void CafeLogin() = 0;     // the app-store account shows as signed in
    virtual void GoogleLogOut() = 0;  // sign-in control back, every stored setting wiped
    virtual void CafeLogOut() = 0;

  protected:
    ~LoginModePresenter() = default;
};

// The online match hub as the session, the boot and the menu see it.
class MatchHubLink {
  public:
    virtual bool InGame() const = 0;        // a match is being played
    virtual bool MatchDecided() const = 0;  // the local player has won or lost the match
    virtual void ShowDisconectPage() = 0;
    // Entry of the reconnect ladder, run on the main thread after the socket dropped.
    virtual engine::Task<void> ConnectSocketAgain() = 0;
    // Rejoin of the remembered match after a new login.
    virtual void ConectedAgin() = 0;
    virtual void ShowWifiStatus() = 0;  // the connection-problem sign
    virtual void ShowHubError() = 0;    // the hub's disconnect panel
    virtual void PlayMenuMusic() = 0;
    // Puts the users the server returned on their seats' panels and pawns. Throws for a user
    // with no seat.
    virtual void PlaceSeats(const backend::Users& users) = 0;

  protected:
    ~MatchHubLink() = default;
};

// The rewarded-video manager's one flag the pause rule and the overlay read.
class RewardedVideo {
  public:
    virtual bool IsShowing() const = 0;  // the app is away on purpose: do not disconnect
    virtual void EndShowing() = 0;

  protected:
    ~RewardedVideo() = default;
};

// The item managers and the daily gifts screen as the menu hub reaches them when it opens their
// screens: each shop's catalogue re-sort runs just before the shop shows, the reward pick right
// after the gifts screen shows. A manager missing from the scene skips its call.
class ItemsLink {
  public:
    virtual void SetOrderDice() = 0;
    virtual void SetOrderPet() = 0;
    virtual void SetOrderSuit() = 0;
    virtual void SetOrderSkin() = 0;
    virtual void ShowDailyReward() = 0;

  protected:
    ~ItemsLink() = default;
};

struct GamePorts {
    std::function<MenuPresenter*()> menu;
    std::function<LoginModePresenter*()> loginMode;
    std::function<MatchHubLink*()> matchHub;
    std::function<RewardedVideo*()> rewardedVideo;
    std::function<ItemsLink*()> items;

    static GamePorts& Current();

    // The object behind each slot now, or null.
    static MenuPresenter* Menu() { return Find(Current().menu); }
    static LoginModePresenter* LoginMode() { return Find(Current().loginMode); }
    static MatchHubLink* MatchHub() { return Find(Current().matchHub); }
    static RewardedVideo* Video() { return Find(Current().rewardedVideo); }
    static ItemsLink* Items() { return Find(Current().items); }

  private:
    template <class T>
    static T* Find(const std::function<T*()>& slot) {
        return slot ? slot() : nullptr;
    }
};

}  // namespace forest
