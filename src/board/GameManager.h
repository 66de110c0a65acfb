#pragma once
// The current match's shared fields (deck, hidden pictures, seats, turn, dice, event items), read
// through view() and changed only through Apply, like the tiles a board object keeps in a state
// of its own. The scene objects of the event items lie beside the state. Main thread only.
#include <vector>

#include "board/BoardState.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class GameManager : public engine::Singleton<GameManager> {
  public:
    std::vector<engine::Ref<engine::GameObject>> itemsObj;  // event items now on the board

    const BoardView& view() const { return state_.View(); }
    const MatchState& match() const { return state_.View().match; }
    void Apply(const BoardCommand& command) { state_.Apply(command); }
    // The match state the turn controller and the keys read and send through.
    BoardState& state() { return state_; }

  private:
    BoardState state_;
};

}  // namespace forest
