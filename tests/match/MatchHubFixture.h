/*
 * Connects a live hub to a real GameManager and swaps its outside edges for recorders, so a test
 * can drive the hub and then compare one list of text lines. SetUp builds the objects, hands the
 * hub its ports, socket, core callbacks and scene references, then runs one frame. A test usually
 * calls StartMatch, which feeds a start message through Dispatch and empties the log, and then
 * dispatches further messages or calls the hub itself. Effects come back in three ways: the order
 * of lines in Log(), the texts kept by ScriptedSocket, and the state of the board and seat
 * objects. The log is shared by the whole process, so it must be cleared before a test relies on
 * its contents.
 */
#pragma once
// A match hub in a small scene: the online match view (own turn controller, key, deck, score
// board, panels) over the board's GameManager, five pooled seats (pawn, panel, tick row,
// avatar), result panels, recording ports and core calls, and a socket that records sends and
// answers joins and leaves as told. Every board call the hub makes, match-field write, port call
// and core call lands in one ordered log (Log()); the board's objects are the real ones, so tests
// read their state too. The seats' pawn controllers are left unbound: the hub's calls on them are
// what these tests read.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes/MatchBoardView.h"
#include "board/ClientMove.h"
#include "board/GameManager.h"
#include "board/TurnRig.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "match/EndGameHandler.h"
#include "match/MatchCallText.h"
#include "match/MatchFieldsPatch.h"
#include "match/MatchOpCode.h"
#include "match/MatchOutbox.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"

namespace forest::matchtest {

// The list is a local static of an inline function, so every source file that includes this header
// appends to the same one. It outlives a single test, which is why SetUp clears it.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline void Note(std::string line) {
    Log().push_back(std::move(line));
}

// An unset or destroyed object is logged as "null" instead of being dereferenced, so a call the
// hub makes with no pawn still leaves a readable line.
inline std::string NameOf(const engine::Ref<engine::GameObject>& object) {
    auto* live = object.TryGet();
    return live ? live->name() : "null";
}

// Stands in for the hub's outward calls. Commands leave a line in the log, while the three yes/no
// queries answer from the public flags and log nothing, so how often the hub asks does not disturb
// an expected order.
class RecordingPorts : public MatchPorts {
  public:
    // Set these before the call under test; the hub sees the value current at the moment it asks.
    // With the defaults no event is running and a room exists.
    bool itemEvent = false;
    bool winLadder = false;
    bool room = true;

    void GoToStart(const engine::Ref<engine::GameObject>& pawn) override {
        Note("AiManager(" + NameOf(pawn) + ").GoToStart()");
    }
    void CheckForCurrentSee(const engine::Ref<engine::GameObject>& pawn) override {
        Note("AiManager(" + NameOf(pawn) + ").CheckForCurrentSee()");
    }
    void SetPlayerBackToGame(const engine::Ref<engine::GameObject>& pawn, int tile) override {
        Note("AiManager(" + NameOf(pawn) + ").SetPlayerBackToGame(" + std::to_string(tile) + ")");
    }
    void DecSkin() override { Note("DecSkin()"); }
    void AddWin(const std::string& counter) override { Note("AddWin(" + counter + ")"); }
    void Rate() override { Note("Rate()"); }
    bool ItemEventActive() const override { return itemEvent; }
    bool WinLadderEventActive() const override { return winLadder; }
    void PlaceEventItems(const std::vector<int>& tiles) override {
        Note("PlaceEventItems(" + calltext::Ints(tiles) + ")");
    }
    void AcceptInvitationsAgain(const std::string& party) override {
        Note("AcceptInvitationsAgain(" + party + ")");
    }
    void SetRosterInGame() override { Note("SetRosterInGame()"); }
    // The message content is left out of the line on purpose of comparison: a test can tell which
    // pawn received a chat item, not what it said. The text, sticker and history calls below do
    // the same.
    void ReceivedEmoji(const engine::Ref<engine::GameObject>& pawn, const std::string&) override {
        Note("ReceivedEmoji(" + NameOf(pawn) + ")");
    }
    void ReceivedText(const engine::Ref<engine::GameObject>& pawn, const std::string&) override {
        Note("ReceivedText(" + NameOf(pawn) + ")");
    }
    void ReceivedTextInput(const engine::Ref<engine::GameObject>& pawn,
                           const std::string&) override {
        Note("ReceivedTextInput(" + NameOf(pawn) + ")");
    }
    void ReceivedSticker(const engine::Ref<engine::GameObject>& pawn, const std::string&) override {
        Note("ReceivedSticker(" + NameOf(pawn) + ")");
    }
    void HistoryMessageReceivedText(const std::string&) override {
        Note("HistoryMessageReceivedText");
    }
    void HistoryMessageReceivedTextInput(const std::string&) override {
        Note("HistoryMessageReceivedTextInput");
    }
    void HistoryMessageReceivedSticker(const std::string&) override {
        Note("HistoryMessageReceivedSticker");
    }
    void HistoryMessageReceivedTextMy(const std::string&) override {
        Note("HistoryMessageReceivedTextMy");
    }
    void HistoryMessageReceivedTextInputMy(const std::string&) override {
        Note("HistoryMessageReceivedTextInputMy");
    }
    void HistoryMessageReceivedStickerMy(const std::string&) override {
        Note("HistoryMessageReceivedStickerMy");
    }
    void Progression(const std::string& status, const std::string& name, int score) override {
        Note("Progression(" + status + "," + name + "," + std::to_string(score) + ")");
    }
    void DesignEvent(const std::string& id) override { Note("DesignEvent(" + id + ")"); }
    // An empty table drops its comma too: id "a" alone gives "Attribution(a)", and with table
    // "city1" it gives "Attribution(a,city1)".
    void Attribution(const std::string& id, const std::string& table) override {
        Note("Attribution(" + id + (table.empty() ? "" : "," + table) + ")");
    }
    void HideLoading() override { Note("HideLoading()"); }
    bool HasCurrentRoom() const override { return room; }
    void RoomMatchFound() override { Note("RoomMatchFound()"); }
    void ResetRoomSlots() override { Note("ResetRoomSlots()"); }
    void DeActiveBack() override { Note("DeActiveBack()"); }
    void AddPlayerPlayer(const std::string& name) override {
        Note("AddPlayerPlayer(" + name + ")");
    }
    void SetStatus() override { Note("SetStatus()"); }
    void removeAll() override { Note("removeAll()"); }
    void SetStartGame() override { Note("SetStartGame()"); }
};

// Sends complete at once, are logged as "send(<op>)" and keep their text; joins and leaves answer
// from the queued outcomes (an empty text: success; otherwise that error message).
class ScriptedSocket : public MatchStateSocket {
  public:
    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override {
        // The line and both copies are stored before the failure check, so a send that fails still
        // shows up in the log, in sentTo and in bodies.
        Note("send(" + std::to_string(opCode) + ")");
        sentTo.push_back(std::move(matchId));
        bodies.push_back(std::move(body));
        // This is not a coroutine, so the exception leaves the call itself and does not arrive as
        // a faulted task. The join and leave failures below are raised in the same way.
        if (failSends) throw std::runtime_error("socket is closed");
        return engine::CompletedTask();
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override { return received; }
    engine::Task<backend::Match> JoinMatchAsync(std::string matchId) override {
        Note("join(" + matchId + ")");
        // One outcome is used up per call. With joins holding "timeout" and then "", the first
        // join throws "timeout", the second succeeds, and so does any later one, because an empty
        // queue also reads as success.
        const std::string outcome = Next(joins);
        if (!outcome.empty()) throw std::runtime_error(outcome);
        backend::Match m;
        // The answer carries the requested id back, so a test can tell which match was joined from
        // the hub's own match.
        m.matchId = matchId;
        return engine::FromResult(std::move(m));
    }
    engine::Task<void> LeaveMatchAsync(std::string matchId) override {
        Note("leave(" + matchId + ")");
        const std::string outcome = Next(leaves);
        if (!outcome.empty()) throw std::runtime_error(outcome);
        return engine::CompletedTask();
    }

    std::deque<std::string> joins, leaves;
    // Filled in step with bodies: entry i is the match id that text i was sent to.
    std::vector<std::string> sentTo;
    std::vector<std::string> bodies;  // the sent texts, in order
    bool failSends = false;
    engine::Event<const backend::MatchState&> received;

  private:
    // Returns an empty text for an empty queue, since calling front() on an empty deque is
    // undefined.
    static std::string Next(std::deque<std::string>& q) {
        if (q.empty()) return {};
        std::string s = q.front();
        q.pop_front();
        return s;
    }
};

// Collects engine log output for as long as the object lives. The sink refers to out_ without
// owning it; the destructor body runs before out_ is destroyed, so the sink is replaced while the
// stream still exists.
class LogCapture {
  public:
    LogCapture() { engine::SetLogSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)); }
    ~LogCapture() { engine::SetLogSink(nullptr); }
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

// The turn owner of the shared match fields; the local user is "me".
class FieldsTurnView final : public MatchTurnView {
  public:
    // The manager is looked up on every call, so the view follows each new set of match fields.
    // Without a manager the turn belongs to nobody and the name is empty.
    std::string Turn() const override {
        const auto* game = GameManager::Instance();
        return game ? game->match().turn : std::string();
    }
    std::string LocalUserName() const override { return "me"; }
};

// Plain pointers to one opponent's objects, the same ones the hub's lists hold. They let a test
// reach the pieces without going through the hub.
struct Seat {
    engine::GameObject* pawn;
    engine::GameObject* panel;
    objectTrue* ticks;
    engine::GameObject* avatar;
};

class MatchHubTest : public ::testing::Test {
  protected:
    static constexpr int kTicks = 3;

    // Picture loads the seats started finish on the main thread; a routine left waiting on one
    // would outlive the test.
    void TearDown() override { engine::MainThread::Drain(); }

    void SetUp() override {
        // Lines left by an earlier test in the same process would otherwise appear before this
        // test's own.
        Log().clear();
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        engine::GameObject* root = engine::GameObject::Create("hub");
        hub = root->AddComponent<NakamaManager>();
        // These two callbacks are installed before the rest of the wiring, so the board writes and
        // calls reported through them share the log with port, socket and core lines in true
        // order.
        hub->matchFieldsApplied = [](const std::string& fields) {
            Note("GameManager.Apply(" + fields + ")");
        };
        hub->boardCalled = [](const std::string& call) { Note(call); };
        ports = std::make_shared<RecordingPorts>();
        hub->SetPorts(ports);
        socket = std::make_shared<ScriptedSocket>();
        hub->SetSocket(socket);
        hub->match = backend::Match{};
        // Dispatch and StartMatch use the same id, so messages made by this fixture belong to the
        // match the hub holds.
        hub->match->matchId = "m.1";
        hub->core = {};
        // Must agree with FieldsTurnView::LocalUserName and with the controller's object name
        // below; the three together make "me" the local player.
        hub->core.ownUserName = [] { return std::string("me"); };
        hub->core.SubCurancy = [](int amount, std::string type, std::string id) {
            Note("SubCurancy(" + std::to_string(amount) + "," + type + "," + id + ")");
        };
        hub->core.BackToGame = [] { Note("BackToGame()"); };
        hub->core.GetMissionAfterReward = [] { Note("GetMissionAfterReward()"); };
        hub->core.GetEventAfterGame = [] { Note("GetEventAfterGame()"); };
        hub->core.GetEventAfterGameVer2 = [] { Note("GetEventAfterGameVer2()"); };
        hub->core.GetUserAccount = [](std::vector<std::string> names) {
            std::string list;
            // Joins the names with commas and no trailing one: "ali" and "sara" become "ali,sara",
            // and an empty list gives "GetUserAccount()".
            for (const auto& n : names) list += (list.empty() ? "" : ",") + n;
            Note("GetUserAccount(" + list + ")");
        };
        hub->core.ConnectAsync = [] { Note("ConnectAsync()"); };
        hub->core.LoadScene = [](std::string scene) { Note("LoadScene(" + scene + ")"); };

        // Filled before the view is built from it. Six seats are the local player plus the five
        // pooled ones created below.
        peers.seated.assign(6, true);
        view = BuildMatchBoardView(game->state(), turnView, peers);
        // A fatal assertion returns from SetUp here, so the lines below do not dereference a
        // missing controller.
        ASSERT_NE(view.controller, nullptr);
        controller = view.controller;
        // NameOf prints object names, so these become the words that tests look for in the log.
        controller->gameObject()->SetName("me");
        view.panels[0]->gameObject()->SetName("myPanel");
        view.key->gameObject()->SetName("key");
        view.deck->gameObject()->SetName("deck");
        view.rank->gameObject()->SetName("rank");
        hub->moveController = controller;
        game->state().SetOutbox(&outbox);  // the board's sends go through the live hub
        hub->myAvatar = view.panels[0]->gameObject();

        // Counting starts at 1 for the names but the vectors start at 0: seats[0] holds "p1",
        // "panel1" and "a1", and its ticks run from "tick1.0" to "tick1.2".
        for (int n = 1; n <= 5; ++n) {
            const std::string k = std::to_string(n);
            Seat s{};
            s.pawn = engine::GameObject::Create("p" + k);
            s.panel = engine::GameObject::Create("panel" + k);
            auto* client = s.pawn->AddComponent<ClientMove>();
            client->profile = s.panel->AddComponent<Profile>();
            s.pawn->AddComponent<PlayerFace>();
            // Pawns, ticks and avatars start switched off, so finding one active later means
            // something switched it on after this point.
            s.pawn->SetActive(false);
            auto* tickRow = engine::GameObject::Create("ticks" + k);
            s.ticks = tickRow->AddComponent<objectTrue>();
            for (int t = 0; t < kTicks; ++t) {
                auto* tick = engine::GameObject::Create("tick" + k + "." + std::to_string(t));
                tick->SetActive(false);
                s.ticks->imageTrueAnswer.push_back(tick);
            }
            s.ticks->sum = engine::GameObject::Create("sum" + k)->AddComponent<engine::Text>();
            s.avatar = engine::GameObject::Create("a" + k);
            s.avatar->SetActive(false);
            // The three hub lists and seats grow together, which keeps one index pointing at the
            // same opponent in all four.
            hub->player.push_back(s.pawn);
            hub->playerTik.push_back(s.ticks);
            hub->avatars.push_back(s.avatar);
            seats.push_back(s);
        }

        hub->keyOnline = view.key;
        hint = view.key->opponentHint.Get();
        hub->cardOnline = view.deck;
        hub->rankInGame = view.rank;
        // Taken from the board model itself, so the hub's tile count cannot drift from the board
        // it plays on.
        hub->onlineTileCount = view.screen.board->model().size();

        hub->wining1 = Panel("wining1");
        hub->wining2 = Panel("wining2");
        hub->wining3 = Panel("wining3");
        hub->winingEvent = Panel("winingEvent");
        hub->loser = Panel("loser");
        hub->exit = Hidden("exit");
        hub->game = Hidden("game");
        hub->menu = Hidden("menu");
        hub->matchMakeMenu = Hidden("matchMakeMenu");
        hub->canceling = Hidden("canceling");
        hub->returnToGame = Hidden("returnToGame");
        hub->wifiStatus = Hidden("wifiStatus");
        hub->error = Hidden("error");
        hub->serverOff = Hidden("serverOff");
        hub->serverBackUp = Hidden("serverBackUp");
        // Not created through Hidden, so unlike the objects above it is not switched off here.
        hub->Magnify = engine::GameObject::Create("Magnify");
        hub->timerMatchMake =
            engine::GameObject::Create("timerMatchMake")->AddComponent<engine::Text>();
        hub->backButton = engine::GameObject::Create("back")->AddComponent<engine::Selectable>();
        // Runs last, so whatever the components do in their first frame finds the references above
        // already filled in.
        harness.RunFrames(1);
    }

    // The board's shared match fields, as the hub wrote them.
    const MatchState& Fields() const { return game->match(); }
    // Writes fields the way the hub does, without logging.
    void SetFields(const MatchFieldsPatch& patch) {
        // The patch goes onto a copy, and the finished copy is then applied as a whole. Going
        // straight to the manager bypasses the hub, and with it the callback that writes the log
        // line.
        auto next = std::make_shared<MatchState>(game->match());
        patch.ApplyTo(*next);
        game->Apply(SetMatchFields{std::move(next)});
    }
    // Applies a default-built MatchState, so nothing from an earlier SetFields or StartMatch
    // carries over.
    void ResetFields() { game->Apply(SetMatchFields{std::make_shared<const MatchState>()}); }

    // Builds a result panel with the parts it refers to, named after it, such as "wining1.double".
    // The panel is switched off last, so Shown is false until something opens it.
    EndGameHandler* Panel(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        auto* panel = object->AddComponent<EndGameHandler>();
        panel->doubleButton = engine::GameObject::Create(name + ".double");
        panel->singleButton = engine::GameObject::Create(name + ".single");
        panel->reward = engine::GameObject::Create(name + ".reward")->AddComponent<engine::Text>();
        object->SetActive(false);
        return panel;
    }
    static engine::GameObject* Hidden(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        object->SetActive(false);
        return object;
    }

    // Hands the message to the hub's handler directly and returns when it has run. The socket's
    // received event is not raised, so this path does not depend on the hub having subscribed.
    void Dispatch(std::int64_t op, const std::string& body) {
        backend::MatchState state;
        state.matchId = "m.1";
        state.opCode = op;
        state.state = body;
        hub->GetEvenetExecutedOnTheMainThread(state);
    }

    // A running match on "city1" with the given seats (own name "me"), turn counter `turn`, and
    // an empty log.
    void StartMatch(const std::vector<std::string>& names, int turn = 5,
                    const std::string& table = "city1") {
        std::string pos;
        // Builds the inside of a JSON list: me and ali become "me","ali" with their quotes. Names
        // are not escaped, so they must hold no quote or backslash, and names must not be empty
        // because names[0] takes the first turn.
        for (const auto& n : names) pos += (pos.empty() ? "\"" : ",\"") + n + "\"";
        // The matched id and the current match are set to the same value before the start message
        // goes in, whatever an earlier step of the test left there.
        hub->matchmakerMatched = "m.1";
        hub->match = backend::Match{};
        hub->match->matchId = "m.1";
        hub->_table = table;
        Dispatch(MatchOpCode::Start, R"({"Table":")" + table + R"(","Coin":0,"Pos":[)" + pos +
                                         R"(],"Turn":")" + names[0] + R"(","allTurnNumber":)" +
                                         std::to_string(turn) + "}");
        // A fatal failure here leaves this helper only; the calling test goes on unless it checks
        // for it, and the log then still holds the lines of the failed start.
        ASSERT_TRUE(hub->imInGame);
        Log().clear();
    }

    // Reads the object's own switch, and treats a missing object as not active.
    static bool Active(const engine::Ref<engine::GameObject>& object) {
        return object.TryGet() && object->activeSelf();
    }
    static bool Shown(const engine::Ref<EndGameHandler>& panel) {
        return panel.TryGet() && panel->gameObject()->activeSelf();
    }

    // Declared first, so it is built before the members below and destroyed after them.
    testkit::Harness harness;
    NakamaManager* hub = nullptr;
    GameManager* game = nullptr;
    std::shared_ptr<RecordingPorts> ports;
    std::shared_ptr<ScriptedSocket> socket;
    FieldsTurnView turnView;
    MatchOutbox outbox;
    testing::RecordingTurnPeers peers;
    MatchBoardView view;
    move* controller = nullptr;
    std::vector<Seat> seats;
    engine::GameObject* hint = nullptr;
};

}  // namespace forest::matchtest
