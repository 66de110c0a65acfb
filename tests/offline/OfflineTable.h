#pragma once
// The offline board with six seats on the virtual clock, chosen dice, a fixed deal and a bot
// decision that plays a scripted policy: for the turn-loop, seat and soak tests.
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardFile.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "offline/OfflineGame.h"
#include "testkit/Harness.h"

namespace forest::offlinetest {

// Draws the queued numbers first (each clamped into its range), then a seeded generator's.
class QueuedRandom : public engine::RandomSource {
  public:
    explicit QueuedRandom(unsigned seed) : state_(seed ? seed : 1) {}
    std::deque<int> queue;
    int NextInt(int min, int maxExclusive) override {
        if (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            return v < min ? min : v >= maxExclusive ? maxExclusive - 1 : v;
        }
        return min + static_cast<int>(Next() % static_cast<unsigned>(maxExclusive - min));
    }
    float NextFloat(float min, float max) override {
        return min + (max - min) * static_cast<float>(Next() % 10000) / 10000.0f;
    }

  private:
    unsigned Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    unsigned state_;
};

// The shared decision's stand-in: heads for the key tile once the sought picture is known, else
// for a tree it has not landed on, else a random lit tile; a doubles-only roll jumps.
class ScriptedBots : public OfflineBotMoves {
  public:
    int decisions = 0;
    std::optional<MoveRecord> next;  // handed once instead of the policy's choice
    void Decide(const OfflineBotTurn& t, OfflineMoveSink& sink) override {
        ++decisions;
        if (next) {
            const MoveRecord r = *next;
            next.reset();
            sink.Take(SendMove{r, {}, 0, 0}, false);
            return;
        }
        BoardSearch& s = t.search;
        s.MarkReachable();
        const BoardModel& b = s.board();
        std::vector<int> lit, jumps;
        for (int i = 0; i < b.size(); ++i) {
            if (b[i].dice1 || b[i].dice2) lit.push_back(i);
            if (b[i].doubleDice) jumps.push_back(i);
        }
        if (lit.empty()) {
            if (jumps.empty()) {
                sink.Take(DropKeptMove{}, false);
                return;
            }
            const int to = jumps.front();
            MoveRecord r{b[to].idPosition, 0, std::nullopt, -1, 0};
            sink.Take(SendMove{r, {}, 0, 0}, false);
            return;
        }
        int pick =
            lit[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lit.size())))];
        for (int i : lit) {
            const bool unseen = b[i].tree >= 0 && std::find(t.memories.begin(), t.memories.end(),
                                                            s.board()[i].tree) != t.memories.end();
            if (t.seeCurrentImage && i == t.keyTile) {
                pick = i;
                break;
            }
            if (unseen) pick = i;
        }
        const int die = b[pick].dice1 ? s.dice().diceNumber1 : s.dice().diceNumber2;
        const std::vector<int> ids = s.RouteIds(pick);
        const bool left = s.DiceManagerCheck(b[pick].dice1, b[pick].dice2);
        MoveRecord r{b[pick].idPosition, die, ids, -1, static_cast<int>(ids.size())};
        sink.Take(SendMove{r, {}, 0, 0}, left);
    }
};

inline int IdTile(int id) {
    return id - 1;
}

struct Table {
    testkit::Harness h{0.01};
    std::shared_ptr<QueuedRandom> random;
    ScriptedBots bots;
    GameManagerOffline* loop = nullptr;
    std::array<moveOffilen*, kOfflineSeats> seats{};

    explicit Table(unsigned seed = 1) : random(std::make_shared<QueuedRandom>(seed)) {
        engine::Random::SetSource(random);
        auto board = LoadBoard("offline");
        EXPECT_TRUE(board.has_value());
        loop = engine::GameObject::Create("offline game")->AddComponent<GameManagerOffline>();
        for (auto*& s : seats) s = engine::GameObject::Create("seat")->AddComponent<moveOffilen>();
        loop->Bind(board.value_or(BoardModel{}), seats, &bots);
        h.RunFrames(1);
    }
    ~Table() { engine::Random::SetSource(nullptr); }

    static void SetBot(int seat, bool bot) {
        engine::Prefs::SetInt(std::string(SeatLookOf(seat)->defaultName) + "bot", bot ? 1 : 0);
    }

    // The deal: tree k hides picture k, card k seeks picture k.
    static SavedGame Game(int seats, int turn) {
        SavedGame g;
        for (int k = 0; k < kOfflinePictures; ++k) {
            g.boxList.push_back(k);
            g.imageList.push_back(k);
        }
        g.allPlayers = seats;
        g.turn = turn;
        return g;
    }

    void Start(const SavedGame& g) {
        WriteNewGame(g);
        loop->StartGame();
        RunToTurn(1);
    }
    void Resume(const SavedGame& g) {
        WriteNewGame(g);
        loop->ResumeGame();
    }
    void RunToTurn(int started, double seconds = 10) {
        EXPECT_TRUE(h.RunUntil([&] { return loop->turnsStarted >= started; }, seconds));
    }
    // A person's roll with these dice, run until the tiles are lit.
    void Roll(int d1, int d2) {
        random->queue = {d1, d2};
        loop->DiceRoll();
        h.RunFor(3.05);
    }
    void RunIdle(double seconds = 8) {
        h.RunUntil(
            [&] {
                for (auto* s : seats)
                    if (s->Busy()) return false;
                return !loop->Guessing();
            },
            seconds);
    }
    moveOffilen& Seat(int i) { return *seats[static_cast<std::size_t>(i)]; }
    int TileOf(int seat) { return Seat(seat).currentPosition(); }
};

}  // namespace forest::offlinetest
