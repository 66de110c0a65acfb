// One own turn on the online board, headless: the local pawn walks the echoed route and peeks at
// the tree it lands on, the deck deals, a guess reveal runs and five more pawns glide beside them
// (six seats). Each frame is timed; the figure is the mean CPU time of a frame over the turn.
// Target: under 1 ms per frame. Beside it, the in-match board view drawn off-screen through SDL
// during the same kind of turn (the frame and its drawing); target: under 8 ms per frame.
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/scenes/MatchBoardView.h"
#include "board/BoardFile.h"
#include "board/TurnRig.h"
#include "engine/Application.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace {

constexpr double kTargetMs = 1.0;
constexpr double kSdlTargetMs = 8.0;
constexpr int kRounds = 5;

double RoundMsPerFrame() {
    forest::testing::TurnRig rig(forest::LoadBoardFile(forest::BoardFilePath("online")));
    forest::CardManager* deck =
        engine::GameObject::Create("Deck")->AddComponent<forest::CardManager>();
    deck->Bind(&rig.match);
    for (int i = 0; i < 13; ++i) {
        deck->cards.emplace_back(
            engine::GameObject::Create("Card", deck->transform())->AddComponent<forest::Card>());
    }
    std::vector<engine::Transform*> others;
    for (int seat = 1; seat < 6; ++seat) {
        others.push_back(engine::GameObject::Create("Pawn")->transform());
    }

    rig.RollMine(3, 5);
    const auto& model = rig.board->model();
    int target = forest::kNoTile;
    for (int i = 0; i < model.size() && target == forest::kNoTile; ++i) {
        if (model[i].pathActivate && model[i].dice2) target = i;
    }
    if (target == forest::kNoTile) return -1;
    const std::vector<int> route = rig.controller->search().RouteIds(target);
    rig.board->Tile(target)->OnMouseDown();
    forest::MoveEcho echo;
    echo.Position = target + 1;
    echo.Sender = echo.Turn = "me";
    echo.IdPos = route;
    echo.Dice1 = 3;
    rig.controller->InstanceServerMove(echo);
    deck->StartCardGenerate();
    rig.reveal->Show3dTreeTrue(rig.trees[0]);

    constexpr int kFrames = 360;  // six seconds of the turn
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        if (f % 12 == 0) {
            for (size_t i = 0; i < others.size(); ++i) {
                const auto& p = model[(f / 12 + static_cast<int>(i) * 7) % model.size()].position;
                engine::DOMove(others[i], {p.x, p.y + 0.55f, p.z}, 0.2f);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        rig.harness.RunFrame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    // The turn really ran: the pawn stands on the target and the deck has dealt.
    if (rig.Here() != target + 1 || deck->curentImage != 12) return -1;
    return total / kFrames;
}

// The view on the online board mid-turn, each frame run and drawn off-screen at 960 x 540.
double SdlMsPerFrame() {
    testkit::Harness harness;
    engine::Application::SetScreenSize(960, 540);
    engine::Presentation::EnsureInstalled();
    auto renderer = engine::SdlRenderer::CreateOffscreen(960, 540);
    if (!renderer) return -1;
    forest::testing::RecordingOutbox outbox;
    forest::testing::RecordingTurnPeers peers;
    forest::RecordingBoardServices turn;
    turn.localUser = turn.turn = "me";
    forest::BoardState match;
    forest::MatchState m;
    m.Pos = {"me", "a", "b", "c", "d", "e"};
    m.image = {11, 7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
    m.box = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m.turn = "me";
    match.Apply(forest::SetMatchFields{std::make_shared<const forest::MatchState>(m)});
    match.SetOutbox(&outbox);
    forest::MatchBoardView view = forest::BuildMatchBoardView(match, turn, peers);
    if (!view.controller) return -1;
    forest::move& c = *view.controller;
    c.StartGame(true);
    view.deck->StartCardGenerate();
    c.CallBackDice(3, 5);
    c.ChangeYourTurn();
    c.DiceRoll();
    harness.RunFor(3.1);
    const auto& model = view.screen.board->model();
    int target = forest::kNoTile;
    for (int i = 0; i < model.size() && target == forest::kNoTile; ++i) {
        if (model[i].pathActivate && model[i].dice1) target = i;
    }
    if (target == forest::kNoTile) return -1;
    forest::MoveEcho echo;
    echo.Position = target + 1;
    echo.Sender = echo.Turn = "me";
    echo.IdPos = c.search().RouteIds(target);
    echo.Dice2 = 5;
    view.screen.board->Tile(target)->OnMouseDown();
    c.InstanceServerMove(echo);

    constexpr int kFrames = 240;
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        harness.RunFrame();
        engine::Presentation::LayoutPass();
        engine::Presentation::RenderFrame(*renderer);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    return total / kFrames;
}

}  // namespace

int main() {
    double best = -1;
    for (int round = 0; round < kRounds; ++round) {
        const double ms = RoundMsPerFrame();
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    if (best < 0) {
        std::printf("own turn frame: the turn did not run\n");
        return 1;
    }
    std::printf(
        "own turn frame (walk, peek, reveal, deal, six seats): %.3f ms per frame, "
        "target under %.1f ms\n",
        best, kTargetMs);
    const double sdl = SdlMsPerFrame();
    if (sdl < 0) {
        std::printf("own turn SDL frame: no off-screen renderer or no turn\n");
        return 1;
    }
    std::printf(
        "own turn SDL off-screen frame (board view mid-walk): %.3f ms per frame, "
        "target under %.1f ms\n",
        sdl, kSdlTargetMs);
    return 0;
}
