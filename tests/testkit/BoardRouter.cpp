/*
 * Feeds match events to the board objects and records what the board sends or asks for in return.
 * Turns, echoes and guess results branch on Mine: the local player's go to controller_ or key_,
 * another player's to that seat's pawn or brain, or to a coroutine on host_. The seats table must
 * be filled before events arrive, since the pawn and brain calls are skipped for a seat that
 * Seated rejects. Requests are written to calls before such checks, so a test sees them even when
 * no pawn or brain is set.
 */
#include "testkit/BoardRouter.h"

#include <memory>

#include "engine/JsonNode.h"
#include "engine/Transform.h"

namespace testkit {

using namespace forest;

// The references must outlive the router. deck and rank may be null, and the calls to them are
// then skipped.
BoardRouter::BoardRouter(move& controller, Key& key, CardManager* deck, RankInGameManager* rank,
                         BoardState& match, engine::Behaviour& host)
    : controller_(controller), key_(key), deck_(deck), rank_(rank), match_(match), host_(host) {
    match_.SetOutbox(this);
}

// Call("UndimSeat", 2) stores "UndimSeat 2". Count compares whole strings, so it must be given the
// seat number too.
void BoardRouter::Call(const char* what, int seat) {
    calls.push_back(std::string(what) + " " + std::to_string(seat));
}

// False for an absent user and while the services have no match, so events are then routed as
// another player's.
bool BoardRouter::Mine(const std::optional<std::string>& user) const {
    return user && controller_.services().match &&
           *user == controller_.services().match->LocalUserName();
}

int BoardRouter::Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
}

void BoardRouter::SendMove(const MoveRecord& record, SendDone done) {
    sent.push_back("1 " + MoveRecordJson(record));
    // The callback runs before this method returns, and a send reported as failed still stays in
    // sent.
    if (done) done(!sendsFail);
}

void BoardRouter::SendGuess(int picture, SendDone done) {
    sent.push_back("5 {\"Guess\":" + std::to_string(picture) + "}");
    if (done) done(!sendsFail);
}

void BoardRouter::SendBotGuess(SendDone done) {
    sent.push_back("55 {}");
    if (done) done(!sendsFail);
}

void BoardRouter::FillSeatMemories() {
    calls.push_back("FillSeatMemories");
    for (Seat& s : seats) {
        if (s.brain) s.brain->SetMemories();
    }
}

void BoardRouter::SendSeatHome(int seat) {
    Call("SendSeatHome", seat);
    if (Seated(seat) && seats[static_cast<size_t>(seat)].brain) {
        seats[static_cast<size_t>(seat)].brain->GoToStart();
    }
}

void BoardRouter::SendOwnPawnHome() {
    calls.push_back("SendOwnPawnHome");
    controller_.GoToStart();
}

void BoardRouter::ShowOpponentHint() {
    calls.push_back("ShowOpponentHint");
    if (key_.opponentHint) key_.opponentHint->SetActive(true);
}

void BoardRouter::Resync(const std::vector<int>& positions, const std::string& turn, int dice1,
                         int dice2, int turnTime, std::vector<int> memoriesBot) {
    // Stops at the shorter list, so a seat without a position is left as it is.
    for (size_t i = 0; i < seats.size() && i < positions.size(); ++i) {
        Seat& s = seats[i];
        if (Mine(s.user)) {
            controller_.SetPlayerBackToGame(positions[i]);
            // The local player is put back through the controller alone; the pawn and brain of
            // that seat entry are not touched.
            continue;
        }
        if (s.pawn) s.pawn->ResetDice9();
        if (s.brain) s.brain->SetPlayerBackToGame(positions[i]);
    }
    const int seat = match_.SeatOf(turn);
    if (Seated(seat) && seats[static_cast<size_t>(seat)].pawn) {
        seats[static_cast<size_t>(seat)].pawn->SetDice(dice1, dice2, turnTime);
    }
    // The coroutine is told to act as bot handler only if the match fields name the local user in
    // BotUserHandle.
    const bool handler = Mine(match_.View().match.BotUserHandle);
    host_.StartCoroutine(
        controller_.OtherClientRolling10(dice1, dice2, handler, std::move(memoriesBot), turn));
}

void BoardRouter::Start(const MatchState& m, const std::vector<std::string>& skins) {
    // The match fields go in first, as a fresh copy, so they are already in place when the delayed
    // start runs.
    match_.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
    for (const std::string& skin : skins) {
        const auto json = engine::JsonNode::TryParse(skin);
        const std::string name = json ? (*json)["name"].AsString() : std::string();
        // Without a playerFace the local player's skin falls through to the seat loop and lands on
        // the matching seat's face.
        if (Mine(name) && controller_.playerFace) {
            controller_.playerFace->SetString(skin);
            continue;
        }
        for (Seat& s : seats) {
            if (s.user == name && s.face) s.face->SetString(skin);
        }
    }
    // The callback captures this, so the router must still exist when the delay ends. A test has
    // to run frames past the 2 s before it can expect a started board.
    host_.Invoke(
        [this] {
            controller_.StartGame(false);
            key_.StartGame();
            if (deck_) deck_->StartCardGenerate();
        },
        2.0);
}

void BoardRouter::TurnState(const std::string& turn, int dice1, int dice2, int passes,
                            bool botHandler, std::vector<int> memories) {
    // Changes a copy and applies it as a new record. allTurnNumber rises by one per call whoever
    // owns the turn, so two calls take it from 4 to 6.
    MatchState m = match_.View().match;
    m.turn = turn;
    m.dice1 = dice1;
    m.dice2 = dice2;
    ++m.allTurnNumber;
    match_.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
    controller_.OffUi();
    if (Mine(turn)) {
        if (controller_.profileManager) controller_.profileManager->TurnPass(passes);
        controller_.CallBackDice(dice1, dice2);
        controller_.ChangeYourTurn();
        // The local player rolls through the controller, so the coroutine for other clients must
        // not start as well.
        return;
    }
    const int seat = match_.SeatOf(turn);
    // Checks the range only, not the user name, so passes are stored for an unoccupied row too.
    if (seat >= 0 && static_cast<size_t>(seat) < seats.size()) {
        seats[static_cast<size_t>(seat)].turnPass = passes;
    }
    host_.StartCoroutine(
        controller_.OtherClientRolling(dice1, dice2, botHandler, std::move(memories), turn));
}

void BoardRouter::BotTurn(const std::string& turn, int dice1, int dice2,
                          std::vector<int> memories) {
    // Passes true as the handler flag without looking at BotUserHandle, unlike Resync, and leaves
    // the match fields unchanged.
    host_.StartCoroutine(
        controller_.OtherClientRolling10(dice1, dice2, true, std::move(memories), turn));
}

void BoardRouter::Echo(const MoveEcho& echo) {
    if (Mine(echo.Turn)) {
        controller_.InstanceServerMove(echo);
        return;
    }
    // An echo without a turn owner gets seat -1, which Seated rejects: it is recorded, but no pawn
    // moves.
    const int seat = echo.Turn ? match_.SeatOf(*echo.Turn) : -1;
    calls.push_back("ClientMoveFun " + std::to_string(seat) + " " + std::to_string(echo.Position));
    if (Seated(seat) && seats[static_cast<size_t>(seat)].pawn) {
        seats[static_cast<size_t>(seat)].pawn->ClientMoveFun(echo);
    }
    // Reached only for another player's move, and it does not depend on that seat having a pawn.
    if (echo.Position == OnlineKeyTileId && key_.opponentHint) key_.opponentHint->SetActive(true);
}

void BoardRouter::Guess(const GuessResult& result) {
    if (Mine(result.Sender)) {
        key_.GuessMy(result);
    } else {
        key_.GuessOpponent(result);
    }
}

void BoardRouter::Rank(const RankRecord& record) {
    if (rank_) rank_->ReceivedRank(record);
}

bool BoardRouter::Seated(int seat) const {
    // The range test comes first because the name lookup indexes the vector. A row with an empty
    // user counts as unoccupied.
    return seat >= 0 && static_cast<size_t>(seat) < seats.size() &&
           !seats[static_cast<size_t>(seat)].user.empty();
}

std::optional<DiceSkin> BoardRouter::SeatDiceSkin(int seat) const {
    if (!Seated(seat) || !seats[static_cast<size_t>(seat)].face) return std::nullopt;
    return seats[static_cast<size_t>(seat)].face->diceSkin;
}

bool BoardRouter::SeatGuessArmed(int seat) const {
    return Seated(seat) && seats[static_cast<size_t>(seat)].guessArmed;
}

void BoardRouter::SetSeatDice(int seat, int dice1, int dice2, int seconds) {
    // Seat 2 with dice 3 and 4 and 15 seconds is recorded as "SetSeatDice 2 3,4 15".
    calls.push_back("SetSeatDice " + std::to_string(seat) + " " + std::to_string(dice1) + "," +
                    std::to_string(dice2) + " " + std::to_string(seconds));
    if (Seated(seat) && seats[static_cast<size_t>(seat)].pawn) {
        seats[static_cast<size_t>(seat)].pawn->SetDice(dice1, dice2, seconds);
    }
}

void BoardRouter::StartBotTurn(int seat, const std::string& botName,
                               const std::vector<int>& memorise) {
    calls.push_back("StartBotTurn " + std::to_string(seat) + " " + botName);
    if (Seated(seat) && seats[static_cast<size_t>(seat)].brain) {
        Ai::AiManager& brain = *seats[static_cast<size_t>(seat)].brain;
        // Set before the path starts, so the brain already carries the name when its turn begins.
        brain.botName = botName;
        brain.ActivePathFirst(memorise);
    }
}

void BoardRouter::SeatTrueAnswer(int seat, int count) {
    calls.push_back("SeatTrueAnswer " + std::to_string(seat) + " " + std::to_string(count));
}

void BoardRouter::ShowCardTrue(int deckIndex, int seat) {
    calls.push_back("ShowCardTrue " + std::to_string(deckIndex) + " " + std::to_string(seat));
    // The deck gets the same fixed point for every seat; the seat number only goes into the
    // record.
    if (deck_) deck_->ShowCardTrue({0, -4, 0}, deckIndex);
}

}  // namespace testkit
