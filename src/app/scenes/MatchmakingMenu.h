#pragma once
// The peer-hosted search screen: starts a search for the "PVP" table on the socket's matchmaker,
// cancels it, and once a match is found fetches the opponent, waits 3 s, loads the game scene
// beside the menu, unloads the menu and hands the notice to the scene's match manager. Developer
// scenes only. Main thread only (the found notice is posted to it).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "match/MatchmakingManager.h"
#include "social/ProfilePanel.h"
#include "ui/Menu.h"

namespace forest {

class MatchmakingMenu : public Menu, public OpponentScreen {
  public:
    static constexpr const char* kTable = "PVP";
    static constexpr const char* kPlayfabKey = "PlayfabToNakma";

    std::optional<std::string> ticket;
    bool isMatch = false;
    bool matchFinding = false;
    engine::Ref<engine::GameObject> canelButton;
    engine::Ref<engine::RtlText> MyName, OpponentName;
    engine::Ref<ProfilePanel> PanelProfile;

    // The session's socket unless a scene or test gives another.
    std::function<std::shared_ptr<MatchmakingSocket>()> socketSource;
    // The own user name (the account's) unless given.
    std::function<std::string()> userName;

    void matchMakingShowLevel1();
    void matchMakingHide();
    void SetOpponent() override;

    // The running search or cancel, for tests and scenes that wait on it.
    const engine::Task<void>& pending() const { return pending_; }

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> StartSearch();
    engine::Task<void> StopSearch();
    void OnFound(const backend::MatchmakerMatched& found);
    engine::Routine LoadGameAndJoin(backend::MatchmakerMatched found);
    void AttachFound();
    void DetachFound();
    std::string OwnName() const;
    std::string SessionName() const;

    std::shared_ptr<MatchmakingSocket> socket_;
    std::shared_ptr<MatchmakingSocket> foundSocket_;
    engine::EventToken foundToken_;
    engine::Task<void> pending_;
};

}  // namespace forest
