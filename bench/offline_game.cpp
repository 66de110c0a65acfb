// The offline game headless. A frame of the six-seat table while one pawn walks a long route and
// another walks home (CPU time per frame, target under 1 ms); and whole six-bot games on the
// virtual clock, from the first turn to the banner (wall time per game, target under 2 s).
#include <chrono>
#include <cstdio>
#include <vector>

#include "offline/OfflineTable.h"

namespace {

using forest::offlinetest::IdTile;
using forest::offlinetest::Table;

constexpr double kFrameTargetMs = 1.0;
constexpr double kGameTargetS = 2.0;
constexpr int kGames = 5;

int gFrames = 0;

double FrameMs() {
    Table t(11);
    forest::SavedGame g = Table::Game(6, 0);
    g.pos = {1, 20, 8, 26, 30, 40};
    t.Resume(g);
    t.RunToTurn(1);
    t.Roll(6, 5);
    const auto& b = t.loop->board().Board();
    int target = forest::kNoTile;
    for (int i = 0; i < b.size(); ++i)
        if (b[i].pathActivate && b[i].dice1) target = i;
    if (target == forest::kNoTile) return -1;
    t.Seat(0).Move(target);
    t.Seat(1).GoToStart();
    double total = 0;
    int frames = 0;
    while ((t.Seat(0).Busy() || t.Seat(1).Busy()) && frames < 2000) {
        const auto start = std::chrono::steady_clock::now();
        t.h.RunFrames(1);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        ++frames;
    }
    (void)IdTile;
    gFrames = frames;
    return frames ? total / frames : -1;
}

double GameSeconds(unsigned seed) {
    Table t(seed);
    t.h.SetFrameSeconds(0.05);
    for (int i = 0; i < forest::kOfflineSeats; ++i) Table::SetBot(i, true);
    forest::WriteNewGame(forest::DealNewGame(forest::kOfflineSeats));
    const auto start = std::chrono::steady_clock::now();
    t.loop->StartGame();
    while (!t.loop->winner && t.loop->turnsStarted < 5000) t.h.RunFrames(1);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return t.loop->winner ? s : -1;
}

}  // namespace

int main() {
    const double frame = FrameMs();
    std::printf(
        "offline six-seat frame (one walking, one going home): %.4f ms over %d frames (target "
        "%.1f ms)\n",
        frame, gFrames, kFrameTargetMs);
    double worst = 0, sum = 0;
    for (int i = 0; i < kGames; ++i) {
        const double s = GameSeconds(static_cast<unsigned>(100 + i));
        if (s < 0) {
            std::printf("six-bot game %d reached no banner\n", i);
            return 1;
        }
        sum += s;
        worst = s > worst ? s : worst;
    }
    std::printf("six-bot offline game: mean %.3f s, worst %.3f s (target %.1f s)\n", sum / kGames,
                worst, kGameTargetS);
    return frame >= 0 && frame < kFrameTargetMs && worst < kGameTargetS ? 0 : 1;
}
