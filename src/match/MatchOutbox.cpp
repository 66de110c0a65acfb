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
    if (done) done(sent);
}

NakamaManager* LiveHub(std::int64_t opCode) {
    auto* hub = NakamaManager::Inst.TryGet();
    if (!hub) engine::log().error("Error while sending match state: no match hub (op {})", opCode);
    return hub;
}

}  // namespace

void MatchOutbox::SendMove(const MoveRecord& record, SendDone done) {
    auto* hub = LiveHub(MatchOpCode::Move);
    if (!hub) {
        if (done) done(false);
        return;
    }
    engine::Forget(Report(hub->SendMatchStateText(MatchOpCode::Move, MoveRecordJson(record)),
                          std::move(done)));
}

void MatchOutbox::SendGuess(int picture, SendDone done) {
    auto* hub = LiveHub(MatchOpCode::Guess);
    if (!hub) {
        if (done) done(false);
        return;
    }
    engine::Forget(
        Report(hub->SendMatchStateMessage(MatchOpCode::Guess, MatchMessageGuess{picture}),
               std::move(done)));
}

void MatchOutbox::RequestResync() {
    if (auto* hub = LiveHub(MatchOpCode::Resync)) {
        engine::Forget(hub->SendMatchStateMessage(MatchOpCode::Resync, MatchMessageEmpty{}));
    }
}

void MatchOutbox::RequestRank() {
    if (auto* hub = LiveHub(MatchOpCode::Rank)) {
        engine::Forget(hub->SendMatchStateMessage(MatchOpCode::Rank, MatchMessageEmpty{}));
    }
}

}  // namespace forest
