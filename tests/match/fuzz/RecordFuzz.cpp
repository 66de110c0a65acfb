// Arbitrary bytes into every record parser. A body either fails with MatchParseError or yields a
// record whose JSON reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "match/MatchMessageArray.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchMessageMove.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageRank.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageStartMatch.h"
#include "match/MatchMessageText.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessageWining.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MessagePartyMatch.h"
#include "match/MessagePartySkins.h"
#include "match/MessagePartyUsers.h"
#include "match/MessageUse.h"

namespace {

template <class T>
void Check(std::string_view body) {
    std::string written;
    try {
        written = T::ToJson(T::Parse(body));
    } catch (const forest::MatchParseError&) {
        return;
    }
    try {
        if (T::ToJson(T::Parse(written)) != written) std::abort();
    } catch (const forest::MatchParseError&) {
        std::abort();
    }
}

template <class... T>
void CheckAll(std::string_view body) {
    (Check<T>(body), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    CheckAll<MatchMessageEmpty, MatchMessageStartMatch, MatchMessageMove, MatchMessageGuess,
             MatchMessageEmoji, MatchMessageText, MatchMessageStartGame, MatchMessageMoveBack,
             MatchMessageTurn, MatchMessagekeyHandler, MatchMessageWining, MatchMessageArray,
             MatchMessageBackToGame, MatchMessageTurnBot, MatchMessageRank,
             MatchMessageBackToGamePing, MatchMessageBotInfo, MessagePartyUsers, MessagePartyMatch,
             MessagePartySkins, MessageUse>(body);
    return 0;
}
