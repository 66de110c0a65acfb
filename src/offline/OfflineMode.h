#pragma once
// The offline game's set-up page: seat count, the six seat rows (name, boy or girl avatar, bot
// switch), the entry fee charged through the server with a local ledger when the server cannot be
// reached, new game, resume, exit and the winner banner. Main thread only.
#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Toggle.h"
#include "offline/OfflineSave.h"

namespace forest {

class OfflineChangeName;

// The server's entry-fee call: the reply payload of "DecCoin"; throws when there is none.
class OfflineFeeServer {
  public:
    virtual ~OfflineFeeServer() = default;
    virtual engine::Task<std::string> DecCoin() = 0;
};

// "DecCoin" through the session manager, authenticating again first when the session is stale.
class SessionFeeServer : public OfflineFeeServer {
  public:
    engine::Task<std::string> DecCoin() override;
};

// The offline board as the page drives it (the turn loop behind it).
class OfflineTable {
  public:
    virtual ~OfflineTable() = default;
    virtual void StartGame() = 0;  // after the keys of a new game are written
    virtual void ResumeGame() = 0;
    virtual void ResetScenes() = 0;
    virtual int BoardTiles() const = 0;  // tile count of the offline board
};

class OfflinePlayer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> playerObj;
    std::string playerName = "بازیکن قرمز";  // default name and stem of the row's keys
    std::string playerNameUsed = "بازیکن قرمز";
    std::string color = "Red";
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::GameObject> bButton, gButton;
    engine::Ref<engine::RtlText> textName;
    engine::Ref<OfflineChangeName> changeName;
    engine::Ref<engine::Toggle> bot;

    // The avatar address now shown: "Boy-" or "Girl-" + colour word.
    const std::string& avatarAddress() const { return avatarAddress_; }

    void OnEnable() override;
    void ChangeAvatarBoy();
    void ChangeAvatarGirl();
    void BotActive();
    void GoToChangeName();
    void ChangeName(const std::string& name);

  private:
    void ShowAvatar(bool boy);
    bool loaded_ = false;
    std::string avatarAddress_;
};

class OfflineChangeName : public engine::Behaviour {
  public:
    engine::Ref<engine::InputField> input;
    engine::Ref<OfflinePlayer> player;
    void ChangeName();
};

class EndGameOffline : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> winer;
    void SetWinner(int seat);
};

class OfflineMode : public engine::Singleton<OfflineMode> {
  public:
    engine::Ref<engine::GameObject> menu, game, exit, offlinePage, sumChange, players, resume,
        onlineButton;
    engine::Ref<engine::RtlText> sum;
    std::array<engine::Ref<OfflinePlayer>, kOfflineSeats> player;
    bool offline = false;
    // The menu hub's error panels, hidden before the local ledger settles.
    engine::Ref<engine::GameObject> error, errorNakama;
    // The seat count (the turn loop's `allPlayer`).
    int allPlayer = kOfflineMinSeats;

    void SetTable(OfflineTable* table) { table_ = table; }
    void SetFeeServer(OfflineFeeServer* server) { feeServer_ = server; }

    void OfflineGameActive();
    void ShowOffline();
    void ChangeSumPlus();
    void ChangeSumDec();
    void GotoPlayer();
    void BackToSum();
    // The play button: inert while an exchange runs.
    void StartGame();
    void ResumeGame();
    void ShowExitGame();
    void ExitGame();

    // The fee exchange of the play button; completes when it has settled.
    engine::Task<void> DecCoin();
    bool Exchanging() const { return exchanging_; }

  private:
    // Throws when the board cannot be set up.
    void StartGameDecCoin();
    // The local ledger: false (and the not-enough-coins panel) when the last balance the server
    // gave cannot pay one more game beside the ones owed.
    bool CanPayLocally();
    bool SavedGameUsable() const;
    void ShowSum();
    void HideLoading();
    void ShowNoCoin();
    void ShowErrorPanel();

    OfflineTable* table_ = nullptr;
    OfflineFeeServer* feeServer_ = nullptr;
    bool exchanging_ = false;
};

}  // namespace forest
