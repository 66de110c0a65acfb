// The other seats on the online board, headless. A bot's full decision on the bot handler: 13
// unseen trees and both dice, so one path search per tree, from tiles all over the board; the
// figure is the mean CPU time of a decision (the first, before the board's route memo is warm,
// beside it). Target: under 1 ms a decision. Beside it, a frame with five remote pawns walking
// their echoed six-tile routes at once; the figure is the mean CPU time of a frame.
#include <chrono>
#include <cstdio>
#include <vector>

#include "board/BoardFile.h"
#include "board/TurnRig.h"
#include "engine/Random.h"
#include "offline/AiManager.h"
#include "offline/AiRig.h"

namespace {

constexpr double kDecisionTargetUs = 1000;
constexpr int kDecisions = 2000;

using forest::Ai::testing::NoLinks;

struct Seats {
    forest::testing::TurnRig rig{forest::LoadBoardFile(forest::BoardFilePath("online"))};
    NoLinks links;
    std::vector<forest::Ai::AiManager*> brains;
    std::vector<forest::ClientMove*> pawns;

    Seats() {
        forest::MatchState m = rig.Match();
        m.Pos = {"me", "bot1", "bot2", "bot3", "bot4", "bot5"};
        m.box = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        m.turn = "bot1";
        rig.SetMatch(m);
        for (int i = 1; i < 6; ++i) {
            engine::GameObject* o = engine::GameObject::Create("Seat");
            auto* pawn = o->AddComponent<forest::ClientMove>();
            auto* brain = o->AddComponent<forest::Ai::AiManager>();
            pawn->pet = engine::Ref<engine::GameObject>(engine::GameObject::Create("Pet"));
            brain->client = engine::Ref<forest::ClientMove>(pawn);
            pawn->Bind(rig.board, &rig.match, &rig.services, &links, brain);
            brain->Bind(rig.board, &rig.match, &rig.controller->dice);
            brains.push_back(brain);
            pawns.push_back(pawn);
        }
    }
};

// Plain standable tiles: neither home nor key (a key tile only asks for the guess).
std::vector<int> Standable(const forest::BoardModel& b) {
    std::vector<int> out;
    for (int i = 0; i < b.size(); ++i) {
        if (!b[i].homeLocation && !b[i].keyLocation) out.push_back(i);
    }
    return out;
}

bool Decisions(double& firstUs, double& meanUs) {
    Seats s;
    forest::Ai::AiManager& bot = *s.brains[0];
    const std::vector<int> from = Standable(s.rig.board->model());
    engine::Random::Seed(7);
    double total = 0;
    size_t sends = 0;
    for (int i = 0; i < kDecisions; ++i) {
        bot.seat.memories.clear();
        bot.SetMemories();
        bot.seat.currentPosition = from[static_cast<size_t>(i) % from.size()];
        s.rig.controller->dice = {1 + i % 6, 1 + (i / 6 + 1 + i % 6) % 6, true, true};
        if (s.rig.controller->dice.diceNumber1 == s.rig.controller->dice.diceNumber2) {
            s.rig.controller->dice.diceNumber2 = s.rig.controller->dice.diceNumber2 % 6 + 1;
        }
        s.rig.outbox.sends.clear();
        const auto start = std::chrono::steady_clock::now();
        bot.ActivePathFirst(std::nullopt);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        if (i == 0) firstUs = us;
        total += us;
        sends += s.rig.outbox.sends.size();
    }
    meanUs = total / kDecisions;
    return sends == kDecisions;  // one record per decision
}

double WalkFrameUs() {
    Seats s;
    const forest::BoardModel& b = s.rig.board->model();
    // Five six-tile routes, each the die-6 reach of a different start, walked at once.
    int started = 0;
    std::vector<int> targets;
    for (size_t i = 0; i < s.pawns.size(); ++i) {
        const int start = Standable(b)[i * 9 % Standable(b).size()];
        forest::TurnDice dice{6, 0, true, false};
        forest::BoardSearch search(s.rig.board->state(), dice);
        search.currentPosition = start;
        search.MarkReachable();
        if (search.pathActivated1.size() <= 6 || search.pathActivated1[6].path.empty()) continue;
        const int target = search.pathActivated1[6].path.front();
        forest::MoveEcho e;
        e.Position = b[target].idPosition;
        e.Sender = e.Turn = "bot" + std::to_string(i + 1);
        e.IdPos = search.RouteIds(target);
        search.ResetObj();
        s.brains[i]->seat.currentPosition = start;
        s.pawns[i]->ClientMoveFun(e);
        targets.push_back(target);
        ++started;
    }
    if (started != 5) return -1;
    constexpr int kFrames = 120;  // two seconds: every walk is mid-route
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        s.rig.harness.RunFrame();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    // The walks really ran: every pawn stands on its target.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (s.brains[i]->seat.currentPosition != targets[i]) return -1;
    }
    return total / kFrames;
}

}  // namespace

int main() {
    double first = 0, mean = 0;
    if (!Decisions(first, mean)) {
        std::printf("bot decision: a decision sent no record\n");
        return 1;
    }
    std::printf(
        "bot decision (13 unseen trees, both dice, online board): %.1f us mean over %d, "
        "first %.1f us; target under %.0f us\n",
        mean, kDecisions, first, kDecisionTargetUs);
    const double frame = WalkFrameUs();
    if (frame < 0) {
        std::printf("remote walks frame: the walks did not start\n");
        return 1;
    }
    std::printf("frame with five remote walks: %.1f us per frame\n", frame);
    return 0;
}
