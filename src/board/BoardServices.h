#pragma once
// What the board calls outside itself: narrow views of the turn controller, the offline seat, the
// board camera, the pawn looks, the panel dice and the shared match state. Each is a small
// interface so the real components can stand behind it; RecordingBoardServices records the calls.
// Main thread only.
#include <string>

#include "board/BoardModel.h"

namespace forest {

// `turn` of GameManager and the logged-in user name of NakamaSessionManager's session.
class MatchTurnView {
  public:
    virtual ~MatchTurnView() = default;
    virtual std::string Turn() const = 0;
    virtual std::string LocalUserName() const = 0;
};

// The local turn controller `move`: the tile its pawn stands on and the tap hand-over `Move`.
class TurnControllerLink {
  public:
    virtual ~TurnControllerLink() = default;
    virtual int CurrentTile() const = 0;  // tile index, kNoTile when none
    virtual void Move(int tile) = 0;
    // The controller's own world position (it sits on the pawn): where the camera zooms in.
    virtual BoardPoint WorldPosition() const = 0;
};

// The offline seat whose turn it is (`move` of GameManagerOffline): its tile and its `Move`.
class OfflineSeatLink {
  public:
    virtual ~OfflineSeatLink() = default;
    virtual int CurrentSeatTile() const = 0;
    virtual void Move(int tile) = 0;
};

// `ZoomIn`/`ZoomOut` of CameraController.
class BoardCamera {
  public:
    virtual ~BoardCamera() = default;
    virtual void ZoomIn(const BoardPoint& target) = 0;
    virtual void ZoomOut() = 0;
};

// `HidePlayer`/`ShowPlayer` of the pawn looks: every seat listed in the match hub's
// `allPlayerFace`, and the local pawn.
class PawnLooks {
  public:
    virtual ~PawnLooks() = default;
    virtual void HideSeatPawns() = 0;
    virtual void HideOwnPawn() = 0;
    virtual void ShowSeatPawns() = 0;
    virtual void ShowOwnPawn() = 0;
};

// The two dice shown on the player's panel (`diceObj1Profile`, `diceObj2Profile`).
class PanelDice {
  public:
    virtual ~PanelDice() = default;
    virtual void HidePanelDie(int die) = 0;  // 1 or 2
};

// Any member may be null: the call is then skipped (the offline seats have no camera zoom and no
// pawn dimming in their search, the bots touch no panel).
struct BoardServices {
    MatchTurnView* match = nullptr;
    TurnControllerLink* controller = nullptr;
    OfflineSeatLink* seat = nullptr;
    BoardCamera* camera = nullptr;
    PawnLooks* pawns = nullptr;
    PanelDice* panelDice = nullptr;
};

}  // namespace forest
