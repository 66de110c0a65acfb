#pragma once
// One match as the game master plays it: waiting for players, running turns, ended. Pure rules
// with no sockets and no clock of its own: the owner feeds it joins, leaves, received states and
// the time, and takes the states it wants sent. Not thread-safe; GameMaster serialises calls.
//
// The rules are the simplest ones the client's match records imply: two dice a turn, a die move
// walks exactly its value, equal unused dice may jump onto a tree or the key tile, the key tile
// guesses the sought treasure, a set number of cards wins, missed turns cost passes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "match/MatchMessageMove.h"

namespace testkit {

// What the rules read of the online board, computed once: the tiles each die reaches from each
// tile (the client's reachable-tile search) with the route it lights, and shortest routes.
class GameBoard {
  public:
    explicit GameBoard(forest::BoardModel board);
    // The shipped online board; throws when it does not load.
    static std::shared_ptr<const GameBoard> Online();

    const forest::BoardModel& model() const { return board_; }
    int HomeId() const { return board_.StartTile() + 1; }
    // Tile ids `die` steps from `fromId` (positions of 1 or less start at home), each with the
    // route the search lit it by (first step first, the target last).
    const std::map<int, std::vector<int>>& Reach(int fromId, int die) const;
    bool IsTree(int id) const;
    bool IsKey(int id) const;
    bool IsHome(int id) const;
    int TreeAt(int id) const;  // tree index 0..12, -1 for none
    int TreeTileId(int tree) const;
    // Whether `route` walks linked, non-home tiles from `fromId`, one step per entry.
    bool IsLinkedWalk(int fromId, const std::vector<int>& route) const;
    // Tile count of the shortest route (the jump's Steps); -1 when none.
    int RouteLength(int fromId, int toId) const;
    std::vector<int> PlainTileIds() const;  // neither home, key nor tree

  private:
    int IndexOf(int id) const;
    forest::BoardModel board_;
    std::vector<std::vector<std::map<int, std::vector<int>>>> reach_;  // [index][die]
    std::vector<std::vector<int>> routeLength_;                        // [index][index]
};

struct GameMasterRules {
    int fillMs = 10000;
    int introMs = 9000;
    int turnMs = 19000;
    int graceMs = 1000;
    int cardsToWin = 3;
    int turnPasses = 3;
};

// A bot as the data set describes it: name and equipped items.
struct BotProfile {
    std::string name;
    std::string dice, pet, skin, suit, avatar;
};

// Who sent or joined: the user id and the presence's user name.
struct MatchUser {
    std::string userId;
    std::string username;
    std::string skinJson;  // {"Dice","Pet","Skin","Suit","Avatar"} of the account, "" for none
};

// A state to send: to every member, or only to `targets` (user ids). `senderUserId` names the
// member whose presence goes with it; empty for none.
struct MatchOut {
    std::int64_t op = 0;
    std::string data;
    std::vector<std::string> targets;
    std::string senderUserId;
};

struct MatchTableSpec {
    std::string table;
    int seats = 2;
    int fee = 0;
    std::vector<int> prizes;  // by place; a missing place wins nothing
    bool event = false;
};

// What one human seat did in a match that reached its result: what the server's records
// (statistics, boards, events, item uses) are written from.
struct MatchEndSeat {
    std::string userId;
    std::string table;
    int seats = 2;
    bool event = false;
    int place = 0;  // 1 for the winner, 2 and 3 for the next places; 0 for none
    int trueAnswers = 0, falseAnswers = 0, kicks = 0, doubles = 0;
    int items = 0;  // event items picked up on the board
    int prize = 0;
};

class GameMasterMatch {
  public:
    enum class Phase { Waiting, Running, Ended };

    struct Seat {
        std::string userId;  // empty for a bot
        std::string name;
        std::string skinJson;
        bool bot = false;
        int position = 1;  // tile id; 1 is home
        int turnPass = 3;
        bool out = false;   // removed for missed turns
        bool left = false;  // left the match (op 8)
        bool connected = true;
        std::vector<int> seen;  // image numbers of the trees landed on, repeats included
        int trueAnswers = 0, falseAnswers = 0, kicks = 0, doubles = 0;
        int items = 0;  // event items picked up
        bool InPlay() const { return !out && !left; }
    };

    GameMasterMatch(MatchTableSpec spec, GameMasterRules rules,
                    std::shared_ptr<const GameBoard> board, std::vector<BotProfile> bots,
                    std::uint64_t seed);

    // --- inputs -------------------------------------------------------------------------------
    // nullopt accepts; a refusal reason otherwise. Seats the user when it is new.
    std::optional<std::string> Join(const MatchUser& who, std::int64_t nowMs);
    void Presence(const MatchUser& who, bool joined, std::int64_t nowMs);
    void State(const MatchUser& who, std::int64_t op, const std::string& data, std::int64_t nowMs);
    void Tick(std::int64_t nowMs);
    std::vector<MatchOut> TakeOutgoing();
    // Wallet changes owed since the last call: entry fees (negative) and prizes, by user id.
    std::vector<std::pair<std::string, int>> TakeWalletChanges();
    // The human seats still in the match when it reached its result, once (empty before, and
    // for a match that ended with no result).
    std::vector<MatchEndSeat> TakeEndedSeats();

    // Chat states (ops 20-23) the sender may not send: a refusal reason, or nullopt to relay.
    std::function<std::optional<std::string>(const MatchUser& who, std::int64_t op,
                                             const std::string& data)>
        chatCheck;

    // --- test hooks ---------------------------------------------------------------------------
    // Dice for the next turns, first pair first (random ones after).
    void ForceDice(std::vector<std::pair<int, int>> dice);
    // The deal of the next start: deck order and the image under each tree.
    void ForceDeal(std::vector<int> image, std::vector<int> box);
    // The next `count` states that would reach this user are not sent to it.
    void Withhold(const std::string& userId, int count);
    // Every move the turn owner may send now (none outside a running turn).
    std::vector<forest::MatchMessageMove> ValidMoves() const;
    // Every input, output and rejection, one line each, in order; no ids of the server.
    const std::vector<std::string>& Log() const { return log_; }
    std::size_t Rejections() const { return rejections_; }
    const std::vector<std::string>& RejectionReasons() const { return reasons_; }

    // --- state --------------------------------------------------------------------------------
    Phase phase() const { return phase_; }
    const MatchTableSpec& spec() const { return spec_; }
    const std::vector<Seat>& seats() const { return seats_; }
    int turnSeat() const { return turn_; }
    int dice1() const { return dice1Left_ ? dice1_ : 0; }
    int dice2() const { return dice2Left_ ? dice2_ : 0; }
    int allTurnNumber() const { return allTurnNumber_; }
    int currentImageNumber() const { return currentImage_; }
    const std::vector<int>& image() const { return image_; }
    const std::vector<int>& box() const { return box_; }
    const std::vector<int>& items() const { return items_; }
    std::string handler() const;  // the bot handler's user name, "" for none
    std::int64_t deadlineMs() const { return deadline_; }
    std::int64_t firstJoinMs() const { return firstJoin_; }
    int SeatOf(const std::string& userId) const;
    // The restore states a member gets on asking (op 9, op 999, op 11).
    std::string BackToGameFor(const std::string& userId, std::int64_t nowMs) const;
    std::string ResyncFor(std::int64_t nowMs) const;
    std::string RankJson() const;

  private:
    void Start(std::int64_t nowMs);
    void BeginTurn(int seat, std::int64_t nowMs, bool first);
    void EndTurn(std::int64_t nowMs, bool missed);
    int NextSeat(int from) const;
    void OnMove(const MatchUser& who, const std::string& data, std::int64_t nowMs);
    void OnGuess(const MatchUser& who, const std::string& data, bool bot, std::int64_t nowMs);
    void OnLeave(const MatchUser& who, std::int64_t nowMs);
    void OnChat(const MatchUser& who, std::int64_t op, const std::string& data);
    void AfterRemoval(std::int64_t nowMs, int removedSeat, bool leftByChoice);
    bool CheckLastStanding(std::int64_t nowMs, int removedSeat);
    void Finish(std::int64_t nowMs);
    void PickHandler(std::int64_t nowMs);
    void Send(std::int64_t op, std::string data, std::vector<std::string> targets = {},
              std::string senderUserId = {});
    void Reject(const MatchUser& who, std::int64_t op, const std::string& reason);
    void Ignore(const MatchUser& who, std::int64_t op);
    int TurnTimeLeft(std::int64_t nowMs) const;
    std::string SeatLabel(const MatchUser& who) const;
    std::pair<int, int> RollDice();
    bool IsTurnOwner(const MatchUser& who) const;
    int HumanCount() const;
    bool AllPresent() const;  // every seated player's presence has arrived
    int Id(int position) const { return position <= 1 ? board_->HomeId() : position; }

    MatchTableSpec spec_;
    GameMasterRules rules_;
    std::shared_ptr<const GameBoard> board_;
    std::vector<BotProfile> botPool_;
    std::mt19937_64 rng_;
    Phase phase_ = Phase::Waiting;
    std::vector<Seat> seats_;
    std::vector<std::string> outsiders_;  // user ids refused or gone, for the log only
    std::int64_t firstJoin_ = -1;
    std::int64_t deadline_ = 0;
    int turn_ = -1;
    int dice1_ = 0, dice2_ = 0;
    bool dice1Left_ = false, dice2Left_ = false;
    bool moved_ = false;  // the turn owner moved or guessed this turn
    bool onKeyForGuess_ = false;
    int allTurnNumber_ = 0;
    int currentImage_ = 0;
    std::vector<int> image_, box_, items_;
    std::string handlerUserId_;
    std::vector<std::pair<int, int>> forcedDice_;
    std::optional<std::pair<std::vector<int>, std::vector<int>>> forcedDeal_;
    std::map<std::string, int> withheld_;
    std::vector<MatchOut> out_;
    std::vector<std::pair<std::string, int>> wallet_;
    std::vector<MatchEndSeat> ended_;
    std::vector<std::string> log_;
    std::vector<std::string> reasons_;
    std::size_t rejections_ = 0;
};

}  // namespace testkit
