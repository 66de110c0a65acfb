// The client itself against the game master over loopback: the session manager logs in, the
// backend client asks for a "city1" search, the socket joins and the match hub receives the
// match, beside one scripted player on a raw socket. Both clocks are virtual: the master's turns
// run out only when the test advances it, the client's frames run on the engine's clock.
#include "testkit/server/GameMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/scenes/GamePorts.h"
#include "core/GamePorts.h"
#include "core/SessionWorld.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchMessageMove.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessageWining.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MatchOpCode.h"
#include "server/RawClient.h"

namespace servertest {
namespace {

using forest::MatchOpCode;
using testkit::GameBoard;
using testkit::GameMaster;
using testkit::GameMasterMatch;

// Only a bound for a failing run: every wait ends on the state it waits for.
constexpr auto kWait = 20s;

struct Seen {
    std::int64_t op = 0;
    std::string data;
    std::string sender;  // the presence's user name, "" for none
};

// The match hub as the app has it, keeping what reaches the dispatcher's entry point.
class RecordingHub : public forest::NakamaManager {
  public:
    std::vector<Seen> states;
    void GetEvenetExecutedOnTheMainThread(const backend::MatchState& state) override {
        states.push_back(
            {state.opCode, state.state, state.userPresence ? state.userPresence->username : ""});
    }
};

// A player the test drives on a raw socket; it shares no code with the client's backend.
class ScriptedPlayer {
  public:
    ScriptedPlayer(testkit::StandInServer& server, const std::string& name, int gold) : name(name) {
        const auto res = Http(server.Port(), http::verb::post,
                              "/v2/account/authenticate/device?create=true&username=" + name,
                              {{"Authorization", Basic(server.options().serverKey)},
                               {"Content-Type", "application/json"}},
                              json{{"id", "scripted-device-" + name}}.dump());
        EXPECT_EQ(res.status, 200) << res.body;
        userId = server.UserIdByUsername(name);
        server.SetWallet(userId, json{{"gold", gold}}.dump());
        ws_ = std::make_unique<RawSocket>(
            server.Port(),
            "/ws?lang=en&status=false&token=" + res.Json().value("token", "") + "&format=json");
        EXPECT_TRUE(ws_->Open());
    }

    // The table's match id from the start call, "" when refused.
    std::string Search(const std::string& table) {
        const std::string c = Call(
            {{"rpc", {{"id", "startMatchMakeVer12"}, {"payload", json{{"table", table}}.dump()}}}});
        const auto reply = Reply(c);
        if (!reply || !reply->contains("rpc")) return "";
        const json body = json::parse(reply->at("rpc").value("payload", ""), nullptr, false);
        return body.is_object() ? body.value("matchId", "") : "";
    }
    // "" on success, else the refusal message.
    std::string Join(const std::string& matchId) {
        const auto reply = Reply(Call({{"match_join", {{"match_id", matchId}}}}));
        if (!reply) return "no reply";
        return reply->contains("error") ? reply->at("error").value("message", "") : "";
    }
    void Send(const std::string& matchId, std::int64_t op, const std::string& body) {
        ws_->Send(
            {{"match_data_send",
              {{"match_id", matchId}, {"op_code", std::to_string(op)}, {"data", Base64(body)}}}});
    }
    // Reads until `count` match states arrived in all.
    bool WaitStates(std::size_t count) {
        while (states.size() < count) {
            const auto f = ws_->Next(kWait);
            if (!f) return false;
            Take(*f);
        }
        return true;
    }
    // Reads until a state with `op` arrives after the first `from` states.
    bool WaitOp(std::int64_t op, std::size_t from) {
        for (;;) {
            for (std::size_t i = from; i < states.size(); ++i) {
                if (states[i].op == op) return true;
            }
            if (!WaitStates(states.size() + 1)) return false;
        }
    }

    std::string name;
    std::string userId;
    std::vector<Seen> states;

  private:
    std::string Call(json msg) {
        const std::string c = std::to_string(++cid_);
        msg["cid"] = c;
        ws_->Send(msg);
        return c;
    }
    std::optional<json> Reply(const std::string& c) {
        for (;;) {
            auto f = ws_->Next(kWait);
            if (!f) return std::nullopt;
            if (f->value("cid", "") == c) return f;
            Take(*f);
        }
    }
    void Take(const json& f) {
        if (!f.contains("match_data")) return;
        const json& md = f.at("match_data");
        std::string raw = md.value("data", "");
        std::string data(beast::detail::base64::decoded_size(raw.size()), '\0');
        data.resize(beast::detail::base64::decode(data.data(), raw.data(), raw.size()).first);
        states.push_back(
            {md.contains("op_code") ? std::stoll(md.at("op_code").get<std::string>()) : 0,
             std::move(data),
             md.contains("presence") ? md.at("presence").value("username", "") : ""});
    }

    std::unique_ptr<RawSocket> ws_;
    int cid_ = 0;
};

// Every state the client received, read with the client's own records: the master must write
// what the dispatcher can parse, and no new turn may run two or more turn numbers ahead of the
// last one the client holds (the client would drop that turn and ask for a resync).
void ExpectClientReadsEveryState(const std::vector<Seen>& states) {
    int turnNumber = 0;
    for (const auto& s : states) {
        SCOPED_TRACE("op " + std::to_string(s.op) + " " + s.data);
        try {
            switch (s.op) {
                case MatchOpCode::Start:
                    turnNumber = forest::MatchMessageStartGame::Parse(s.data).allTurnNumber;
                    break;
                case MatchOpCode::Move:
                    turnNumber = forest::MatchMessageMoveBack::Parse(s.data).allTurnNumber;
                    break;
                case MatchOpCode::Turn: {
                    const int next = forest::MatchMessageTurn::Parse(s.data).allTurnNumber;
                    EXPECT_LT(next - turnNumber, 2) << "a turn the client would drop";
                    turnNumber = next;
                    break;
                }
                case MatchOpCode::TurnWithBots:
                    turnNumber = forest::MatchMessageTurnBot::Parse(s.data).allTurnNumber;
                    break;
                case MatchOpCode::Kicked:
                    (void)forest::MatchMessageTurn::Parse(s.data);
                    break;
                case MatchOpCode::BotInfo:
                    (void)forest::MatchMessageBotInfo::Parse(s.data);
                    break;
                case MatchOpCode::Guess:
                    (void)forest::MatchMessagekeyHandler::Parse(s.data);
                    break;
                case MatchOpCode::BackToGame:
                    turnNumber = forest::MatchMessageBackToGame::Parse(s.data).allTurnNumber;
                    break;
                case MatchOpCode::Resync:
                    turnNumber = forest::MatchMessageBackToGamePing::Parse(s.data).allTurnNumber;
                    break;
                case MatchOpCode::Result:
                    (void)forest::MatchMessageWining::Parse(s.data);
                    break;
                case MatchOpCode::PlayerLeft:
                    break;  // the bare user name
                case MatchOpCode::Leave:
                    EXPECT_EQ(s.data, "");
                    break;
                default:
                    ADD_FAILURE() << "a state a two-seat match does not send";
            }
        } catch (const forest::MatchParseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

class ClientLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        forest::WireGamePorts();  // the session reaches the hub's reconnect ladder through them
        hub = engine::GameObject::Create("hub")->AddComponent<RecordingHub>();
        w.h.RunFrames(1);
        ASSERT_NE(w.Login(), forest::AuthenticationResponse::Error);
        ASSERT_TRUE(w.session->Account);
        clientName = w.session->Account->user.username;
        clientId = w.session->Account->user.id;
        w.server.SetWallet(clientId, json{{"gold", 1000}}.dump());
        hub->SetSocket(w.session->SocketNakama());
    }

    void TearDown() override { forest::GamePorts::Current() = savedPorts; }

    // The ordinary start as the app makes it: the backend client's start call, then the join
    // on the session's socket, the match handle kept and the handlers attached after the join.
    std::string ClientSearch(const std::string& table) {
        const auto rpc = w.Await(w.session->Client().RpcAsync(
            *w.session->Session, "startMatchMakeVer12", json{{"table", table}}.dump()));
        const json reply = json::parse(rpc.payload, nullptr, false);
        const std::string id = reply.is_object() ? reply.value("matchId", "") : "";
        EXPECT_FALSE(id.empty()) << rpc.payload;
        hub->UnsubscribeMatchStates();
        hub->match = w.Await(w.session->SocketNakama()->JoinMatchAsync(id));
        hub->SubscribeMatchStates();
        return id;
    }

    // Client and rival search "city1" and join, in the given order; the second join starts the
    // match. The id once both have the start, else "".
    std::string StartCity1(ScriptedPlayer& rival, bool clientFirst = true) {
        std::string id;
        if (clientFirst) {
            id = ClientSearch("city1");
            EXPECT_EQ(rival.Search("city1"), id);
            EXPECT_EQ(rival.Join(id), "");
        } else {
            id = rival.Search("city1");
            EXPECT_EQ(rival.Join(id), "");
            EXPECT_EQ(ClientSearch("city1"), id);
        }
        if (!ClientWaitStates(1) || !rival.WaitStates(1)) return "";
        EXPECT_EQ(hub->states[0].op, MatchOpCode::Start);
        EXPECT_EQ(rival.states[0].op, MatchOpCode::Start);
        return id;
    }

    // What the app does on leaving a finished match: handlers off, leave on the socket, no
    // match kept.
    void ClientExit() {
        hub->UnsubscribeMatchStates();
        if (hub->match) w.Await(w.session->SocketNakama()->LeaveMatchAsync(hub->match->matchId));
        hub->match.reset();
    }

    // Frames run (a frame after each post) until the hub has handled `count` states.
    bool ClientWaitStates(std::size_t count) {
        return w.WaitForPost([&] { return hub->states.size() >= count; });
    }

    // States the master has sent so far that reach the seat `name`, read from its log.
    std::size_t SentTo(const std::string& matchId, const std::string& name) const {
        std::size_t n = 0;
        for (const auto& line : master->StateLog(matchId)) {
            if (line.rfind("out op=", 0) != 0) continue;
            const auto at = line.find(" to=") + 4;
            std::string to = line.substr(at, line.find(' ', at) - at);
            if (to == "*") {
                ++n;
                continue;
            }
            to = "," + to + ",";
            if (to.find("," + name + ",") != std::string::npos) ++n;
        }
        return n;
    }

    // Both members have everything the master sent them.
    void InStep(const std::string& matchId, ScriptedPlayer& rival) {
        ASSERT_TRUE(ClientWaitStates(SentTo(matchId, clientName) - clientMissed));
        ASSERT_TRUE(rival.WaitStates(SentTo(matchId, rival.name)));
    }

    // What the turn owner may do now: a right guess on the key tile with no die left, else a
    // valid move (the key tile when it can). `seat` is empty outside a running turn.
    struct Action {
        std::string seat;
        std::optional<forest::MatchMessageMove> move;
        std::optional<int> guess;
    };
    Action NextAction(const std::string& matchId) {
        Action a;
        master->WithMatch(matchId, [&](GameMasterMatch& m) {
            if (m.phase() != GameMasterMatch::Phase::Running) return;
            const auto& seat = m.seats()[std::size_t(m.turnSeat())];
            a.seat = seat.name;
            const auto board = GameBoard::Online();
            if (board->IsKey(seat.position) && m.dice1() == 0 && m.dice2() == 0) {
                a.guess = m.image()[std::size_t(m.currentImageNumber())];
                return;
            }
            const auto moves = m.ValidMoves();
            if (moves.empty()) return;
            a.move = moves[rng() % moves.size()];
            for (const auto& mv : moves) {
                if (board->IsKey(mv.Position)) a.move = mv;
            }
        });
        return a;
    }

    // Runs the master's clock to the end of the current turn.
    void RunOutTurn(const std::string& matchId) {
        std::int64_t left = 100;
        master->WithMatch(matchId, [&](GameMasterMatch& m) {
            left = std::max<std::int64_t>(100, m.deadlineMs() - master->NowMs());
        });
        master->Advance(std::chrono::milliseconds(left));
    }

    // Plays until the match ends. The rival always plays; the client plays through the hub's
    // send path when `clientPlays`, else it idles and its turns run out. `intervene` sees each
    // step first, with the count of the rival's turns so far, and may act instead (true when it
    // did).
    void PlayOut(const std::string& matchId, ScriptedPlayer& rival, bool clientPlays,
                 const std::function<bool(const Action&, int rivalTurns)>& intervene = {}) {
        int rivalTurns = 0;
        std::string lastSeat;
        for (int step = 0; step < 1000; ++step) {
            if (master->PhaseOf(matchId) == GameMasterMatch::Phase::Ended) return;
            const Action a = NextAction(matchId);
            if (a.seat == rival.name && lastSeat != rival.name) ++rivalTurns;
            lastSeat = a.seat;
            if (intervene && intervene(a, rivalTurns)) {
                ASSERT_NO_FATAL_FAILURE(InStep(matchId, rival));
                continue;
            }
            const bool acts = (a.move || a.guess) && (a.seat == rival.name || clientPlays);
            if (!acts) {
                RunOutTurn(matchId);
            } else if (a.seat == rival.name) {
                const std::size_t from = rival.states.size();
                const std::int64_t op = a.move ? MatchOpCode::Move : MatchOpCode::Guess;
                rival.Send(matchId, op,
                           a.move ? forest::MatchMessageMove::ToJson(*a.move)
                                  : forest::MatchMessageGuess::ToJson(
                                        forest::MatchMessageGuess(*a.guess)));
                ASSERT_TRUE(rival.WaitOp(op, from)) << "no echo of the rival's op " << op;
            } else {
                const std::size_t from = hub->states.size();
                const std::int64_t op = a.move ? MatchOpCode::Move : MatchOpCode::Guess;
                const bool sent = a.move ? w.Await(hub->SendMatchStateMessage(op, *a.move))
                                         : w.Await(hub->SendMatchStateMessage(
                                               op, forest::MatchMessageGuess(*a.guess)));
                ASSERT_TRUE(sent);
                ASSERT_TRUE(w.WaitForPost([&] {
                    return std::any_of(hub->states.begin() + std::ptrdiff_t(from),
                                       hub->states.end(),
                                       [&](const Seen& s) { return s.op == op; });
                })) << "no echo of the client's op "
                    << op;
            }
            ASSERT_NO_FATAL_FAILURE(InStep(matchId, rival));
        }
        FAIL() << "the match did not end";
    }

    int Gold(const std::string& userId) {
        return json::parse(w.server.WalletOf(userId)).value("gold", -1);
    }
    // The wallet as the client reads it from its account.
    int ClientGold() {
        const auto account = w.Await(w.session->GetAccountAsync());
        if (!account) return -1;
        return json::parse(account->wallet, nullptr, false).value("gold", -1);
    }

    std::vector<Seen> ClientStates(std::int64_t op) const {
        std::vector<Seen> out;
        for (const auto& s : hub->states) {
            if (s.op == op) out.push_back(s);
        }
        return out;
    }

    // After the result the client leaves; the match is gone for it and for everyone.
    void ExpectClientLeftCleanly(const std::string& matchId, ScriptedPlayer& rival) {
        const std::size_t handled = hub->states.size();
        ClientExit();
        EXPECT_FALSE(hub->match);
        EXPECT_FALSE(hub->IsSubscribedToMatchStates());
        EXPECT_TRUE(w.session->IsConnectedSocket());
        EXPECT_TRUE(w.server.MatchMembers(matchId).empty());
        // A rejoin of the remembered match learns it is over, by the message the client reads.
        try {
            w.Await(w.session->SocketNakama()->JoinMatchAsync(matchId));
            ADD_FAILURE() << "joined an ended match";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Match not found");
        }
        EXPECT_EQ(rival.Join(matchId), "Match not found");
        // Nothing more reached the dispatcher.
        w.h.RunFrames(5);
        EXPECT_EQ(hub->states.size(), handled);
        EXPECT_EQ(master->Rejections(), 0u);
    }

    forest::GamePorts savedPorts = forest::GamePorts::Current();
    forest::sessiontest::SessionWorld w{false};
    std::unique_ptr<GameMaster> master = std::make_unique<GameMaster>(w.server);
    RecordingHub* hub = nullptr;
    std::string clientName;
    std::string clientId;
    std::mt19937 rng{5};
    std::size_t clientMissed = 0;  // states sent while the client was away
};

// Who joins the table first; the last joiner's join starts the match.
struct JoinOrderCase {
    const char* name;
    bool clientFirst;
};
void PrintTo(const JoinOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientIdleLoopback : public ClientLoopback,
                           public ::testing::WithParamInterface<JoinOrderCase> {};

TEST_P(ClientIdleLoopback, ClientThatNeverMovesIsOutAfterThreeTurnsAndTheRivalWins) {
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = StartCity1(rival, GetParam().clientFirst);
    ASSERT_FALSE(id.empty());
    const auto start = forest::MatchMessageStartGame::Parse(hub->states[0].data);
    const std::vector<std::string> seats = GetParam().clientFirst
                                               ? std::vector<std::string>{clientName, "rival"}
                                               : std::vector<std::string>{"rival", clientName};
    EXPECT_EQ(start.Pos, seats);
    EXPECT_EQ(start.Table, "city1");
    EXPECT_EQ(start.Coin, 50);
    EXPECT_EQ(start.BotUserHandle, "");
    EXPECT_EQ(ClientGold(), 950);  // the fee is taken when the match starts

    ASSERT_NO_FATAL_FAILURE(PlayOut(id, rival, false));

    ExpectClientReadsEveryState(hub->states);
    // Each missed turn cost a pass; the third removed the client, reported before the result.
    std::vector<int> clientPasses;
    for (const auto& s : hub->states) {
        if (s.op != MatchOpCode::Turn && s.op != MatchOpCode::Kicked) continue;
        const auto turn = forest::MatchMessageTurn::Parse(s.data);
        if (turn.Sender == clientName) clientPasses.push_back(turn.TurnPass);
    }
    EXPECT_EQ(clientPasses, (std::vector<int>{2, 1, 0}));
    ASSERT_GE(hub->states.size(), 2u);
    EXPECT_EQ(hub->states[hub->states.size() - 2].op, MatchOpCode::Kicked);
    ASSERT_EQ(hub->states.back().op, MatchOpCode::Result);
    const auto result = forest::MatchMessageWining::Parse(hub->states.back().data);
    EXPECT_EQ(result.WinerId1, "rival");
    EXPECT_EQ(result.LoserId1, clientName);
    EXPECT_EQ(result.Reward, 0);
    ASSERT_TRUE(rival.WaitOp(MatchOpCode::Result, 0));
    const auto rivalResult = forest::MatchMessageWining::Parse(rival.states.back().data);
    EXPECT_EQ(rivalResult.WinerId1, "rival");
    EXPECT_FALSE(rivalResult.LoserId1);
    EXPECT_EQ(rivalResult.Reward, 90);

    EXPECT_EQ(ClientGold(), 950);
    EXPECT_EQ(Gold(rival.userId), 1000 - 50 + 90);
    ExpectClientLeftCleanly(id, rival);
}

INSTANTIATE_TEST_SUITE_P(Orders, ClientIdleLoopback,
                         ::testing::Values(JoinOrderCase{"ClientJoinsFirst", true},
                                           JoinOrderCase{"ClientJoinsLast", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientLoopback, ClientPlayingThroughItsSendPathReachesTheResultWithNoRejection) {
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = StartCity1(rival);
    ASSERT_FALSE(id.empty());

    ASSERT_NO_FATAL_FAILURE(PlayOut(id, rival, true));
    EXPECT_EQ(master->Rejections(), 0u);

    ExpectClientReadsEveryState(hub->states);
    // The client's own moves and guesses came back under its presence.
    int own = 0;
    for (const auto& s : hub->states) {
        if (s.op != MatchOpCode::Move && s.op != MatchOpCode::Guess) continue;
        const json body = json::parse(s.data);
        EXPECT_EQ(s.sender, body.at("Sender")) << s.data;
        if (s.sender == clientName) ++own;
    }
    EXPECT_GT(own, 0);
    ASSERT_EQ(hub->states.back().op, MatchOpCode::Result);
    ASSERT_TRUE(rival.WaitOp(MatchOpCode::Result, 0));
    const auto mine = forest::MatchMessageWining::Parse(hub->states.back().data);
    const auto theirs = forest::MatchMessageWining::Parse(rival.states.back().data);
    ASSERT_TRUE(mine.WinerId1);
    EXPECT_EQ(mine.WinerId1, theirs.WinerId1);
    const bool clientWon = *mine.WinerId1 == clientName;
    EXPECT_EQ(clientWon ? theirs.LoserId1 : mine.LoserId1,
              clientWon ? std::optional<std::string>("rival") : clientName);
    EXPECT_EQ(mine.Reward, clientWon ? 90 : 0);
    EXPECT_EQ(theirs.Reward, clientWon ? 0 : 90);
    EXPECT_EQ(ClientGold(), clientWon ? 1040 : 950);
    EXPECT_EQ(Gold(rival.userId), clientWon ? 950 : 1040);
    ExpectClientLeftCleanly(id, rival);
}

// When the rival walks out: at the start of its own turn, or while the client's turn runs.
struct LeaveCase {
    const char* name;
    bool onOwnTurn;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RivalLeavesLoopback : public ClientLoopback,
                            public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RivalLeavesLoopback, RivalLeavingMidMatchHandsTheClientTheWin) {
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = StartCity1(rival);
    ASSERT_FALSE(id.empty());

    // The rival plays its first turn, then leaves at the start of its second or of the
    // client's turn between them.
    bool left = false;
    ASSERT_NO_FATAL_FAILURE(PlayOut(id, rival, false, [&](const Action& a, int rivalTurns) {
        const bool now = GetParam().onOwnTurn ? a.seat == rival.name && rivalTurns == 2
                                              : a.seat == clientName && rivalTurns == 1;
        if (!now) return false;
        EXPECT_FALSE(left) << "the match went on after the leave";
        left = true;
        const std::size_t from = rival.states.size();
        rival.Send(id, MatchOpCode::Leave, "{}");
        EXPECT_TRUE(rival.WaitOp(MatchOpCode::Leave, from));
        return true;
    }));
    EXPECT_TRUE(left);
    ExpectClientReadsEveryState(hub->states);
    ASSERT_GE(hub->states.size(), 2u);
    const Seen& gone = hub->states[hub->states.size() - 2];
    EXPECT_EQ(gone.op, MatchOpCode::PlayerLeft);
    EXPECT_EQ(gone.data, "rival");
    ASSERT_EQ(hub->states.back().op, MatchOpCode::Result);
    const auto result = forest::MatchMessageWining::Parse(hub->states.back().data);
    EXPECT_EQ(result.WinerId1, clientName);
    EXPECT_FALSE(result.LoserId1);
    EXPECT_EQ(result.Reward, 90);
    EXPECT_TRUE(ClientStates(MatchOpCode::Kicked).empty());  // a leave is no removal
    // The leaver hears its own leave and no result.
    EXPECT_TRUE(std::none_of(rival.states.begin(), rival.states.end(),
                             [](const Seen& s) { return s.op == MatchOpCode::Result; }));
    EXPECT_EQ(ClientGold(), 1040);
    EXPECT_EQ(Gold(rival.userId), 950);
    ExpectClientLeftCleanly(id, rival);
}

INSTANTIATE_TEST_SUITE_P(When, RivalLeavesLoopback,
                         ::testing::Values(LeaveCase{"OnItsOwnTurn", true},
                                           LeaveCase{"DuringTheClientsTurn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientLoopback, ClientLeavingMidMatchGetsItsLeaveBackAndTheRivalWins) {
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = StartCity1(rival);
    ASSERT_FALSE(id.empty());

    // On its first turn the client quits as the in-match quit control does.
    ASSERT_TRUE(
        w.Await(hub->SendMatchStateMessage(MatchOpCode::Leave, forest::MatchMessageEmpty{})));
    ASSERT_TRUE(w.WaitForPost([&] { return hub->states.back().op == MatchOpCode::Leave; }));
    ASSERT_NO_FATAL_FAILURE(InStep(id, rival));
    EXPECT_EQ(master->PhaseOf(id), GameMasterMatch::Phase::Ended);
    ExpectClientReadsEveryState(hub->states);
    EXPECT_EQ(hub->states.size(), 2u);  // the start and its own leave, no result
    ASSERT_GE(rival.states.size(), 3u);
    const Seen& gone = rival.states[rival.states.size() - 2];
    EXPECT_EQ(gone.op, MatchOpCode::PlayerLeft);
    EXPECT_EQ(gone.data, clientName);
    ASSERT_EQ(rival.states.back().op, MatchOpCode::Result);
    const auto result = forest::MatchMessageWining::Parse(rival.states.back().data);
    EXPECT_EQ(result.WinerId1, "rival");
    EXPECT_EQ(result.Reward, 90);
    EXPECT_EQ(ClientGold(), 950);
    EXPECT_EQ(Gold(rival.userId), 1040);
    ExpectClientLeftCleanly(id, rival);
}

TEST_F(ClientLoopback, ClientAloneGetsABotHandlesItAndIdlingOutEndsWithoutAResult) {
    const std::string id = ClientSearch("city1");
    master->Advance(std::chrono::milliseconds(master->settings().rules.fillMs));
    ASSERT_TRUE(ClientWaitStates(SentTo(id, clientName)));
    ASSERT_GE(hub->states.size(), 2u);
    EXPECT_EQ(hub->states[0].op, MatchOpCode::BotInfo);
    ASSERT_EQ(hub->states[1].op, MatchOpCode::Start);
    const auto start = forest::MatchMessageStartGame::Parse(hub->states[1].data);
    EXPECT_EQ(start.BotUserHandle, clientName);  // the client plays the bot's turns
    ASSERT_TRUE(start.Pos && start.Pos->size() == 2u);
    EXPECT_EQ((*start.Pos)[0], clientName);
    EXPECT_NE((*start.Pos)[1].find("bot"), std::string::npos);

    // Neither the client's turns nor the bot's it should play are played.
    for (int turn = 0; turn < 20 && master->PhaseOf(id) != GameMasterMatch::Phase::Ended; ++turn) {
        RunOutTurn(id);
        ASSERT_TRUE(ClientWaitStates(SentTo(id, clientName)));
    }
    ASSERT_EQ(master->PhaseOf(id), GameMasterMatch::Phase::Ended);
    ExpectClientReadsEveryState(hub->states);
    // Three passes lost, the removal reported, and with only the bot left no result at all.
    std::vector<int> clientPasses;
    for (const auto& s : hub->states) {
        if (s.op == MatchOpCode::TurnWithBots) {
            const auto turn = forest::MatchMessageTurnBot::Parse(s.data);
            if (turn.Sender == clientName) clientPasses.push_back(turn.TurnPass);
            EXPECT_EQ(turn.BotUserHandle, clientName);
        }
        if (s.op == MatchOpCode::Kicked) {
            const auto removal = forest::MatchMessageTurn::Parse(s.data);
            EXPECT_EQ(removal.Sender, clientName);
            clientPasses.push_back(removal.TurnPass);
        }
    }
    EXPECT_EQ(clientPasses, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(hub->states.back().op, MatchOpCode::Kicked);
    EXPECT_TRUE(ClientStates(MatchOpCode::Result).empty());
    EXPECT_EQ(ClientGold(), 950);
    ScriptedPlayer late(w.server, "late", 1000);
    ExpectClientLeftCleanly(id, late);
}

TEST_F(ClientLoopback, ClientThatCancelledItsSearchGetsNothingOfTheMatchThatStartsWithoutIt) {
    const std::string id = ClientSearch("city1");
    ASSERT_TRUE(w.Await(
        hub->SendMatchStateMessage(MatchOpCode::CancelMatchmaking, forest::MatchMessageEmpty{})));
    ASSERT_TRUE(w.WaitForPost([&] {
        return !hub->states.empty() && hub->states.back().op == MatchOpCode::CancelMatchmaking;
    }));

    // The freed seat goes to the rival, and the match starts with a bot while the client's
    // leave is still on its way.
    ScriptedPlayer rival(w.server, "rival", 1000);
    EXPECT_EQ(rival.Search("city1"), id);
    EXPECT_EQ(rival.Join(id), "");
    master->Advance(std::chrono::milliseconds(master->settings().rules.fillMs));
    ASSERT_TRUE(rival.WaitOp(MatchOpCode::Start, 0));
    const auto start = forest::MatchMessageStartGame::Parse(rival.states.back().data);
    ASSERT_TRUE(start.Pos);
    EXPECT_EQ(std::count(start.Pos->begin(), start.Pos->end(), clientName), 0);

    // A marker sent to the client after the start: whatever came before it has arrived.
    constexpr std::int64_t kMarker = MatchOpCode::Array;
    w.server.SendMatchState(id, kMarker, "{}", {clientId});
    ASSERT_TRUE(ClientWaitStates(2));
    EXPECT_EQ(hub->states[1].op, kMarker) << "a state of a match the client is not seated in";
    EXPECT_EQ(hub->states.size(), 2u);
    EXPECT_EQ(ClientGold(), 1000);
    ClientExit();
    EXPECT_EQ(master->Rejections(), 0u);
}

TEST_F(ClientLoopback, PlayerWhoLeftAFourSeatMatchGetsNothingMoreWhileItGoesOn) {
    // Client and rival on "city3" with two bots; the client, first in, plays the bots' turns.
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = ClientSearch("city3");
    EXPECT_EQ(rival.Search("city3"), id);
    EXPECT_EQ(rival.Join(id), "");
    master->Advance(std::chrono::milliseconds(master->settings().rules.fillMs));
    ASSERT_NO_FATAL_FAILURE(InStep(id, rival));
    ASSERT_EQ(ClientStates(MatchOpCode::Start).size(), 1u);

    const std::size_t from = rival.states.size();
    rival.Send(id, MatchOpCode::Leave, "{}");
    ASSERT_TRUE(rival.WaitOp(MatchOpCode::Leave, from));
    ASSERT_TRUE(w.WaitForPost([&] { return hub->states.back().op == MatchOpCode::PlayerLeft; }));

    // The client's turn runs out and the bots' turns come; the leaver hears none of it.
    const std::size_t handled = hub->states.size();
    RunOutTurn(id);
    RunOutTurn(id);
    ASSERT_TRUE(ClientWaitStates(handled + 2));
    EXPECT_EQ(hub->states[handled].op, MatchOpCode::TurnWithBots);
    constexpr std::int64_t kMarker = MatchOpCode::Array;
    w.server.SendMatchState(id, kMarker, "{}", {rival.userId});
    ASSERT_TRUE(rival.WaitStates(from + 2));
    EXPECT_EQ(rival.states[from + 1].op, kMarker) << "a state after its own leave";
    EXPECT_EQ(master->PhaseOf(id), GameMasterMatch::Phase::Running);
    EXPECT_EQ(master->Rejections(), 0u);
}

// The seats, turn and dice of a restore, against the master's own state.
template <class Restore>
void ExpectRestoreMatches(const Restore& r, const GameMasterMatch& m) {
    ASSERT_EQ(m.seats().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto& seat = m.seats()[k];
        EXPECT_EQ(r.User(k), seat.name);
        EXPECT_EQ(r.TurnPass(k), seat.turnPass);
        EXPECT_EQ(r.PlayerPosition(k), seat.position);
    }
    EXPECT_EQ(r.Turn, m.seats()[std::size_t(m.turnSeat())].name);
    EXPECT_EQ(r.Dice1, m.dice1());
    EXPECT_EQ(r.Dice2, m.dice2());
    EXPECT_EQ(r.CurrentImageNumber, m.currentImageNumber());
    EXPECT_EQ(r.allTurnNumber, m.allTurnNumber());
    EXPECT_GT(r.TurnTime, 0);
}

// Which restore the client asks for on rejoining: op 999 (what the ladder's rejoin asks), op 9
// (what the rejoin after a new login asks).
struct RestoreCase {
    const char* name;
    std::int64_t op;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientRejoinLoopback : public ClientLoopback,
                             public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ClientRejoinLoopback, ClientDroppedOnItsTurnRejoinsAndItsRestoreMatchesTheMaster) {
    ScriptedPlayer rival(w.server, "rival", 1000);
    const std::string id = StartCity1(rival);
    ASSERT_FALSE(id.empty());

    // The client's socket drops on its first turn, which runs out while it is away.
    w.server.DropConnections(clientId);
    ASSERT_TRUE(w.WaitForPost([&] {
        const auto log = master->StateLog(id);
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.ends_with(" gone " + clientName);
        });
    }));
    RunOutTurn(id);
    ASSERT_TRUE(rival.WaitStates(SentTo(id, rival.name)));

    // The ladder brings the socket back; the client joins again as the app does, and asks.
    ASSERT_TRUE(w.WaitForPost([&] { return w.session->IsConnectedSocket(); }));
    clientMissed = SentTo(id, clientName) - hub->states.size();
    EXPECT_GT(clientMissed, 0u);
    hub->UnsubscribeMatchStates();
    hub->match = w.Await(w.session->SocketNakama()->JoinMatchAsync(id));
    hub->SubscribeMatchStates();
    ASSERT_TRUE(w.Await(hub->SendMatchStateMessage(GetParam().op, forest::MatchMessageEmpty{})));
    ASSERT_TRUE(w.WaitForPost([&] { return hub->states.back().op == GetParam().op; }));
    const std::string body = hub->states.back().data;
    master->WithMatch(id, [&](GameMasterMatch& m) {
        if (GetParam().op == MatchOpCode::Resync) {
            ExpectRestoreMatches(forest::MatchMessageBackToGamePing::Parse(body), m);
            return;
        }
        const auto full = forest::MatchMessageBackToGame::Parse(body);
        ExpectRestoreMatches(full, m);
        EXPECT_EQ(full.Image, m.image());
        EXPECT_EQ(full.Box, m.box());
        EXPECT_EQ(full.MemoriesMe, m.seats()[0].seen);
        EXPECT_EQ(full.Table, "city1");
    });
    EXPECT_EQ(master->Rejections(), 0u);
    ASSERT_NO_FATAL_FAILURE(InStep(id, rival));

    // The match goes on to its end: the client's turns keep running out.
    ASSERT_NO_FATAL_FAILURE(PlayOut(id, rival, false));
    ExpectClientReadsEveryState(hub->states);
    ASSERT_EQ(hub->states.back().op, MatchOpCode::Result);
    const auto result = forest::MatchMessageWining::Parse(hub->states.back().data);
    EXPECT_EQ(result.WinerId1, "rival");
    EXPECT_EQ(result.LoserId1, clientName);
    EXPECT_EQ(ClientGold(), 950);
    EXPECT_EQ(Gold(rival.userId), 1040);
    ExpectClientLeftCleanly(id, rival);
}

INSTANTIATE_TEST_SUITE_P(Restores, ClientRejoinLoopback,
                         ::testing::Values(RestoreCase{"ResyncAfterReconnect", MatchOpCode::Resync},
                                           RestoreCase{"FullState", MatchOpCode::BackToGame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace servertest
