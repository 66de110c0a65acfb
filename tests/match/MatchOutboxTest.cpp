/*
 * Checks what happens to a board command once the game state hands it to the outbox: it should
 * leave on the current match with the right op and exact text, and report back how it went. SetUp
 * hooks the outbox into the game state, so tests drive it through Apply, or call it directly for
 * requests that are not board commands. The fixture's fake socket records op, body and match id,
 * while Done collects the outcome.
 */
#include "match/MatchOutbox.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardCommand.h"
#include "match/MatchHubFixture.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;

class MatchOutboxTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        game->state().SetOutbox(&outbox);
    }

    // What the board's send commands report, one entry per send: "sent" or "not sent".
    SendDone Done() {
        return [this](bool sent) { reports.push_back(sent ? "sent" : "not sent"); };
    }

    MatchOutbox outbox;
    std::vector<std::string> reports;
};

TEST_F(MatchOutboxTest, BoardSendsGoOutOnTheMatchWithTheirOpAndExactText) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::int64_t op;
        std::string body;
        // False for RequestRank and RequestResync, which are given no callback, so reports must
        // stay empty.
        bool reported;  // the send reports back
    };
    // Bodies are compared as whole strings, so key order and spacing count. A route {12,13,14} is
    // written as "IdPos":[12,13,14]; with nullopt the key is left out altogether, not written as
    // null or [].
    const Case cases[] = {
        {"a die move along its route",
         [this] {
             game->state().Apply(
                 SendMove{MoveRecord{14, 2, std::vector<int>{12, 13, 14}, 3, 3}, "m.1", 7, 1},
                 Done());
         },
         MatchOpCode::Move, R"({"Position":14,"Dice":2,"IdPos":[12,13,14],"TreeSee":3,"Steps":3})",
         true},
        {"a doubles jump has no route key",
         [this] {
             game->state().Apply(SendMove{MoveRecord{30, 0, std::nullopt, -1, 0}, "m.1", 7, 0},
                                 Done());
         },
         MatchOpCode::Move, R"({"Position":30,"Dice":0,"TreeSee":-1,"Steps":0})", true},
        {"a guess", [this] { game->state().Apply(SendGuess{7}, Done()); }, MatchOpCode::Guess,
         R"({"Guess":7})", true},
        {"a bot's guess on its key tile", [this] { game->state().Apply(SendBotGuess{}, Done()); },
         MatchOpCode::BotGuess, "{}", true},
        {"the score board", [this] { outbox.RequestRank(); }, MatchOpCode::Rank, "{}", false},
        {"a resynchronisation", [this] { outbox.RequestResync(); }, MatchOpCode::Resync, "{}",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one hub and socket, so each starts from empty records.
        Log().clear();
        socket->bodies.clear();
        socket->sentTo.clear();
        reports.clear();
        c.send();
        harness.RunFrames(1);
        EXPECT_EQ(Log(), (Calls{"send(" + std::to_string(c.op) + ")"}));
        EXPECT_EQ(socket->bodies, (Calls{c.body}));
        EXPECT_EQ(socket->sentTo, (Calls{"m.1"}));
        EXPECT_EQ(reports, c.reported ? Calls{"sent"} : Calls{});
    }
}

TEST_F(MatchOutboxTest, ASendThatCannotGoOutReportsNotSent) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        bool reachedSocket;
    };
    // Each case undoes its breakage after it; the hub's removal comes last.
    const Case cases[] = {
        {"the socket fails", [this] { socket->failSends = true; }, true},
        {"no current match", [this] { hub->match.reset(); }, false},
        {"no live hub",
         [this] {
             engine::Object::Destroy(hub->gameObject());
             harness.RunFrames(1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        c.breakIt();
        Log().clear();
        game->state().Apply(SendMove{MoveRecord{14, 2, std::vector<int>{14}, -1, 1}, "m.1", 7, 1},
                            Done());
        game->state().Apply(SendGuess{3}, Done());
        game->state().Apply(SendBotGuess{}, Done());
        harness.RunFrames(1);
        EXPECT_EQ(reports, (Calls{"not sent", "not sent", "not sent"}));
        // A failing socket is still called, so the three ops are logged and then reported as not
        // sent. With no match or no hub the send stops earlier and the log stays empty.
        EXPECT_EQ(Log(), c.reachedSocket ? (Calls{"send(1)", "send(5)", "send(55)"}) : Calls{});
        EXPECT_NE(capture.text().find("Error while sending match state"), std::string::npos);
        reports.clear();
        socket->failSends = false;
        // TryGet yields null once the hub is destroyed, so the last case skips this repair. The
        // earlier ones get match "m.1" back.
        if (auto* live = NakamaManager::Inst.TryGet()) {
            live->match = backend::Match{};
            live->match->matchId = "m.1";
        }
    }
}

}  // namespace
}  // namespace forest::matchtest
