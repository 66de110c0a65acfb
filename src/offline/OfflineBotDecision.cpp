/*
 * Adapts the shared bot decision to the offline board. Decide turns the seat's remembered pictures
 * into trees, lets the decision run, and the overrides below answer its questions from the turn
 * and the game loop. Its command comes back through Send, and each call of Decide gives the sink
 * exactly one command.
 */
#include "offline/OfflineBotDecision.h"

#include <algorithm>
#include <variant>

#include "engine/Log.h"
#include "offline/OfflineGame.h"

namespace forest {

OfflineBotDecision::OfflineBotDecision() : decision_(*this, *this, *this, *this) {}

void OfflineBotDecision::Decide(const OfflineBotTurn& turn, OfflineMoveSink& sink) {
    if (!loop_) {
        engine::log().error("offline bot decision used before it was bound");
        // Even unbound, the sink receives a command, so the seat is not left waiting.
        sink.Take(DropKeptMove{}, false);
        return;
    }
    // The seat's memory is pictures; the decision wants the trees hiding them, in deal order.
    Ai::BotSeat seat;
    seat.currentPosition = turn.search.currentPosition;
    seat.seeCurrentImage = turn.seeCurrentImage;
    const auto& box = loop_->board().View().match.box;
    // The index in box is the tree and the value its picture: if box[3] is 7 and 7 is still
    // remembered, the entry is {7, 3}.
    for (int tree = 0; tree < static_cast<int>(box.size()); ++tree) {
        const int picture = box[static_cast<std::size_t>(tree)];
        if (std::find(turn.memories.begin(), turn.memories.end(), picture) != turn.memories.end())
            seat.memories.push_back({picture, tree});
    }
    // These point at the caller's objects and hold only during this call; the overrides that read
    // turn_ must not run outside it.
    turn_ = &turn;
    sink_ = &sink;
    sent_ = false;
    decision_.ActivePath(seat);
    const bool sent = sent_;
    turn_ = nullptr;
    sink_ = nullptr;
    // A seat left without a command would wait for ever.
    if (!sent) sink.Take(DropKeptMove{}, false);
}

TurnDice OfflineBotDecision::Current() const {
    return turn_->search.dice();
}

void OfflineBotDecision::Consume(int die) {
    // Die 1 or 2 sets one flag; another number sets neither.
    turn_->search.DiceManagerCheck(die == 1, die == 2);
}

BoardState& OfflineBotDecision::Tiles() {
    return loop_->board();
}

int OfflineBotDecision::KeyTile() const {
    return turn_->keyTile;
}

int OfflineBotDecision::PictureUnder(int tree) const {
    return loop_->PictureOfTree(tree);
}

int OfflineBotDecision::SoughtPicture() const {
    return loop_->SoughtPicture();
}

void OfflineBotDecision::Send(const BoardCommand& command) {
    // Only the first command counts, and one sent outside Decide finds no sink.
    if (sent_ || !sink_) {
        engine::log().warn("offline bot: a second command in one decision is dropped");
        return;
    }
    sent_ = true;
    const TurnDice& d = turn_->search.dice();
    // Read at the moment of sending, so the played die must already be consumed or it would count
    // as left.
    const bool dieLeft = d.dice1Status || d.dice2Status;
    // The seat plays a move record; a guess request is not offline's (the seat guesses itself).
    if (const auto* m = std::get_if<SendSeatMove>(&command)) {
        sink_->Take(SendMove{m->record, {}, 0, 0}, dieLeft);
    } else {
        sink_->Take(command, dieLeft);
    }
}

}  // namespace forest
