/*
 * Runs thousands of random bot decisions on each shipped board and checks every resulting move
 * against the game master's rules. SweepViews supplies the board, dice and pictures that Decision
 * reads and catches the commands it sends. RunSweep sets up a situation, lets Decision act once,
 * then compares the records with the dice and deal from before the decision. Problems are
 * collected as text rather than stopping the run, so one failure can list several cases. A second,
 * shorter run with the same seed must repeat the first one's records.
 */
#include "offline/AiDecision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/BoardFile.h"
#include "engine/Random.h"
#include "testkit/server/GameMasterMatch.h"

namespace forest::Ai {
namespace {

// The views over a shipped board; sends are kept as records, the dice as the sweep sets them.
struct SweepViews final : DecisionDice, DecisionBoard, SoughtPictureView, CommandSink {
    explicit SweepViews(BoardModel model) : tiles(std::move(model)) {}
    BoardState tiles;
    TurnDice dice;
    std::vector<int> box;
    int sought = 0;
    std::vector<MoveRecord> moves;
    int guesses = 0;

    TurnDice Current() const override { return dice; }
    // Clears the flag of the used die in the dice that Current returns, so a later read within the
    // same decision sees it as spent.
    void Consume(int die) override { (die == 1 ? dice.dice1Status : dice.dice2Status) = false; }
    BoardState& Tiles() override { return tiles; }
    // Takes the online key tile only if this board has that id and marks it as a key location;
    // otherwise the first listed key tile. A board with no match therefore needs at least one
    // entry in keyTiles.
    int KeyTile() const override {
        const BoardModel& b = tiles.Board();
        const int online = b.IndexOfId(OnlineKeyTileId);
        return online != kNoTile && b[online].keyLocation ? online : b.keyTiles.front();
    }
    int PictureUnder(int tree) const override { return box[static_cast<size_t>(tree)]; }
    int SoughtPicture() const override { return sought; }
    // Keeps move records and counts guesses; other kinds of command are ignored, so they cannot
    // count as a send.
    void Send(const BoardCommand& c) override {
        if (const auto* m = std::get_if<SendSeatMove>(&c)) moves.push_back(m->record);
        if (std::holds_alternative<SendBotGuess>(c)) ++guesses;
    }
};

struct Sweep {
    std::vector<std::string> records;  // every send, in order
    std::vector<std::string> faults;   // a malformed or refused record, with its decision
};

// `count` decisions from random standable tiles with random dice, unseen trees and deal.
Sweep RunSweep(const std::string& boardName, std::uint32_t seed, int count) {
    Sweep out;
    const auto model = LoadBoard(boardName);
    // A board that fails to load becomes a fault, so the test fails with its name instead of
    // running on an empty model.
    if (!model) {
        out.faults.push_back("board " + boardName + " does not load");
        return out;
    }
    const testkit::GameBoard rules(*model);
    SweepViews v(*model);
    // Two generators start from the seed: gen deals the situations, while engine::Random serves
    // draws made through the engine. Both must restart for a second sweep to repeat the first.
    engine::Random::Seed(seed);
    std::mt19937 gen(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const BoardModel& b = v.tiles.Board();
    // One object fills all four roles, so changing v before each round is enough to give the same
    // Decision a new situation.
    Decision decision(v, v, v, v);
    for (int i = 0; i < count; ++i) {
        std::vector<int> deal = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // The deal maps tree number to picture. With deal[2] = 9, tree 2 hides picture 9, and a
        // landing there must report 9.
        std::shuffle(deal.begin(), deal.end(), gen);
        v.box = deal;
        v.sought = pick(14) - 1;  // -1: every card won
        BotSeat seat;
        seat.currentPosition = pick(b.size());
        for (int t = 0; t < kTreeCount; ++t) {
            // Each tree stays unseen with a chance of two in three, so the list ranges from empty
            // to all trees.
            if (pick(3) != 0) seat.memories.push_back({deal[static_cast<size_t>(t)], t});
        }
        // A quarter of the rounds copy die 1, and a sixth of the rest match by luck: 1/4 + 3/4 *
        // 1/6 = 3/8 are equal pairs. That gives the jump rules plenty of cases.
        const int d1 = 1 + pick(6), d2 = pick(4) == 0 ? d1 : 1 + pick(6);
        const int which = pick(4);  // 0, 1: both dice; 2: die 1 only; 3: die 2 only
        v.dice = {d1, d2, which != 3, which != 2};
        // Copied before the decision, because Consume clears flags in v.dice and the checks need
        // to know which dice were free at the start.
        const TurnDice dice = v.dice;
        v.moves.clear();
        v.guesses = 0;
        // Read before the decision, which receives the seat by reference and may move it. Records
        // use tile ids, so the index is translated here.
        const int from = b[seat.currentPosition].idPosition;
        const std::string where = boardName + " #" + std::to_string(i) + " from " +
                                  std::to_string(from) + " dice " + std::to_string(d1) + "," +
                                  std::to_string(d2) + " which " + std::to_string(which);
        // An exception is noted with its situation and the sweep goes on; records from that round
        // are not checked.
        try {
            decision.ActivePathFirst(seat, std::nullopt);
        } catch (const std::exception& e) {
            out.faults.push_back(where + ": threw " + e.what());
            continue;
        }
        // A guess has no move record, so a fixed marker stands for it and the replay compares
        // guesses as well.
        if (v.guesses) out.records.push_back("55");
        for (const MoveRecord& r : v.moves) {
            const std::string text = MoveRecordJson(r);
            out.records.push_back(text);
            auto fault = [&](const std::string& why) {
                out.faults.push_back(where + ": " + text + " " + why);
            };
            if (b.IndexOfId(r.Position) == kNoTile) {
                fault("off the board");
                continue;
            }
            // Die value 0 marks a jump. It needs two free, equal dice and a tree or the key as its
            // target. Without a route its steps must equal the rules' route length; an empty route
            // is accepted only on the key.
            if (r.Dice == 0) {
                const bool isDouble =
                    dice.dice1Status && dice.dice2Status && dice.diceNumber1 == dice.diceNumber2;
                if (!isDouble) fault("a jump without a double");
                if (r.IdPos && !(r.IdPos->empty() && rules.IsKey(r.Position))) {
                    fault("a jump with a route");
                }
                if (!r.IdPos && r.Steps != rules.RouteLength(from, r.Position)) {
                    fault("a jump whose steps are not its route's");
                }
                if (!rules.IsTree(r.Position) && !rules.IsKey(r.Position)) {
                    fault("a jump onto neither a tree nor the key");
                }
                continue;
            }
            // The empty test comes before back(), which needs an element. A sound record is Dice
            // 2, Steps 2, route [3,4], Position 4.
            if (!r.IdPos || r.IdPos->empty() || r.IdPos->back() != r.Position ||
                static_cast<int>(r.IdPos->size()) != r.Steps || r.Steps != r.Dice) {
                fault("malformed die move");
                continue;
            }
            const bool die1 = dice.dice1Status && dice.diceNumber1 == r.Dice;
            const bool die2 = dice.dice2Status && dice.diceNumber2 == r.Dice;
            if (!die1 && !die2) fault("uses no die of the turn");
            // The game master's test: a tile the die lights, or a linked walk. The route is the
            // search's back-links, which a loop can rewrite under it (the own turn's too).
            if (!rules.Reach(from, r.Dice).contains(r.Position) &&
                !rules.IsLinkedWalk(from, *r.IdPos)) {
                fault("refused: not reachable with the die");
            }
            // TreeAt is negative away from trees, and the record must then carry -1 as its
            // picture.
            const int tree = rules.TreeAt(r.Position);
            if (r.TreeSee != (tree >= 0 ? deal[static_cast<size_t>(tree)] : -1)) {
                fault("wrong picture");
            }
        }
        // Sending nothing is allowed here; the test's lower bound on records keeps such rounds
        // rare.
        if (v.moves.size() + static_cast<size_t>(v.guesses) > 1) {
            out.faults.push_back(where + ": more than one send");
        }
    }
    engine::Random::SetSource(nullptr);
    return out;
}

std::string Faults(const Sweep& s) {
    std::string text;
    for (size_t i = 0; i < s.faults.size() && i < 20; ++i) text += s.faults[i] + "\n";
    return text;
}

class BotSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(BotSweep, EveryDecisionGivesOneWellFormedAcceptedRecord) {
    const Sweep first = RunSweep(GetParam(), 20261231, 10000);
    EXPECT_TRUE(first.faults.empty()) << first.faults.size() << " faults, the first:\n"
                                      << Faults(first);
    // With at most one send per decision, more than 9000 records out of 10000 means fewer than
    // 1000 rounds stayed silent.
    EXPECT_GT(first.records.size(), 9000u);
    // The same seed makes the same choices.
    const Sweep again = RunSweep(GetParam(), 20261231, 2000);
    // This must hold before std::equal runs, since that call reads as many elements of the first
    // sweep as the second one has.
    ASSERT_LE(again.records.size(), first.records.size());
    EXPECT_TRUE(std::equal(again.records.begin(), again.records.end(), first.records.begin()));
}

INSTANTIATE_TEST_SUITE_P(Bot, BotSweep, ::testing::Values("online", "offline"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace forest::Ai
