#pragma once
// The in-match board view: the online board screen with the local pawn and its turn controller,
// the thirteen trees as guess targets, the key, the 3D reveal, the deck, six seat panels (in the
// margins beside the board, mirrored in Persian; a panel shows while its seat is taken), the
// score board and the board camera, wired to each other and to the match's ports. What the
// dispatcher drives during a match. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "app/scenes/BoardArt.h"
#include "app/scenes/BoardScreen.h"
#include "board/BoardOutbox.h"
#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "board/CameraController.h"
#include "board/CardManager.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/RankInGameManager.h"
#include "board/TurnPeers.h"
#include "board/move.h"
#include "match/EndGameHandler.h"

namespace forest {

class PawnNames;

struct MatchBoardView {
    BoardScreen screen;
    move* controller = nullptr;
    Key* key = nullptr;
    Tree3d* reveal = nullptr;
    CardManager* deck = nullptr;
    RankInGameManager* rank = nullptr;
    CameraController* camera = nullptr;
    std::array<Profile*, 6> panels{};  // by seat index; panel 0 is the local player's
    // Each panel's won-card marks and their count (panel 0's are the controller's).
    std::array<objectTrue*, 6> cardMarks{};
    std::array<DieFace*, 2> dieFaces{};  // the local roll, upright beside the board
    std::unique_ptr<LookCatalogue> looks;
    std::shared_ptr<PawnNames> pawnNames;  // the names over the pawns, stacked where they crowd
};

// A deck of thirteen drawn cards beside the board, in the camera's space, bound to `match`: the
// pile in the left margin with its peek and put-back controls.
CardManager* BuildBoardDeck(engine::Camera& camera, BoardState& match, const char* name);

// The name over `pawn` (the shown name of `panel`, the seat's, tinted by `face`) and the
// placement label of `face` above it, riding with the pawn; the names of one view stack where
// their pawns crowd. Returns the name's object.
engine::GameObject* DressPawnName(MatchBoardView& view, engine::GameObject& pawn, PlayerFace& face,
                                  Profile* panel);

// The key's right and wrong result banners over the top of the board, above the reveal.
void DressResultBanners(Key& key, const engine::Camera& camera);

// Builds the view over `match` (the shared match state, whose outbox sends) with the given turn
// view and peers, and `pawns` to dim the pawns while tiles are lit (none: nothing dims); an
// empty view (controller null) when the online board does not load.
MatchBoardView BuildMatchBoardView(BoardState& match, MatchTurnView& turn, TurnPeers& peers,
                                   PawnLooks* pawns = nullptr);

}  // namespace forest
