#pragma once
// The bot's decision for one turn, shared by the online bot handler and the offline bots: a
// guess request when the bot stands on a key tile, else the move record for the dice left (a
// doubles jump to an unseen tree, a walk from home, the tree or key path that lands exactly, an
// advance along it, or a random reachable tile). It keeps no board of its own: it reads the four
// views below and marks the board with the same search as the local controller, without
// lighting it; every pick comes from engine::Random. Main thread only; nothing waits.
#include <functional>
#include <optional>
#include <vector>

#include "board/BoardCommand.h"
#include "board/BoardSearch.h"
#include "board/BoardState.h"

namespace forest::Ai {

// The turn's dice: values and availability as they stand.
// Consume(1 or 2) marks that die used for the turn.
class DecisionDice {
  public:
    virtual ~DecisionDice() = default;
    virtual TurnDice Current() const = 0;
    virtual void Consume(int die) = 0;
};

// The board searched: tiles with trees, key and home tiles, marked only through its commands
// (the route search leaves `lastAi` cleared). KeyTile is where a bot that knows the target goes.
class DecisionBoard {
  public:
    virtual ~DecisionBoard() = default;
    virtual BoardState& Tiles() = 0;
    virtual int KeyTile() const = 0;               // tile index
    virtual int PictureUnder(int tree) const = 0;  // the deal's picture under tree 0..12
};

// The picture the deck seeks now.
// -1 when every card has been won.
class SoughtPictureView {
  public:
    virtual ~SoughtPictureView() = default;
    virtual int SoughtPicture() const = 0;
};

// Where the decision's sends go: SendSeatMove (op 1) and SendBotGuess (op 55).
// Online the match state's outbox sends them; offline the seat controller plays them.
class CommandSink {
  public:
    virtual ~CommandSink() = default;
    virtual void Send(const BoardCommand& command) = 0;
};

// A tree the seat has not landed on: the picture it hides and its index 0..12.
struct UnseenTree {
    int picture = 0;
    int tree = 0;
    friend bool operator==(const UnseenTree&, const UnseenTree&) = default;
};

// What a bot seat carries from turn to turn.
struct BotSeat {
    int currentPosition = kNoTile;     // tile index
    std::vector<UnseenTree> memories;  // in deal order; removals keep the rest in order
    bool seeCurrentImage = false;      // the seat knows which tree hides the sought picture
    bool keyPositionActivate = false;  // a rejoin put it on a key tile (its hint shows)
    bool movement = true;
    bool anyMovment = true;  // after a move: a die remains
    int lastPathSave = kNoTile;
    std::vector<int> curentPath;  // the tree or key path chosen last (tiles)
    int dice = 0;                 // the die value that path used

    // The seat landed on the tree hiding `picture`.
    void Forget(int picture);
};

class Decision {
  public:
    Decision(DecisionDice& dice, DecisionBoard& board, SoughtPictureView& sought,
             CommandSink& sink);

    // A bot turn begins: a guess request on a key tile, else the server's list of pictures the
    // bot has seen leaves its unseen trees, the target is rechecked and the move chosen.
    void ActivePathFirst(BotSeat& seat, const std::optional<std::vector<int>>& memoriesReceived);
    // The move for the dice still available (also the second die after a landing).
    void ActivePath(BotSeat& seat);
    // The target is known unless the sought picture is still among the unseen trees.
    static void CheckForCurrentSee(BotSeat& seat, int sought);

    // Runs when a move away from the key tile hides the key hint a rejoin showed.
    std::function<void()> hideKeyHint;

  private:
    struct Turn;
    void GoToTree(Turn& t);
    void Move(Turn& t, int tile);
    void RandomLayerMove(Turn& t, bool die2First);
    void Send(const MoveRecord& record);
    void ReportConsumed(const TurnDice& before, const TurnDice& after);

    DecisionDice& dice_;
    DecisionBoard& board_;
    SoughtPictureView& sought_;
    CommandSink& sink_;
};

}  // namespace forest::Ai
