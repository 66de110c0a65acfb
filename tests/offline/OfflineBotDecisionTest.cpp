// The shared bot decision on the offline table: what it hands the seat for a few positions,
// and whole all-bot games it plays to a banner on the virtual clock.
#include "offline/OfflineBotDecision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OfflineTable.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "engine/Time.h"

namespace forest {
namespace {

using offlinetest::Table;

struct Taken {
    BoardCommand command;
    bool dieLeft = false;
};

class RecordingSink : public OfflineMoveSink {
  public:
    std::vector<Taken> taken;
    void Take(const BoardCommand& command, bool dieLeft) override {
        taken.push_back({command, dieLeft});
    }
};

OfflineBotDecision* PlugDecision(Table& t) {
    auto* d = engine::GameObject::Create("bot decision")->AddComponent<OfflineBotDecision>();
    d->Bind(t.loop);
    t.loop->SetBots(d);
    return d;
}

int RouteLength(Table& t, int from, int to) {
    const auto route = t.loop->board().Route(from, to);
    return route ? static_cast<int>(route->size()) : -1;
}

struct Case {
    const char* name;
    bool targetKnown = false;  // heads for the key tile
    bool doubleRoll = false;
};

class OfflineBotDecide : public ::testing::TestWithParam<Case> {};

// The deal has tree k hide picture k and the deck seek picture 0 first.
TEST_P(OfflineBotDecide, HandsTheSeatTheMove) {
    const Case c = GetParam();
    Table t;
    for (int i = 0; i < kOfflineSeats; ++i) Table::SetBot(i, false);
    t.Start(Table::Game(2, 0));
    OfflineBotDecision* decision = PlugDecision(t);
    const BoardModel& b = t.loop->board().Board();
    const int key = t.loop->KeyTile();
    ASSERT_TRUE(b.Valid(key));
    // A plain tile with its goal at a die's distance (or, for the double, out of reach).
    int from = kNoTile, goal = kNoTile, tree = -1, steps = 0;
    for (int f = 0; f < b.size() && from == kNoTile; ++f) {
        if (b[f].homeLocation || b[f].keyLocation || b[f].tree >= 0) continue;
        if (c.targetKnown) {
            const int n = RouteLength(t, f, key);
            if (n >= 1 && n <= 5) from = f, goal = key, steps = n;
            continue;
        }
        for (int k = 1; k < static_cast<int>(b.treeTiles.size()); ++k) {
            const int n = RouteLength(t, f, b.treeTiles[static_cast<std::size_t>(k)]);
            const bool fits = c.doubleRoll ? n > 2 * 6 : n >= 1 && n <= 5;
            if (fits) {
                from = f, tree = k, steps = n;
                goal = b.treeTiles[static_cast<std::size_t>(k)];
                break;
            }
        }
    }
    ASSERT_NE(from, kNoTile) << "no position fits on the offline board";
    BoardSearch& search = t.Seat(0).search();
    search.currentPosition = from;
    const int die1 = c.doubleRoll ? 2 : steps, die2 = c.doubleRoll ? 2 : steps + 1;
    t.loop->dice = {die1, die2, true, true};
    // Known target: every tree was seen but the deck's; unknown: one tree is left.
    std::vector<int> memories;
    if (tree >= 0) memories.push_back(tree);
    const OfflineBotTurn turn{
        .search = search, .memories = memories, .seeCurrentImage = c.targetKnown, .keyTile = key};
    RecordingSink sink;
    decision->Decide(turn, sink);

    ASSERT_EQ(sink.taken.size(), 1u);
    const auto* move = std::get_if<SendMove>(&sink.taken[0].command);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->record.Position, b[goal].idPosition);
    if (c.doubleRoll) {
        EXPECT_EQ(move->record.Dice, 0) << "the double jumps";
        EXPECT_FALSE(move->record.IdPos.has_value());
    } else {
        EXPECT_EQ(move->record.Dice, steps);
        ASSERT_TRUE(move->record.IdPos.has_value());
        EXPECT_EQ(static_cast<int>(move->record.IdPos->size()), steps);
        EXPECT_FALSE(t.loop->dice.dice1Status) << "the die played is used";
        EXPECT_TRUE(t.loop->dice.dice2Status);
        EXPECT_TRUE(sink.taken[0].dieLeft);
    }
    EXPECT_EQ(move->record.TreeSee, tree >= 0 ? tree : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, OfflineBotDecide,
    ::testing::Values(Case{.name = "KnownTargetGoesToTheKey", .targetKnown = true},
                      Case{.name = "UnknownTargetGoesToAnUnseenTree"},
                      Case{.name = "DoubleJumpsToAnUnseenTree", .doubleRoll = true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

constexpr double kTurnBound = 60;  // seconds of one turn on the virtual clock
constexpr int kTurnLimit = 4000;

struct Game {
    unsigned seed;
    int seats;
};

class OfflineBotGame : public ::testing::TestWithParam<Game> {};

TEST_P(OfflineBotGame, AllBotsReachABanner) {
    const Game p = GetParam();
    Table t(p.seed);
    t.h.SetFrameSeconds(0.05);
    for (int i = 0; i < kOfflineSeats; ++i) Table::SetBot(i, true);
    PlugDecision(t);
    WriteNewGame(DealNewGame(p.seats));
    t.loop->StartGame();
    int lastTurn = 0;
    double turnStart = engine::Time::time();
    while (!t.loop->winner && t.loop->turnsStarted < kTurnLimit) {
        t.h.RunFrames(1);
        if (t.loop->turnsStarted != lastTurn) {
            lastTurn = t.loop->turnsStarted;
            turnStart = engine::Time::time();
        }
        ASSERT_LT(engine::Time::time() - turnStart, kTurnBound)
            << "turn " << lastTurn << " of seat " << t.loop->turn << " stalled";
    }
    ASSERT_TRUE(t.loop->winner) << "no banner after " << kTurnLimit << " turns";
    EXPECT_EQ(t.bots.decisions, 0) << "the scripted stand-in played";
    EXPECT_EQ(t.Seat(t.loop->winnerSeat).trueAnswer, kOfflineCardsToWin);
}

INSTANTIATE_TEST_SUITE_P(Seeded, OfflineBotGame,
                         ::testing::Values(Game{1, 2}, Game{2, 3}, Game{3, 4}, Game{4, 6}),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_" +
                                    std::to_string(info.param.seats) + "seats";
                         });

// The boot scene brings no bots of its own, so the offline scene gives its bot seats the decision.
TEST(OfflineBotScene, TheBootSceneGivesTheBotSeatsTheSharedDecision) {
    testkit::Harness h(0.02);
    const engine::Settings saved = engine::Settings::Current();
    engine::Settings s = saved;
    s.Set(backend::ClientOptions::kPortSetting, 1);  // nothing answers
    s.Set(backend::ClientOptions::kRequestTimeoutSetting, 1);
    engine::Settings::SetCurrent(s);
    BuildLoginScene();
    h.RunFrames(1);
    auto* loop = GameManagerOffline::Instance();
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(dynamic_cast<OfflineBotDecision*>(loop->bots()), nullptr);
    // The boot's calls to the absent server end here, not inside a later test's wait.
    EXPECT_TRUE(h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10));
    engine::Settings::SetCurrent(saved);
}

}  // namespace
}  // namespace forest
