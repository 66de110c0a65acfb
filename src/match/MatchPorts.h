#pragma once
// What the match hub reaches of the floors above it, wired by the scene: the other seats' pawn
// controllers, cosmetics, statistics, live events, parties, the in-match chat, analytics, the
// menu hub's overlay and the matchmaking room view. Every call but the design event does nothing
// here; the scene's implementation overrides what it has. Pawns are named by their pool object.
// Main thread only.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/Analytics.h"

namespace forest {

class MatchPorts {
  public:
    virtual ~MatchPorts() = default;

    // `AiManager` of a pawn.
    virtual void GoToStart(const engine::Ref<engine::GameObject>& /*pawn*/) {}
    virtual void CheckForCurrentSee(const engine::Ref<engine::GameObject>& /*pawn*/) {}
    virtual void SetPlayerBackToGame(const engine::Ref<engine::GameObject>& /*pawn*/,
                                     int /*tile*/) {}

    // Cosmetics: one use off each equipped item not owned for good.
    virtual void DecSkin() {}
    // Statistics: `Win2`, `Win4` or `Win6` of the profile statistics panel goes up by one.
    virtual void AddWin(const std::string& /*counter*/) {}
    // The rating dialog (`Rate` of the statistics panel).
    virtual void Rate() {}

    // Live events: `activeEvent` of the item-collection and win-ladder events.
    virtual bool ItemEventActive() const { return false; }
    virtual bool WinLadderEventActive() const { return false; }
    // Event items: the previous ones are destroyed, then one copy of the template on each tile id.
    virtual void PlaceEventItems(const std::vector<int>& /*tileIds*/) {}

    // Parties.
    virtual void AcceptInvitationsAgain(const std::string& /*party*/) {}
    virtual void SetRosterInGame() {}

    // In-match chat: bubbles over a pawn, rows of the history (records as JSON text).
    virtual void ReceivedEmoji(const engine::Ref<engine::GameObject>& /*pawn*/,
                               const std::string& /*record*/) {}
    virtual void ReceivedText(const engine::Ref<engine::GameObject>& /*pawn*/,
                              const std::string& /*record*/) {}
    virtual void ReceivedTextInput(const engine::Ref<engine::GameObject>& /*pawn*/,
                                   const std::string& /*record*/) {}
    virtual void ReceivedSticker(const engine::Ref<engine::GameObject>& /*pawn*/,
                                 const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedText(const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedTextInput(const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedSticker(const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedTextMy(const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedTextInputMy(const std::string& /*record*/) {}
    virtual void HistoryMessageReceivedStickerMy(const std::string& /*record*/) {}

    // Analytics: progression events ("start", "complete", "fail"), design events, attribution
    // events (an empty table adds no "table" attribute). Design events go to the platform's
    // analytics unless the scene says otherwise.
    virtual void Progression(const std::string& /*status*/, const std::string& /*name*/,
                             int /*score*/) {}
    virtual void DesignEvent(const std::string& id) { platform::Analytics::NewDesignEvent(id); }
    virtual void Attribution(const std::string& /*id*/, const std::string& /*table*/) {}

    // Menu hub: hide the loading overlay.
    virtual void HideLoading() {}

    // Matchmaking room view and waiting room.
    virtual bool HasCurrentRoom() const { return false; }
    virtual void RoomMatchFound() {}  // dice animation "matchmakeCoin", fee coin particles
    virtual void ResetRoomSlots() {}  // names, user names and slot animations emptied
    virtual void DeActiveBack() {}    // the waiting room's back button not interactable
    virtual void AddPlayerPlayer(const std::string& /*name*/) {}
    virtual void SetStatus() {}     // own name and avatar on the match screen
    virtual void removeAll() {}     // every opponent pawn and avatar hidden
    virtual void SetStartGame() {}  // begin the board
};

}  // namespace forest
