// The match hub's dispatcher on its busiest states: another seat's turn (op 3), another seat's
// move (op 1) and a six-seat first full state (op 9), with do-nothing ports, the board's own
// match view and the other seats' stand-ins. Prints microseconds per state beside its target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/scenes/MatchBoardView.h"
#include "board/ClientMove.h"
#include "board/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "match/EndGameHandler.h"
#include "match/MatchOpCode.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"

namespace {

using namespace forest;

// The map is created on first use and shared by the benchmarks and main. Being ordered by name, it
// prints op 1 before op 3 and op 9, whatever order they ran in.
std::map<std::string, std::pair<double, double>>& Results() {
    static std::map<std::string, std::pair<double, double>> results;  // name: (us, target)
    return results;
}

// The other seats' side of the board does nothing here.
class NoPeers final : public TurnPeers {
  public:
    // Every query below gives the empty answer (false or no value) and every action returns at
    // once, so the time measured is the dispatcher's and not that of the other seats.
    bool Seated(int) const override { return false; }
    void ResetSeats() override {}
    void FillSeatMemories() override {}
    void DropSeat(int) override {}
    void ShowSeatPets() override {}
    void DimSeats() override {}
    void DimOwnPawn() override {}
    void UndimSeat(int) override {}
    std::optional<DiceSkin> SeatDiceSkin(int) const override { return std::nullopt; }
    bool SeatGuessArmed(int) const override { return false; }
    void SeatPlayIdle(int) override {}
    void SetSeatDice(int, int, int, int) override {}
    void StartBotTurn(int, const std::string&, const std::vector<int>&) override {}
    void SendSeatHome(int) override {}
    void SeatTrueAnswer(int, int) override {}
    void ShowCardTrue(int, int) override {}
    void ZoomOut() override {}
    void ShakeCamera() override {}
    void ZoomCamera(const BoardPoint&, bool) override {}
    bool EventActive() const override { return false; }
    void ClearEventItems() override {}
    bool PlaceEventItem(int) override { return false; }
    bool ItemOn(int) const override { return false; }
    void CollectItem(int) override {}
};

class OwnTurnView final : public MatchTurnView {
  public:
    // Asks the game manager each time instead of keeping a copy, so the view follows every turn
    // that is dispatched. Without a manager the turn is empty and matches no player.
    std::string Turn() const override {
        const auto* game = GameManager::Instance();
        return game ? game->match().turn : std::string();
    }
    // The same name is given to the hub below and to seat 1 in FullState; all three must agree for
    // the hub to find its own seat.
    std::string LocalUserName() const override { return "me"; }
};

// The hub over the board's own match view, the other seats' pools holding stand-ins.
struct Scene {
    // Member order matters. The harness is built before any engine object and destroyed last, and
    // `turn` and `peers` come before the view that is built from them.
    testkit::Harness harness;
    NakamaManager* hub = nullptr;
    NoPeers peers;
    OwnTurnView turn;
    MatchBoardView view;

    Scene() {
        auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The view is built from the game's state, so the manager has to exist first.
        view = BuildMatchBoardView(game->state(), turn, peers);
        hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        // Clears every port and then sets only the user name, so whatever else the hub would call
        // through them has no effect here.
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        hub->moveController = view.controller;
        hub->myAvatar = engine::GameObject::Create("myAvatar");
        // Seat n sits at index n - 1 in `player`, `playerTik` and `avatars`, so the three lists
        // must grow together.
        for (int n = 1; n <= 6; ++n) {
            std::string name = "p";
            name += std::to_string(n);
            auto* pawn = engine::GameObject::Create(name);
            auto* client = pawn->AddComponent<ClientMove>();
            client->profile = engine::GameObject::Create("panel")->AddComponent<Profile>();
            pawn->AddComponent<PlayerFace>();
            auto* ticks = engine::GameObject::Create("ticks")->AddComponent<objectTrue>();
            // Each seat gets three tick objects and a sum text, so updates to its score have
            // something to write to.
            for (int t = 0; t < 3; ++t)
                ticks->imageTrueAnswer.push_back(engine::GameObject::Create("t"));
            ticks->sum = engine::GameObject::Create("sum")->AddComponent<engine::Text>();
            hub->player.push_back(pawn);
            hub->playerTik.push_back(ticks);
            hub->avatars.push_back(engine::GameObject::Create("a"));
        }
        hub->keyOnline = view.key;
        hub->cardOnline = view.deck;
        hub->rankInGame = view.rank;
        // A board that did not load counts as zero tiles instead of being dereferenced.
        hub->onlineTileCount = view.screen.board ? view.screen.board->model().size() : 0;
        // Runs once everything is wired, so the first frame already finds the hub complete.
        harness.RunFrames(1);
    }

    // Calls the hub's handler directly, with no socket or queue in between. The message is built
    // anew on each call, so copying the body is part of the time per state.
    void Dispatch(std::int64_t op, const std::string& body) {
        backend::MatchState state;
        state.opCode = op;
        state.state = body;
        hub->GetEvenetExecutedOnTheMainThread(state);
    }
};

const char* kSixSeats = R"(["me","bob","cat","dan","eve","fay"])";

// Writes one block per seat and then the fields of the table. Seat 2, for example, gets User2
// "bob", TurnPass2 2, TrueAnswer2 1 and PlayerPosition2 12.
std::string FullState() {
    std::string body = "{";
    const char* names[] = {"me", "bob", "cat", "dan", "eve", "fay"};
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        // The skin is JSON text inside a JSON string, so its quotes carry backslashes that must
        // survive into the body. Every block ends in a comma, which the Table field relies on.
        body += "\"User" + n + "\":\"" + names[k - 1] + "\",\"TurnPass" + n + "\":2,\"TrueAnswer" +
                n + "\":1,\"PlayerPosition" + n + "\":" + std::to_string(10 + k) + ",\"Skin" + n +
                R"(":"{\"name\":\")" + names[k - 1] +
                R"(\",\"skin\":{\"Dice\":\"DiceGold\",\"Pet\":\"Cat\"}}",)";
    }
    body += R"("Table":"city6","Image":[4,9,1,12,0,7,3,11,6,2,10,5,8],)";
    body += R"("Box":[1,2,3,4,5,6,7,8,9,10,11,12,0,1,2,3,4,5,6,7,8,9,10,11,12,0,1,2,3,4],)";
    body += std::string(R"("Pos":)") + kSixSeats + R"(,"Items":[3,18,27,33,41,50],)";
    // The turn is bob's, so the state leaves the local player waiting while another seat plays.
    body += R"("Turn":"bob","TurnTime":12,"Dice1":3,"Dice2":4,"BotUserHandle":"me",)";
    body += R"("MemoriesBot":[1,2,3],"MemoriesMe":[4,5],"allTurnNumber":20})";
    return body;
}

// Puts the target in the library's table next to the measured time; nothing is compared here.
void Report(benchmark::State& state, double targetUs) {
    state.counters["target_us"] = targetUs;
}

// Turns a total into microseconds per state: 0.02 s over 1000 iterations is 20. The library may
// run a benchmark several times to settle on a count, and each run replaces the figure before it,
// so the last one is printed.
void RecordResult(const std::string& name, double seconds, std::int64_t iterations,
                  double targetUs) {
    // No iterations means no figure, which also avoids a division by zero.
    if (iterations > 0)
        Results()[name] = {seconds * 1e6 / static_cast<double>(iterations), targetUs};
}

void TurnOfAnotherSeat(benchmark::State& state) {
    Scene scene;
    // A full state goes in first, untimed, so the turns that follow reach a match already under
    // way with six seats.
    scene.Dispatch(MatchOpCode::BackToGame, FullState());
    const std::string body =
        R"({"Turn":"me","Dice1":2,"Dice2":5,"Sender":"bob","TurnPass":2,"allTurnNumber":20})";
    // The clock starts after the scene is built and the first state applied, leaving only the loop
    // in the figure.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Dispatch(MatchOpCode::Turn, body);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    RecordResult("op 3 (a turn)", spent.count(), state.iterations(), 20);
    Report(state, 20);
}

void MoveOfAnotherSeat(benchmark::State& state) {
    Scene scene;
    scene.Dispatch(MatchOpCode::BackToGame, FullState());
    // The move fits the full state before it: bob stands on 12, and dice 2 and 3 make five steps
    // over 13 to 17, so IdPos has five entries and ends at Position.
    const std::string body =
        R"({"Position":17,"Dice":5,"TurnTime":12,"Turn":"bob","Kick":false,"Sender":"bob",)"
        R"("Dice1":2,"Dice2":3,"IdPos":[13,14,15,16,17],"Steps":5,"allTurnNumber":20})";
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Dispatch(MatchOpCode::Move, body);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    RecordResult("op 1 (a move)", spent.count(), state.iterations(), 20);
    Report(state, 20);
}

void FirstFullStateSixSeats(benchmark::State& state) {
    Scene scene;
    const std::string body = FullState();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Reset before every dispatch so that each one is handled as the first full state. Left as
        // the previous dispatch set it, the flag could send later ones down the path for a match
        // already joined.
        scene.hub->imInGame = false;
        scene.Dispatch(MatchOpCode::BackToGame, body);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    RecordResult("op 9 (first, six seats)", spent.count(), state.iterations(), 200);
    Report(state, 200);
}

BENCHMARK(TurnOfAnotherSeat);
BENCHMARK(MoveOfAnotherSeat);
BENCHMARK(FirstFullStateSixSeats);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after all benchmarks have stored their figures. One left out by a filter has no entry
    // and prints no line, and a result over its target is marked without changing the exit code.
    for (const auto& [name, figure] : Results()) {
        std::printf("%s: %.2f us per state; target <= %.0f us (%s)\n", name.c_str(), figure.first,
                    figure.second, figure.first <= figure.second ? "within" : "OVER");
    }
    return 0;
}
