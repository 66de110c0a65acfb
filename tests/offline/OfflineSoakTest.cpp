// Seeded whole games on the virtual clock: six bots, or people beside bots played by a harness
// that taps random lit tiles, the privacy page's button and trees. Every game reaches a banner,
// no turn stalls, no two pawns share a tile but home at a hand-over, and the banner names the
// seat holding three cards.
#include "offline/OfflineGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OfflineTable.h"
#include "engine/Time.h"

namespace forest {
namespace {

using offlinetest::Table;

constexpr double kTurnBound = 60;  // seconds of one turn, privacy page and reveal included
constexpr int kTurnLimit = 4000;

struct Soak {
    unsigned seed;
    int seats;
    int people;  // seats 0..people-1 are people
};

class Person {
  public:
    explicit Person(unsigned seed) : state_(seed * 2654435761u + 1) {}
    int Pick(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 8) % static_cast<unsigned>(n));
    }
    // One look at the table on a person's turn; acts when something waits for a tap.
    void Play(GameManagerOffline& loop) {
        moveOffilen* seat = loop.move;
        if (!seat || seat->Bot || seat->Busy() || loop.Guessing()) return;
        if (loop.blackPage) {
            loop.SeeTree();
            return;
        }
        if (loop.diceRoll) {
            if (seat->keyPositionActivate && Pick(2) == 0) {
                loop.TreeTap(Pick(kTreeCount));
            } else {
                loop.DiceRoll();
            }
            return;
        }
        if (loop.dice3d) return;
        const BoardModel& b = loop.board().Board();
        std::vector<int> lit;
        for (int i = 0; i < b.size(); ++i)
            if (b[i].pathActivate) lit.push_back(i);
        if (!lit.empty()) {
            seat->Move(lit[static_cast<std::size_t>(Pick(static_cast<int>(lit.size())))]);
        } else if (seat->keyPositionActivate) {
            loop.TreeTap(Pick(kTreeCount));
        }
    }

  private:
    unsigned state_;
};

class OfflineSoak : public ::testing::TestWithParam<Soak> {};

TEST_P(OfflineSoak, ReachesABanner) {
    const Soak p = GetParam();
    Table t(p.seed);
    t.h.SetFrameSeconds(0.05);
    for (int i = 0; i < kOfflineSeats; ++i) Table::SetBot(i, i >= p.people);
    WriteNewGame(DealNewGame(p.seats));
    t.loop->StartGame();
    Person person(p.seed);
    int lastTurn = 0;
    double turnStart = engine::Time::time();
    while (!t.loop->winner && t.loop->turnsStarted < kTurnLimit) {
        person.Play(*t.loop);
        t.h.RunFrames(1);
        if (t.loop->turnsStarted != lastTurn) {
            lastTurn = t.loop->turnsStarted;
            turnStart = engine::Time::time();
            std::set<int> tiles;
            for (int i = 0; i < p.seats; ++i) {
                const int tile = t.TileOf(i);
                if (tile == t.loop->HomeTile()) continue;
                EXPECT_TRUE(tiles.insert(tile).second)
                    << "two pawns on tile " << tile + 1 << " at turn " << lastTurn;
            }
        }
        ASSERT_LT(engine::Time::time() - turnStart, kTurnBound)
            << "turn " << lastTurn << " of seat " << t.loop->turn << " stalled";
    }
    ASSERT_TRUE(t.loop->winner) << "no banner after " << kTurnLimit << " turns";
    const int w = t.loop->winnerSeat;
    EXPECT_EQ(t.Seat(w).trueAnswer, kOfflineCardsToWin);
    EXPECT_EQ(t.loop->winnerText, "برنده : " + std::string(SeatLookOf(w)->defaultName));
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(w, "True"), 0), kOfflineCardsToWin);
    for (int i = 0; i < p.seats; ++i) {
        if (i != w) {
            EXPECT_LT(t.Seat(i).trueAnswer, kOfflineCardsToWin) << i;
        }
    }
}

std::vector<Soak> Games() {
    std::vector<Soak> games;
    for (unsigned s = 1; s <= 20; ++s) {
        const int seats = 2 + static_cast<int>(s % 5);
        const int people = s <= 10 ? 0 : 2 + static_cast<int>(s % 3);
        games.push_back({s, seats, people > seats ? seats : people});
    }
    return games;
}

INSTANTIATE_TEST_SUITE_P(Seeded, OfflineSoak, ::testing::ValuesIn(Games()),
                         [](const ::testing::TestParamInfo<Soak>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_" +
                                    std::to_string(info.param.seats) + "seats_" +
                                    std::to_string(info.param.people) + "people";
                         });

}  // namespace
}  // namespace forest
