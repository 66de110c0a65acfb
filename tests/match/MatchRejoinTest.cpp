/*
 * Covers how the match hub recovers from a lost connection and how it gets back to the menu. The
 * first tests run the reconnect ladder, whose probe is replaced by scripted answers; depending on
 * the answer and the hub's state it rejoins, resyncs, shows the disconnect panel or logs in again.
 * The next ones make the rejoin itself fail, and the rest leave, cancel or quit and expect the
 * same menu state at the end. Most checks read the shared call log, so a test clears it before the
 * step it wants to look at. Async hub calls are started with Forget, and frames are then run to
 * let them finish.
 */
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchHubFixture.h"
#include "engine/Time.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;

// Matches a whole log entry at any position, for tests where the order of calls does not matter.
bool Has(const std::string& call) {
    return std::find(Log().begin(), Log().end(), call) != Log().end();
}

class MatchRejoinTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        // Replaces the real probe, so it must come after the base SetUp has made the hub. Each
        // call takes the front of answers, and an empty list means Failed: with {Connected} the
        // first probe connects and a second one would fail. A test that sets no answers therefore
        // has a socket that stays down.
        hub->core.ConnectSocketAsyncPing = [this] {
            probeTimes.push_back(engine::Time::time());
            Note("probe");
            const SocketReconnectResult answer =
                answers.empty() ? SocketReconnectResult::Failed : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return engine::FromResult(answer);
        };
    }

    // After an exit the hub is back in the menu state.
    void ExpectMenuState() {
        EXPECT_FALSE(hub->imInGame);
        EXPECT_FALSE(hub->matchMaking);
        EXPECT_FALSE(hub->matchMakerTicket);
        EXPECT_FALSE(hub->IsSubscribedToMatchStates());
        EXPECT_FALSE(hub->match.has_value());
        // The stored id is what a later login rejoins by, so it has to be empty after an exit or
        // the player would be sent back into the match they left.
        EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), "");
        EXPECT_TRUE(Active(hub->menu));
        EXPECT_FALSE(Active(hub->game));
        EXPECT_TRUE(hub->Pos.empty());
    }

    // Used up from the front, one per probe.
    std::vector<SocketReconnectResult> answers;
    // Engine time of each probe, from which the spacing is checked.
    std::vector<double> probeTimes;
};

// ---- the reconnect ladder ----------------------------------------------------------------------

TEST_F(MatchRejoinTest, ASocketThatStaysDownIsProbedNineTimesTwoSecondsApartThenLoggedInAgain) {
    // Latched inside the loop, because the sign is off again by the time the loop ends.
    bool signSeen = false;
    engine::Forget(hub->ConnectSocketAgain());
    // Nine probes two seconds apart span about 16 seconds. The loop keeps running after the login,
    // so a tenth probe would show up in the count.
    for (int i = 0; i < 30 * 60; ++i) {
        harness.RunFrame();
        signSeen = signSeen || hub->wifiStatus->activeSelf();
    }
    ASSERT_EQ(probeTimes.size(), 9u);
    for (std::size_t i = 1; i < probeTimes.size(); ++i)
        EXPECT_NEAR(probeTimes[i] - probeTimes[i - 1], 2.0, 0.05) << "probe " << i;
    EXPECT_TRUE(signSeen);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "ConnectAsync()"), 1);
    EXPECT_EQ(Log().back(), "ConnectAsync()");
    EXPECT_EQ(hub->counterError, 0);
    EXPECT_FALSE(hub->wifiStatus->activeSelf());
}

TEST_F(MatchRejoinTest,
       AReconnectedSocketRejoinsTheRememberedMatchAndAStillConnectedOneOnlyResyncs) {
    // With no match in memory, the id to rejoin can come from the stored "m.5" alone.
    hub->match.reset();
    engine::Prefs::SetString("MatchmakerMatched", "m.5");
    answers = {SocketReconnectResult::Connected};
    // An error count of 3 and a visible sign stand for a ladder already under way; a successful
    // reconnect has to clear both.
    hub->counterError = 3;
    hub->wifiStatus->SetActive(true);
    engine::Forget(hub->ConnectSocketAgain());
    harness.RunFrames(2);
    // The join comes before the resync request, which goes out on the match just joined.
    EXPECT_EQ(Log(), (Calls{"probe", "join(m.5)", "SetStatus()", "send(999)"}));
    EXPECT_EQ(hub->matchmakerMatched, "m.5");
    EXPECT_TRUE(hub->IsSubscribedToMatchStates());
    EXPECT_TRUE(Active(hub->game));
    EXPECT_FALSE(Active(hub->menu));
    EXPECT_FALSE(Active(hub->wifiStatus));
    EXPECT_EQ(hub->counterError, 0);

    Log().clear();
    // The socket never dropped and the match is still held, so there is no second join, just the
    // resync.
    answers = {SocketReconnectResult::AlreadyConnected};
    engine::Forget(hub->ConnectSocketAgain());
    harness.RunFrames(2);
    EXPECT_EQ(Log(), (Calls{"probe", "send(999)"}));
}

TEST_F(MatchRejoinTest, ADropDuringASearchEndsOnTheMenuWithTheDisconnectPanel) {
    // A search has no match to return to. Even though the probe connects, no join is logged and
    // the search ends.
    hub->matchMaking = true;
    answers = {SocketReconnectResult::Connected};
    engine::Forget(hub->ConnectSocketAgain());
    harness.RunFrames(2);
    EXPECT_EQ(Log(), (Calls{"probe", "HideLoading()"}));
    EXPECT_FALSE(hub->matchMaking);
    EXPECT_TRUE(Active(hub->menu));
    EXPECT_TRUE(Active(hub->error));
    EXPECT_FALSE(Active(hub->game));
}

// ---- failed rejoins
// ------------------------------------------------------------------------------

TEST_F(MatchRejoinTest, FailedRejoinsByPathStateAndMessage) {
    // Inputs first: which path rejoins, the hub's two flags and the error text of the join. The
    // remaining fields are the expected outcome.
    struct Case {
        const char* name;
        bool inGameLadder;  // the ladder's rejoin (else the login's)
        bool inGame;
        bool searching;
        std::string message;
        bool remembered;  // the id is still stored afterwards
        bool exitShown;
        bool sendsFullState;
        bool menuWithError;
    };
    // The message decides whether the id is kept: "Match not found" forgets it, "timeout" keeps it
    // for another try. In a game, a match that is gone shows the exit panel, while another error
    // asks for the full state with send(9). The menu with the error panel appears in one row: the
    // ladder during a search when the match is gone. The same search with "timeout" changes
    // neither panel.
    const Case cases[] = {
        {"login, not in game, gone", false, false, false, "Match not found", false, false, false,
         false},
        {"login, in game, gone", false, true, false, "Match not found", false, true, false, false},
        {"login, not in game, other", false, false, false, "timeout", true, false, false, false},
        {"login, in game, other", false, true, false, "timeout", true, false, true, false},
        {"ladder, searching, gone", true, false, true, "Match not found", false, false, false,
         true},
        {"ladder, in game, gone", true, true, false, "Match not found", false, true, false, false},
        {"ladder, neither, gone", true, false, false, "Match not found", false, false, false,
         false},
        {"ladder, in game, other", true, true, false, "timeout", true, false, true, false},
        {"ladder, searching, other", true, false, true, "timeout", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        LogCapture capture;
        // The hub is shared by all rows, so the panels are hidden first, and the things a failed
        // rejoin must clear are set to the opposite of what is expected.
        for (auto* o : {&hub->exit, &hub->menu, &hub->error, &hub->game}) (*o)->SetActive(false);
        hub->canceling->SetActive(true);
        hub->returnToGame->SetActive(true);
        hub->backButton->SetInteractable(false);
        hub->SubscribeMatchStates();
        hub->imInGame = c.inGame;
        hub->matchMaking = c.searching;
        engine::Prefs::SetString("MatchmakerMatched", "m.5");
        // Scripts the next join to fail with this text.
        socket->joins = {c.message};
        if (c.inGameLadder) {
            engine::Forget(hub->JoinMatchAgineInGame("m.5"));
        } else {
            hub->ConectedAgin();
        }
        harness.RunFrames(1);
        EXPECT_NE(capture.text().find("Couldn't join match: " + c.message), std::string::npos);
        EXPECT_FALSE(hub->IsSubscribedToMatchStates());
        EXPECT_TRUE(hub->backButton->interactable());
        EXPECT_FALSE(Active(hub->canceling));
        EXPECT_FALSE(Active(hub->returnToGame));
        EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), c.remembered ? "m.5" : "");
        EXPECT_EQ(Active(hub->exit), c.exitShown);
        EXPECT_EQ(Has("send(9)"), c.sendsFullState);
        EXPECT_EQ(Active(hub->error), c.menuWithError);
        if (c.menuWithError) {
            EXPECT_TRUE(Active(hub->menu));
            EXPECT_FALSE(hub->matchMaking);
        }
    }
}

TEST_F(MatchRejoinTest, ALoginWithARememberedMatchRejoinsAndAsksForTheFullState) {
    // As after a fresh start: no match in memory, just the stored id.
    hub->match.reset();
    engine::Prefs::SetString("MatchmakerMatched", "m.5");
    hub->ConectedAgin();
    harness.RunFrames(1);
    // The login path asks for the full state with op 9, where the ladder's rejoin asks for a
    // resync with op 999.
    EXPECT_EQ(Log(), (Calls{"join(m.5)", "SetStatus()", "send(9)"}));
    EXPECT_TRUE(Active(hub->game));
    EXPECT_TRUE(hub->IsSubscribedToMatchStates());
    Log().clear();
    // An empty stored id means there is nothing to rejoin, so the login makes no call at all.
    engine::Prefs::SetString("MatchmakerMatched", "");
    hub->ConectedAgin();
    EXPECT_EQ(Log(), Calls{});
}

// ---- leaving and cancelling
// ------------------------------------------------------------------------

TEST_F(MatchRejoinTest, ServerLeaveInAMatchLeavesAndReturnsAndOutOfOneOnlyReturns) {
    StartMatch({"me", "bob"});
    hub->SubscribeMatchStates();
    // The body is not JSON on purpose: this op has to work without parsing it.
    Dispatch(MatchOpCode::Leave, "ignored body");
    harness.RunFrames(2);
    EXPECT_TRUE(Has("leave(m.1)"));
    EXPECT_TRUE(Has("removeAll()"));
    EXPECT_EQ(hub->matchmakerMatched, "");
    ExpectMenuState();

    Log().clear();
    hub->SubscribeMatchStates();
    // The first leave already took the hub out of the match, so this one runs the return to the
    // menu without a leave call.
    Dispatch(MatchOpCode::Leave, "");
    harness.RunFrames(2);
    EXPECT_FALSE(Has("leave(m.1)")) << "no leave call out of a match";
    EXPECT_TRUE(Has("ResetRoomSlots()")) << "the return to the menu ran";
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, AFailedLeaveOnTheServersLeaveStillReturnsToTheMenu) {
    StartMatch({"me", "bob"});
    // Scripts the next leave call to fail. The player must still reach the menu, or a dead socket
    // would keep them in the match.
    socket->leaves = {"socket closed"};
    Dispatch(MatchOpCode::Leave, "");
    harness.RunFrames(2);
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, ServerCancelIsIgnoredInAGameAndEndsASearch) {
    StartMatch({"me", "bob"});
    Dispatch(MatchOpCode::CancelMatchmaking, "");
    harness.RunFrames(2);
    EXPECT_EQ(Log(), Calls{});
    EXPECT_TRUE(hub->imInGame);

    // Ends the game but keeps the match, which is why "leave(m.1)" can be expected below.
    hub->ResetNakama();
    hub->matchMaking = true;  // a waiting room: the search is still on
    hub->matchMakerTicket = true;
    hub->_table = "city4";
    hub->SubscribeMatchStates();
    Log().clear();
    Dispatch(MatchOpCode::CancelMatchmaking, "");
    harness.RunFrames(2);
    // Stops the test before the indexing below if the log is too short. Entries after the third
    // belong to the return to the menu.
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "leave(m.1)");
    EXPECT_EQ(Log()[1], "removeAll()");
    EXPECT_EQ(Log()[2], "DesignEvent(MatchMaking:city4:cancel)");
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, AFailedLeaveOnTheServersCancelStillReturnsToTheMenu) {
    hub->matchMakerTicket = true;
    hub->canceling->SetActive(true);
    socket->leaves = {"socket closed"};
    Dispatch(MatchOpCode::CancelMatchmaking, "");
    harness.RunFrames(2);
    // The cancel event follows a leave that worked; after a failed one it is skipped, though the
    // menu is still restored.
    EXPECT_FALSE(Has("DesignEvent(MatchMaking:city1:cancel)"));
    EXPECT_FALSE(Active(hub->canceling));
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, ExitGameReturnsToTheMenuAlsoWhenTheLeaveFails) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "leave fails" : "leave succeeds");
        hub->imInGame = false;
        StartMatch({"me", "bob"});
        hub->SubscribeMatchStates();
        if (fails) socket->leaves = {"socket closed"};
        engine::Forget(hub->ExitGame());
        harness.RunFrames(2);
        EXPECT_TRUE(Has("leave(m.1)"));
        // removeAll() comes after a successful leave, so it is missing when the leave fails. The
        // menu state is the same either way.
        EXPECT_EQ(Has("removeAll()"), !fails);
        ExpectMenuState();
    }
}

TEST_F(MatchRejoinTest, CancelWithNoCurrentMatchGoesBackToTheMenuWithTheError) {
    hub->match.reset();
    hub->matchMaking = true;
    engine::Forget(hub->RemoveMatchMakeSend());
    harness.RunFrames(2);
    // Without a match there is nothing to send the cancel on and no server answer to wait for, so
    // the hub returns at once and shows the error.
    EXPECT_FALSE(Has("send(888)"));
    EXPECT_TRUE(Active(hub->error));
    EXPECT_FALSE(Active(hub->canceling));
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, CancelInAWaitingRoomSendsAndWaitsForTheServer) {
    hub->matchMaking = true;
    engine::Forget(hub->RemoveMatchMakeSend());
    harness.RunFrames(2);
    EXPECT_EQ(Log(), (Calls{"send(888)"}));
    EXPECT_FALSE(hub->backButton->interactable());
    EXPECT_TRUE(Active(hub->canceling));
    // Still searching: the server's cancel message is what ends the search, not this request.
    EXPECT_TRUE(hub->matchMaking);
}

TEST_F(MatchRejoinTest, InMatchQuitSendsLeaveAndTheDisconnectButtonBoots) {
    hub->LeaveMatch();
    hub->error->SetActive(true);
    hub->serverOff->SetActive(true);
    hub->CloseError();
    // No frames are run, so both calls must act immediately. The quit sends op 8, and closing the
    // error loads the login scene and hides both panels.
    EXPECT_EQ(Log(), (Calls{"send(8)", "LoadScene(login)"}));
    EXPECT_FALSE(Active(hub->error));
    EXPECT_FALSE(Active(hub->serverOff));
}

// ---- the return to the menu
// ------------------------------------------------------------------------

TEST_F(MatchRejoinTest, ReturnAfterAMatchRunsItsStepsInOrderAndTakesOneUseOffTheLooks) {
    // With both switched on, the expected list ends in the two event calls.
    ports->itemEvent = true;
    ports->winLadder = true;
    StartMatch({"me", "bob"});
    // Sets the turn counter to 6, which is checked again after the return.
    Dispatch(MatchOpCode::Turn, R"({"Turn":"me","Sender":"bob","TurnPass":2,"allTurnNumber":6})");
    Log().clear();
    hub->ShowMainMenu();
    // ShowMainMenu queues its work for the main thread, so nothing has happened until Drain() runs
    // it. A test that skips the drain or a frame would look at the old state.
    EXPECT_EQ(Log(), Calls{}) << "posted, not run";
    engine::MainThread::Drain();
    // The whole list is compared, so moving, adding or dropping a step fails here. The players and
    // the board are reset before BackToGame(), and the rewards and events are fetched after it.
    EXPECT_EQ(Log(), (Calls{"move(me).ResetScenes()", "Key(key).ResetGame()", "ResetRoomSlots()",
                            "RankInGameManager(rank).ResetRank()",
                            "GameManager.Apply(Pos,box,image,currentImageNumber,turn,dice1,dice2)",
                            "BackToGame()", "DecSkin()", "GetMissionAfterReward()",
                            "GetEventAfterGame()", "GetEventAfterGameVer2()"}));
    const MatchState& m = Fields();
    EXPECT_TRUE(m.Pos.empty());
    EXPECT_EQ(m.turn, "");
    EXPECT_EQ(m.allTurnNumber, 6) << "the turn counter outlives the match";
    EXPECT_TRUE(hub->allPlayer.empty());
    EXPECT_FALSE(hub->opponentReady);
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, ReturnAfterACancelledSearchTakesNoUseOffTheLooks) {
    hub->matchMakerTicket = true;
    Dispatch(MatchOpCode::CancelMatchmaking, "");
    harness.RunFrames(2);
    // No match was played, so the looks must not lose a use. Compare the return after a match,
    // where DecSkin() is logged.
    EXPECT_FALSE(Has("DecSkin()"));
    ExpectMenuState();
}

TEST_F(MatchRejoinTest, AStateQueuedBeforeTheReturnMeetsEmptySeatTables) {
    StartMatch({"me", "bob"});
    // Empties the seat tables first, so that the Move below arrives as a late message from the
    // finished match.
    hub->ShowMainMenu();
    engine::MainThread::Drain();
    Log().clear();
    LogCapture capture;
    Dispatch(MatchOpCode::Move, R"({"Turn":"bob","Position":3,"allTurnNumber":1})");
    // The turn counter is still applied, but bob has no seat any more, so his position is dropped
    // with a log message instead of being looked up in an empty table.
    EXPECT_EQ(Log(), (Calls{"GameManager.Apply(allTurnNumber)"}));
    EXPECT_NE(capture.text().find("no seat for user bob"), std::string::npos);
}

}  // namespace
}  // namespace forest::matchtest
