#pragma once

#include <cstdint>

namespace forest {

// Op codes of the match states. The backend carries op codes as 64-bit integers; they stay 64-bit
// here so that a received 2^32 + 1 never compares equal to 1. A code means different things in
// the two directions (see the comments).
struct MatchOpCode final {
    static constexpr std::int64_t Start = 0;       // ready to start / the match starts
    static constexpr std::int64_t Move = 1;        // a move / a validated move
    static constexpr std::int64_t Turn = 3;        // server only: a new turn
    static constexpr std::int64_t Guess = 5;       // a guess / a guess result
    static constexpr std::int64_t Result = 6;      // server only: end of match
    static constexpr std::int64_t Array = 7;       // server only: no effect
    static constexpr std::int64_t Leave = 8;       // the player leaves / leave the match
    static constexpr std::int64_t BackToGame = 9;  // send me the full match / full match state
    static constexpr std::int64_t BotTurn = 10;    // server only: a bot's turn for the bot player
    static constexpr std::int64_t Rank = 11;       // send me the score board / the score board
    static constexpr std::int64_t Emoji = 20;
    static constexpr std::int64_t QuickText = 21;
    static constexpr std::int64_t Text = 22;
    static constexpr std::int64_t Sticker = 23;
    static constexpr std::int64_t TurnWithBots = 35;  // server only: a new turn with bots
    static constexpr std::int64_t BotGuess = 55;      // a bot stands on a key tile / a guess result
    static constexpr std::int64_t Places = 66;        // server only: places with several winners
    static constexpr std::int64_t PlayerLeft = 87;    // server only: body is the bare user name
    static constexpr std::int64_t Kicked = 666;  // server only: a turn state reporting a removal
    static constexpr std::int64_t CancelMatchmaking = 888;  // stop searching / search cancelled
    static constexpr std::int64_t Resync = 999;             // resynchronise me / resynchronisation
    static constexpr std::int64_t BotInfo = 1000;  // server only: bots seated in the waiting room
    static constexpr std::int64_t EventResult = 6666;  // server only: result of an event match
    static constexpr std::int64_t Custom = 9999;       // client only: a test message
};

}  // namespace forest
