// A whole match on the online board against the game master's rules: this client and three
// server bots, this client playing the bots. The test carries the states both ways: what the
// game master sends goes through the stand-in dispatcher, what this client sends goes back.
#include "offline/AiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardFile.h"
#include "board/TurnRig.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MatchOpCode.h"
#include "offline/AiRig.h"
#include "testkit/BoardRouter.h"
#include "testkit/server/GameMasterMatch.h"

namespace forest::Ai {
namespace {

using forest::testing::TurnRig;

// Joins the client's rig and a game master in one process. Dispatch carries messages from the game
// master to the client, Forward carries the client's messages back, and PlayOwnTurn presses the
// local player's buttons.
struct WholeMatch {
    TurnRig rig{LoadBoardFile(BoardFilePath("online"))};
    engine::Behaviour* hub = nullptr;
    std::unique_ptr<testkit::BoardRouter> router;
    std::vector<AiManager*> brains;
    testkit::GameMasterMatch gm;
    testkit::MatchUser me{"u1", "me", ""};
    // Index of the first entry in router->sent not yet given to the game master. The list is read
    // on from here and not emptied, so each entry goes over once.
    size_t forwarded = 0;
    // Turn number of the local player's last guess, -1 before the first; it stops a second guess
    // in the same turn.
    int guessedTurn = -1;
    bool ended = false;
    int botMoves = 0;
    int botGuesses = 0;

    // A single card wins, which keeps the match short enough to finish within the time limit.
    static testkit::GameMasterRules Rules() {
        testkit::GameMasterRules r;
        r.cardsToWin = 1;
        return r;
    }

    WholeMatch()
        : gm({"t", 4, 0, {}, false}, Rules(), testkit::GameBoard::Online(),
             {{"bot_ali"}, {"bot_sara"}, {"bot_reza"}}, 1231) {
        hub = engine::GameObject::Create("Hub")->AddComponent<engine::Behaviour>();
        router = std::make_unique<testkit::BoardRouter>(*rig.controller, *rig.key, nullptr, nullptr,
                                                        rig.match, *hub);
        // The controller keeps the rig's services and is bound again with the router as its
        // outlet; the key gets the same router, so both report to one place.
        BoardServices s = rig.controller->services();
        rig.controller->Bind(rig.board, &rig.match, s, router.get());
        rig.key->Bind(&rig.match, router.get());
        rig.controller->ResetScenes();
    }

    // Simulated engine time in milliseconds. The game master and the client run on this one clock,
    // so a 0.05 s frame moves both on by 50 ms.
    std::int64_t Now() const { return static_cast<std::int64_t>(engine::Time::time() * 1000); }

    // Rebuilds the seats in the order of pos. The local player gets a seat without pawn or brain,
    // and its entry in brains stays null; each other name gets a full set of objects. Indexes in
    // brains therefore match seat numbers.
    void Seat(const std::vector<std::string>& pos) {
        router->seats.clear();
        brains.assign(pos.size(), nullptr);
        for (size_t i = 0; i < pos.size(); ++i) {
            if (pos[i] == "me") {
                router->seats.push_back({"me", nullptr});
                continue;
            }
            const auto seat = forest::Ai::testing::MakeSeat(rig, *router);
            router->seats.push_back({pos[i], seat.face, false, 3, seat.pawn, seat.brain});
            brains[i] = seat.brain;
        }
    }

    // Turns each message from the game master into the router call for it. Fields that may be
    // absent fall back to empty values, and codes with no case are ignored.
    void Dispatch(const testkit::MatchOut& out) {
        const std::string& d = out.data;
        switch (out.op) {
            case MatchOpCode::Start: {
                const auto r = MatchMessageStartGame::Parse(d);
                MatchState m;
                m.image = r.Image.value_or(std::vector<int>{});
                m.box = r.Box.value_or(std::vector<int>{});
                m.items = r.Items.value_or(std::vector<int>{});
                m.Pos = r.Pos.value_or(std::vector<std::string>{});
                m.turn = r.Turn.value_or("");
                m.currentImageNumber = r.CurrentImageNumber;
                m.dice1 = r.Dice1;
                m.dice2 = r.Dice2;
                m.BotUserHandle = r.BotUserHandle.value_or("");
                m.allTurnNumber = r.allTurnNumber;
                m.matchId = "whole";
                // The seats are made from the same Pos list before Start, so the router already
                // holds them when the match begins.
                Seat(m.Pos);
                router->Start(m, {});
                break;
            }
            case MatchOpCode::Turn:
            case MatchOpCode::Kicked: {
                const auto r = MatchMessageTurn::Parse(d);
                router->TurnState(r.Turn.value_or(""), r.Dice1, r.Dice2, r.TurnPass);
                break;
            }
            case MatchOpCode::TurnWithBots:
            case MatchOpCode::BotTurn: {
                const auto r = MatchMessageTurnBot::Parse(d);
                // True when the message names this client as the one that plays the bots. A
                // BotTurn message goes to its own router call, which takes neither this flag nor
                // the pass count.
                const bool handler = r.BotUserHandle.value_or("") == "me";
                std::vector<int> seen = r.Memories.value_or(std::vector<int>{});
                if (out.op == MatchOpCode::BotTurn) {
                    router->BotTurn(r.Turn.value_or(""), r.Dice1, r.Dice2, seen);
                } else {
                    router->TurnState(r.Turn.value_or(""), r.Dice1, r.Dice2, r.TurnPass, handler,
                                      seen);
                }
                break;
            }
            case MatchOpCode::Move: {
                router->Echo(forest::Ai::testing::EchoOf(MatchMessageMoveBack::Parse(d)));
                break;
            }
            case MatchOpCode::Guess:
            case MatchOpCode::BotGuess: {
                const auto r = MatchMessagekeyHandler::Parse(d);
                GuessResult g{r.CurrentImageNumber, r.Guess, r.ImageNumber, r.TrueAnswer, r.Sender};
                router->Guess(g);
                // The result reaches the router first. Then, after a bot's right guess, that bot's
                // brain checks whether it has already seen the card now sought. A missing sender
                // gives -1, and the null test leaves out the local player, who has no brain.
                const int seat = r.Sender ? rig.match.SeatOf(*r.Sender) : -1;
                if (out.op == MatchOpCode::BotGuess && r.Guess && seat > 0 &&
                    brains[static_cast<size_t>(seat)]) {
                    brains[static_cast<size_t>(seat)]->CheckForCurrentSee();
                }
                break;
            }
            case MatchOpCode::Result:
            case MatchOpCode::Places:
                ended = true;
                break;
            default:
                break;
        }
    }

    // The local player plays its own turns: rolls, takes the first lit tile, guesses once on
    // the key with the first tree.
    void PlayOwnTurn() {
        // Takes at most one action per call, and the loop calls it once per frame, so the client
        // can react before the next press.
        move& c = *rig.controller;
        if (!c.MyTurn()) return;
        const int turn = rig.Match().allTurnNumber;
        // Guessing comes before rolling. The turn number is stored before the press, because the
        // hint may still show in later frames while the answer is on its way.
        if (c.keyPositionActivate && rig.key->hint->activeSelf() && guessedTurn != turn) {
            guessedTurn = turn;
            rig.trees[0]->OnMouseDown();
            return;
        }
        if (c.diceRoll->activeSelf()) {
            c.DiceRoll();
            return;
        }
        // With no path lit there is nothing to press yet, so the turn waits for a later frame.
        if (!c.ActivePathStatus()) return;
        const BoardModel& b = rig.board->model();
        for (int i = 0; i < b.size(); ++i) {
            // The lowest lit index is taken. This is no clever play, but it makes the local
            // player's choice depend on the board alone.
            if (b[i].pathActivate) {
                rig.board->Tile(i)->OnMouseDown();
                return;
            }
        }
    }

    void Forward() {
        // The size is read again on each pass, so a message added while another is being delivered
        // goes out in the same call.
        while (forwarded < router->sent.size()) {
            const std::string& s = router->sent[forwarded++];
            // An entry is the operation number, a space and the body. Only the first space splits
            // it, so spaces inside the body survive.
            const size_t space = s.find(' ');
            const std::int64_t op = std::stoll(s.substr(0, space));
            const std::string body = s.substr(space + 1);
            // Every bot handle here contains "bot" and the local name does not, so the current
            // turn's name tells whose move this is.
            const bool botTurn = rig.Match().turn.find("bot") != std::string::npos;
            if (op == MatchOpCode::Move && botTurn) ++botMoves;
            if (op == MatchOpCode::BotGuess) ++botGuesses;
            // Bot moves and guesses also go out in the name of this client's user, since it plays
            // for them.
            gm.State(me, op, body, Now());
        }
    }
};

TEST(BotHandlerMatch, AWholeMatchAgainstThreeServerBotsRunsToItsEnd) {
    engine::Random::Seed(99);
    WholeMatch w;
    w.rig.harness.SetFrameSeconds(0.05);
    ASSERT_FALSE(w.gm.Join(w.me, w.Now()).has_value());
    w.gm.Presence(w.me, true, w.Now());
    // The limit is simulated time: 3600 s at 0.05 s per frame is about 72,000 passes, so a stuck
    // match ends in a failed check instead of a hang.
    const double limit = engine::Time::time() + 3600;
    while (!w.ended && engine::Time::time() < limit) {
        // The order makes one round trip: the game master advances, its messages arrive, a frame
        // runs, the player acts, and the client's messages go back. Replies are picked up on the
        // next pass.
        w.gm.Tick(w.Now());
        for (const testkit::MatchOut& out : w.gm.TakeOutgoing()) {
            // An empty target list means the message is for everyone; otherwise it must name this
            // user, or it is skipped.
            if (!out.targets.empty() &&
                std::find(out.targets.begin(), out.targets.end(), "u1") == out.targets.end()) {
                continue;
            }
            w.Dispatch(out);
        }
        w.rig.harness.RunFrame();
        w.PlayOwnTurn();
        w.Forward();
    }
    std::string reasons;
    for (const std::string& r : w.gm.RejectionReasons()) reasons += r + "\n";
    EXPECT_TRUE(w.ended) << "no result after an hour of play";
    EXPECT_EQ(w.gm.phase(), testkit::GameMasterMatch::Phase::Ended);
    // The match ending is not enough: every message sent must also have been accepted. The
    // collected reasons are printed if one was not.
    EXPECT_EQ(w.gm.Rejections(), 0u) << reasons;
    // The match could end through the local player alone, so these counts prove that bot turns
    // were really played and that at least one bot guess was sent.
    EXPECT_GT(w.botMoves, 10);
    EXPECT_GE(w.botGuesses, 1);
}

}  // namespace
}  // namespace forest::Ai
