/*
 * Sends the player's moves, guesses and requests to the match hub. Each public method passes an op
 * code and a lambda to SendReported, which finds the hub, starts the send and leaves Report to
 * pass on the outcome.
 */
#include "match/MatchOutbox.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Task.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchOpCode.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

// The co_await brings the outcome back onto the main thread before `done` hears it.
engine::Task<void> Report(engine::Task<bool> send, SendDone done) {
    const bool sent = co_await send;
    // An empty callback is allowed; calling an empty std::function would throw.
    if (done) done(sent);
}

// `send` makes the hub's send; with no live hub nothing goes out and `done` hears false.
template <class MakeSend>
void SendReported(std::int64_t opCode, MakeSend send, SendDone done) {
    auto* hub = NakamaManager::Inst.TryGet();
    if (!hub) {
        // The op code parameter serves only this log line; each lambda names its own code for the
        // send, so the two must match.
        engine::log().error("Error while sending match state: no match hub (op {})", opCode);
        // Runs before the Send method returns, so callers must be ready for an immediate callback.
        if (done) done(false);
        return;
    }
    // The task is not awaited, so the result reaches the caller only through `done`.
    engine::Forget(Report(send(*hub), std::move(done)));
}

}  // namespace

void MatchOutbox::SendMove(const MoveRecord& record, SendDone done) {
    // Capturing the record by reference works because SendReported calls the lambda before it
    // returns.
    SendReported(
        MatchOpCode::Move,
        [&record](NakamaManager& hub) {
            return hub.SendMatchStateText(MatchOpCode::Move, MoveRecordJson(record));
        },
        std::move(done));
}

void MatchOutbox::SendGuess(int picture, SendDone done) {
    SendReported(
        MatchOpCode::Guess,
        [picture](NakamaManager& hub) {
            return hub.SendMatchStateMessage(MatchOpCode::Guess, MatchMessageGuess{picture});
        },
        std::move(done));
}

void MatchOutbox::RequestResync() {
    // The empty callback means a failed request is not reported to the caller.
    SendReported(MatchOpCode::Resync,
                 [](NakamaManager& hub) {
                     return hub.SendMatchStateMessage(MatchOpCode::Resync, MatchMessageEmpty{});
                 },
                 {});
}

void MatchOutbox::RequestRank() {
    SendReported(MatchOpCode::Rank,
                 [](NakamaManager& hub) {
                     return hub.SendMatchStateMessage(MatchOpCode::Rank, MatchMessageEmpty{});
                 },
                 {});
}

void MatchOutbox::SendBotGuess(SendDone done) {
    SendReported(
        MatchOpCode::BotGuess,
        [](NakamaManager& hub) {
            return hub.SendMatchStateMessage(MatchOpCode::BotGuess, MatchMessageEmpty{});
        },
        std::move(done));
}

}  // namespace forest
