// The game master behind the stand-in server, over loopback: scripted members sign in, start
// a search by RPC, join, and play whole matches on the wire.
#include "testkit/server/GameMaster.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "match/MatchMessageMove.h"
#include "match/MatchOpCode.h"
#include "server/RawClient.h"

namespace servertest {
namespace {

using forest::MatchMessageMove;
using forest::MatchOpCode;
using testkit::GameMaster;
using testkit::GameMasterMatch;
using testkit::StandInServer;

std::string DecodeBase64(const std::string& s) {
    std::string out(beast::detail::base64::decoded_size(s.size()), '\0');
    out.resize(beast::detail::base64::decode(out.data(), s.data(), s.size()).first);
    return out;
}

// Only a bound for a failing run: every wait ends on the frame it waits for.
constexpr auto kWait = 20s;

struct State {
    std::int64_t op = 0;
    std::string data;
    std::string sender;  // the presence's user name, "" for none
    json Json() const { return json::parse(data, nullptr, false); }
};

struct Member {
    std::string userId;
    std::string name;
    std::unique_ptr<RawSocket> ws;
    std::deque<json> pending;
    int cid = 0;

    // The next frame: one put aside while waiting for a reply first.
    std::optional<json> Raw(std::chrono::milliseconds timeout = kWait) {
        if (!pending.empty()) {
            json f = std::move(pending.front());
            pending.pop_front();
            return f;
        }
        return ws->Next(timeout);
    }
    // The reply with this cid; states that came before it are kept for Next.
    std::optional<json> Reply(const std::string& c) {
        std::deque<json> aside;
        std::optional<json> reply;
        while (!reply) {
            auto f = ws->Next(kWait);
            if (!f) break;
            if (f->value("cid", "") == c) {
                reply = f;
            } else {
                aside.push_back(std::move(*f));
            }
        }
        pending.insert(pending.end(), aside.begin(), aside.end());
        return reply;
    }
    // The next match state, skipping other frames.
    std::optional<State> Next(std::chrono::milliseconds timeout = kWait) {
        for (;;) {
            const auto m = Raw(timeout);
            if (!m) return std::nullopt;
            if (!m->contains("match_data")) continue;
            const json& md = m->at("match_data");
            State s;
            s.op = md.contains("op_code") ? std::stoll(md.at("op_code").get<std::string>()) : 0;
            s.data = DecodeBase64(md.value("data", ""));
            if (md.contains("presence")) s.sender = md.at("presence").value("username", "");
            return s;
        }
    }
    // The next state with this op; the skipped ones are appended to `skipped` when given.
    std::optional<State> NextOp(std::int64_t op, std::vector<State>* skipped = nullptr) {
        for (;;) {
            auto s = Next();
            if (!s || s->op == op) return s;
            if (skipped) skipped->push_back(*s);
        }
    }
    void Send(const std::string& matchId, std::int64_t op, const std::string& body) {
        ws->Send(
            {{"match_data_send",
              {{"match_id", matchId}, {"op_code", std::to_string(op)}, {"data", Base64(body)}}}});
    }
    // An RPC's reply payload, or the error message prefixed with "error: ".
    std::string Rpc(const std::string& id, const json& payload) {
        const std::string c = std::to_string(++cid);
        ws->Send({{"cid", c}, {"rpc", {{"id", id}, {"payload", payload.dump()}}}});
        const auto reply = Reply(c);
        if (!reply) return "error: no reply";
        if (reply->contains("error")) return "error: " + reply->at("error").value("message", "");
        return reply->at("rpc").value("payload", "");
    }
    // "" on success, else the refusal message.
    std::string Join(const std::string& matchId) {
        const std::string c = std::to_string(++cid);
        ws->Send({{"cid", c}, {"match_join", {{"match_id", matchId}}}});
        const auto reply = Reply(c);
        if (!reply) return "no reply";
        return reply->contains("error") ? reply->at("error").value("message", "") : "";
    }
};

class GameMasterLoopback : public ::testing::Test {
  protected:
    HttpResult Auth(const std::string& device, const std::string& username) {
        return Http(server.Port(), http::verb::post,
                    "/v2/account/authenticate/device?create=true&username=" + username,
                    {{"Authorization", Basic("defaultkey")}, {"Content-Type", "application/json"}},
                    json{{"id", device}}.dump());
    }

    Member SignIn(const std::string& name, int gold = 1000) {
        const auto res = Auth("forest-device-gm-" + name, name);
        EXPECT_EQ(res.status, 200) << res.body;
        const std::string token = res.Json().value("token", "");
        Member m;
        m.name = name;
        m.userId = server.UserIdByUsername(name);
        server.SetWallet(m.userId, json{{"gold", gold}}.dump());
        m.ws = std::make_unique<RawSocket>(
            server.Port(), "/ws?lang=en&status=false&token=" + token + "&format=json");
        EXPECT_TRUE(m.ws->Open());
        return m;
    }

    // Starts a search on `table` and joins the match it names; the member then sends the
    // client's ready record, which has no effect.
    std::string Search(Member& m, const std::string& table) {
        const json reply =
            json::parse(m.Rpc("startMatchMakeVer12", {{"table", table}}), nullptr, false);
        const std::string id = reply.is_object() ? reply.value("matchId", "") : "";
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(m.Join(id), "");
        m.Send(id, MatchOpCode::Start,
               json{{"Ready", true}, {"OwnerId", m.name}, {"Host", false}}.dump());
        return id;
    }

    int Gold(const Member& m) { return json::parse(server.WalletOf(m.userId)).value("gold", -1); }

    // What the scripted member whose turn it is sends next: the key tile when it can, a right
    // guess there, else a random valid move. Empty when no one may act.
    struct Action {
        std::string userId;
        std::int64_t op = 0;
        std::string body;
    };
    Action NextAction(const std::string& matchId, std::mt19937& rng) {
        Action a;
        master->WithMatch(matchId, [&](GameMasterMatch& m) {
            if (m.phase() != GameMasterMatch::Phase::Running) return;
            const auto& seat = m.seats()[size_t(m.turnSeat())];
            for (const auto& s : m.seats()) {
                if (seat.bot ? (!s.bot && s.name == m.handler()) : &s == &seat) a.userId = s.userId;
            }
            const bool onKey = testkit::GameBoard::Online()->IsKey(seat.position);
            if (onKey && m.dice1() == 0 && m.dice2() == 0) {
                a.op = seat.bot ? MatchOpCode::BotGuess : MatchOpCode::Guess;
                a.body = seat.bot
                             ? "{}"
                             : json{{"Guess", m.image()[size_t(m.currentImageNumber())]}}.dump();
                return;
            }
            const auto moves = m.ValidMoves();
            if (moves.empty()) return;
            auto pick = moves[rng() % moves.size()];
            for (const auto& mv : moves) {
                if (testkit::GameBoard::Online()->IsKey(mv.Position)) pick = mv;
            }
            a.op = MatchOpCode::Move;
            a.body = MatchMessageMove::ToJson(pick);
        });
        return a;
    }

    // Plays until the match ends; every action is echoed to `watcher`, whose states are kept.
    void PlayOut(const std::string& matchId, std::vector<Member*> members, Member& watcher,
                 std::vector<State>& seen) {
        std::mt19937 rng(3);
        for (int i = 0; i < 2000; ++i) {
            const Action a = NextAction(matchId, rng);
            if (a.userId.empty()) {
                if (master->PhaseOf(matchId) != GameMasterMatch::Phase::Running) return;
                master->Advance(20s);  // nothing to play: the turn runs out
                continue;
            }
            Member* who = *std::find_if(members.begin(), members.end(),
                                        [&](Member* m) { return m->userId == a.userId; });
            who->Send(matchId, a.op, a.body);
            const auto echo =
                watcher.NextOp(a.op == MatchOpCode::BotGuess ? MatchOpCode::BotGuess : a.op, &seen);
            ASSERT_TRUE(echo) << "no echo of op " << a.op;
            seen.push_back(*echo);
        }
        FAIL() << "the match did not end";
    }

    StandInServer server;
    std::unique_ptr<GameMaster> master = std::make_unique<GameMaster>(server);
};

TEST_F(GameMasterLoopback, TwoPlayersPlayCity1ToTheResultAndTheWalletsSettle) {
    Member ali = SignIn("ali");
    Member bob = SignIn("bob");
    // The end hook runs once, after the prizes are paid and before the results go out.
    std::vector<testkit::MatchEndSeat> ended;
    int hookCalls = 0, goldAtHook = 0;
    master->AddMatchEndHook([&](const std::vector<testkit::MatchEndSeat>& seats) {
        ++hookCalls;
        ended = seats;
        for (const auto& s : seats) {
            if (s.place == 1) {
                goldAtHook = json::parse(server.WalletOf(s.userId)).value("gold", -1);
            }
        }
    });
    const std::string id = Search(ali, "city1");
    EXPECT_EQ(Search(bob, "city1"), id);  // the table's waiting match
    const auto startA = ali.NextOp(MatchOpCode::Start);
    const auto startB = bob.NextOp(MatchOpCode::Start);
    ASSERT_TRUE(startA);
    ASSERT_TRUE(startB);
    EXPECT_EQ(startA->data, startB->data);
    EXPECT_EQ(startA->Json().at("Pos"), json::array({"ali", "bob"}));
    EXPECT_EQ(startA->Json().at("BotUserHandle"), "");
    EXPECT_EQ(Gold(ali), 950);

    std::vector<State> seen;
    PlayOut(id, {&ali, &bob}, ali, seen);
    EXPECT_EQ(master->Rejections(), 0u);
    const auto resultA = ali.NextOp(MatchOpCode::Result, &seen);
    const auto resultB = bob.NextOp(MatchOpCode::Result);
    ASSERT_TRUE(resultA && resultB);
    const std::string winner = resultA->Json().at("WinerId1");
    EXPECT_EQ(resultB->Json().at("WinerId1"), winner);
    Member& won = winner == "ali" ? ali : bob;
    Member& lost = winner == "ali" ? bob : ali;
    const json lostRecord = (winner == "ali" ? resultB : resultA)->Json();
    EXPECT_EQ(lostRecord.at("LoserId1"), lost.name);
    EXPECT_EQ(lostRecord.at("Reward"), 0);
    EXPECT_EQ((winner == "ali" ? resultA : resultB)->Json().at("Reward"), 90);
    EXPECT_EQ(Gold(won), 1000 - 50 + 90);
    EXPECT_EQ(Gold(lost), 1000 - 50);
    EXPECT_EQ(hookCalls, 1);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(goldAtHook, 1000 - 50 + 90);
    for (const auto& s : ended) {
        EXPECT_EQ(s.table, "city1");
        EXPECT_EQ(s.place, s.userId == won.userId ? 1 : 0) << s.userId;
        EXPECT_EQ(s.prize, s.userId == won.userId ? 90 : 0) << s.userId;
    }
    // Moves and guesses went out with the mover's presence.
    for (const auto& s : seen) {
        if (s.op == MatchOpCode::Move || s.op == MatchOpCode::Guess) {
            EXPECT_EQ(s.sender, s.Json().at("Sender")) << s.data;
        }
    }
    EXPECT_EQ(master->PhaseOf(id), GameMasterMatch::Phase::Ended);
    Member cyrus = SignIn("cyrus");
    EXPECT_EQ(cyrus.Join(id), "Match not found");
}

TEST_F(GameMasterLoopback, AHumanAndItsBotPlayToTheEndTheHumanHandlingTheBot) {
    Member ali = SignIn("ali");
    const std::string id = Search(ali, "city1");
    master->Advance(10s);  // fill time: a bot takes the other seat
    const auto info = ali.NextOp(MatchOpCode::BotInfo);
    ASSERT_TRUE(info);
    const auto start = ali.NextOp(MatchOpCode::Start);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Json().at("BotUserHandle"), "ali");
    std::vector<State> seen;
    PlayOut(id, {&ali}, ali, seen);
    EXPECT_EQ(master->Rejections(), 0u);
    const auto result = ali.NextOp(MatchOpCode::Result, &seen);
    ASSERT_TRUE(result);
    const bool won = result->Json().at("WinerId1") == "ali";
    EXPECT_EQ(Gold(ali), won ? 1040 : 950);
    // Bot turns came as op 35 and the bot's moves without a presence.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const State& s) { return s.op == MatchOpCode::TurnWithBots; }));
    for (const auto& s : seen) {
        if (s.op == MatchOpCode::Move && s.Json().at("Sender") != "ali") {
            EXPECT_EQ(s.sender, "");
        }
    }
}

TEST_F(GameMasterLoopback, BadInputIsRefusedSilentlyAndChatCarriesTheSender) {
    Member ali = SignIn("ali");
    Member bob = SignIn("bob");
    const std::string id = Search(ali, "city1");
    Search(bob, "city1");
    ASSERT_TRUE(bob.NextOp(MatchOpCode::Start));
    ASSERT_TRUE(ali.NextOp(MatchOpCode::Start));
    // Ali's turn: bob's move, bob's guess and a broken body change nothing and send nothing.
    std::string move;
    master->WithMatch(
        id, [&](GameMasterMatch& m) { move = MatchMessageMove::ToJson(m.ValidMoves().front()); });
    bob.Send(id, MatchOpCode::Move, move);
    bob.Send(id, MatchOpCode::Guess, R"({"Guess":0})");
    ali.Send(id, MatchOpCode::Move, "not json");
    // Op 11 answers only the asker, after the states sent before it.
    bob.Send(id, MatchOpCode::Rank, "{}");
    const auto rank = bob.Next();
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->op, MatchOpCode::Rank);
    // Ali holds the typed chat, which the game master asks of a typed line.
    server.WriteStorageObject(ali.userId, "ChatPack", "TypeChat",
                              json{{"time", (server.NowUnix() + 3600) * 1000}}.dump());
    ali.Send(id, MatchOpCode::Text, R"({"Text":"salam"})");
    const auto chat = bob.Next();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->op, MatchOpCode::Text);
    EXPECT_EQ(chat->sender, "ali");
    EXPECT_EQ(chat->Json().at("Sender"), "ali");
    const auto echoA = ali.Next();  // ali saw only her own chat line
    ASSERT_TRUE(echoA);
    EXPECT_EQ(echoA->op, MatchOpCode::Text);
    EXPECT_EQ(master->Rejections(), 3u);
    // The real move still goes through.
    ali.Send(id, MatchOpCode::Move, move);
    EXPECT_EQ(bob.Next()->op, MatchOpCode::Move);
}

TEST_F(GameMasterLoopback, StartRpcsRefuseBadTablesAndShortWalletsAndBotNames) {
    Member ali = SignIn("ali", 40);
    struct Case {
        const char* rpc;
        json payload;
        const char* error;  // "" for a match id
    };
    const Case cases[] = {
        {"startMatchMakeVer12", {{"table", "city1"}}, "not enough coins"},
        {"startMatchMakeVer12", {{"table", "city9"}}, "unknown table: city9"},
        {"startMatchMakeVer12", {{"table", "event1"}}, "unknown table: event1"},
        {"startMatchMakeEventVer13", {{"table", "event1"}}, ""},
        {"startMatchMakeFriends", {{"table", "friends"}, {"number", "7"}}, "bad \"number\""},
        {"startMatchMakeFriends", {{"table", "friends"}, {"number", "x"}}, "bad \"number\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rpc) + " " + c.payload.dump());
        const std::string reply = ali.Rpc(c.rpc, c.payload);
        if (*c.error) {
            EXPECT_EQ(reply, std::string("error: ") + c.error);
        } else {
            EXPECT_FALSE(json::parse(reply).value("matchId", "").empty()) << reply;
        }
    }
    server.SetWallet(ali.userId, R"({"gold":500})");
    const json party =
        json::parse(ali.Rpc("startMatchMakeFriends", {{"table", "friends"}, {"number", "3"}}));
    master->WithMatch(party.at("matchId"),
                      [](GameMasterMatch& m) { EXPECT_EQ(m.spec().seats, 3); });
    // Bot names belong to the bots: a new account may not take one.
    EXPECT_EQ(Auth("forest-device-gm-robot", "Robotnik").status, 400);
    EXPECT_EQ(Auth("forest-device-gm-plain", "plain").status, 200);
}

TEST_F(GameMasterLoopback, ADroppedPlayerRejoinsAndGetsTheMatchBack) {
    Member ali = SignIn("ali");
    const std::string id = Search(ali, "city1");
    master->Advance(10s);
    ASSERT_TRUE(ali.NextOp(MatchOpCode::Start));
    server.DropConnections(ali.userId);
    ASSERT_TRUE(server.WaitForConnections(0, 3s));
    // Without its handler the bot's turns run out like ali's own.
    master->Advance(29s);
    master->Advance(20s);

    const auto res = Auth("forest-device-gm-ali", "ali");
    ali.pending.clear();
    ali.ws = std::make_unique<RawSocket>(
        server.Port(),
        "/ws?lang=en&status=false&token=" + res.Json().value("token", "") + "&format=json");
    ASSERT_EQ(ali.Join(id), "");
    ali.Send(id, MatchOpCode::BackToGame, "{}");
    const auto back = ali.NextOp(MatchOpCode::BackToGame);
    ASSERT_TRUE(back);
    const json b = back->Json();
    EXPECT_EQ(b.at("User1"), "ali");
    EXPECT_EQ(b.at("TurnPass1"), 2);
    EXPECT_EQ(b.at("TurnPass2"), 3);
    EXPECT_EQ(b.at("Turn"), "ali");
    EXPECT_EQ(b.at("allTurnNumber"), 3);
    EXPECT_FALSE(b.contains("BotUserHandle"));
    Member cyrus = SignIn("cyrus");
    EXPECT_EQ(cyrus.Join(id), "match started");
    EXPECT_EQ(master->Rejections(), 0u);
}

}  // namespace
}  // namespace servertest
