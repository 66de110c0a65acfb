#pragma once
// What the board sends to the match: the move record of a tap (op 1), a guess (op 5), the
// score-board request (op 11) and a request to resynchronise the whole match (op 999). The match
// layer implements the outbox and reports whether each send went out. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forest {

// The move record: target tile id, die used (0 for a doubles jump), route ids (start excluded,
// target last; none for a doubles jump), picture of the tree on the target (-1 for none), tiles
// walked.
struct MoveRecord {
    int Position = 0;
    int Dice = 0;
    std::optional<std::vector<int>> IdPos;
    int TreeSee = -1;
    int Steps = 0;
    friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

// The record as the match sends it: one key per field in field order; no route, no IdPos key.
std::string MoveRecordJson(const MoveRecord& record);

// Called once with whether the send went out.
using SendDone = std::function<void(bool sent)>;

class BoardOutbox {
  public:
    virtual ~BoardOutbox() = default;
    virtual void SendMove(const MoveRecord& record, SendDone done) = 0;
    virtual void SendGuess(int picture, SendDone done) = 0;
    virtual void RequestResync() = 0;
    // The score-board counts of every player (op 11).
    virtual void RequestRank() = 0;
    // The bot on its key tile: the server makes its guess (op 55). An outbox that cannot send
    // it reports it as not sent.
    virtual void SendBotGuess(SendDone done);
};

}  // namespace forest
