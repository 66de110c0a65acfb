#pragma once
// The board's sends on the current match, through the live hub: a move record (op 1) as the
// text MoveRecordJson gives, a guess (op 5), a bot's guess on its key tile (op 55, empty body),
// the score-board request (op 11) and the request to resynchronise (op 999). A send with no live
// hub is logged and reported as not sent. `done` runs on the main thread. Main thread only.
#include <cstdint>
#include <string>

#include "board/BoardOutbox.h"

namespace forest {

class MatchOutbox final : public BoardOutbox {
  public:
    void SendMove(const MoveRecord& record, SendDone done) override;
    void SendGuess(int picture, SendDone done) override;
    void RequestResync() override;
    void RequestRank() override;
    void SendBotGuess(SendDone done) override;
};

}  // namespace forest
