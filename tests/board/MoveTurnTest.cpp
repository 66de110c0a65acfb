/*
 * Follows the controller through whole turns: roll, tap, server echo, walk, second die, rejoin,
 * guess and tips. The tests push server messages in by calling the controller directly, advance
 * time with the harness, and read the results from the controller, the match state, the outbox
 * (what was sent) and the peers' call log. Order matters throughout: a move must be rolled and
 * tapped before its echo, and several checks sit just before and just after a delay to pin its
 * length.
 */
#include "board/move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Transform.h"

namespace forest {
namespace {

using testing::TurnRig;

// Builds an echo of my own move after which the turn stays mine. The dice arguments are what is
// left to play, with 0 for a spent die: after a roll of 3 and 5 with die 1 used, they are 0 and 5.
// Fields not set here keep their defaults, so a test changes just the one it is about.
MoveEcho EchoOf(int position, std::vector<int> route, int dice1 = 0, int dice2 = 0) {
    MoveEcho e;
    e.Position = position;
    e.Sender = "me";
    e.Turn = "me";
    e.IdPos = std::move(route);
    e.Dice1 = dice1;
    e.Dice2 = dice2;
    return e;
}

engine::Vector3 PawnAt(TurnRig& rig) {
    return rig.controller->player->transform()->position();
}

TEST(TurnCycle, RollLightsTilesThreeSecondsAfterTheTapAndIsInertOffTurn) {
    TurnRig rig;
    rig.services.turn = "rival";
    // These dice stay in place for the later roll on my turn, which is why the doubles banner is
    // expected there. Off turn, the 4 s wait outlasts the three-second delay, so a roll that had
    // started anyway would show up as lit tiles.
    rig.controller->CallBackDice(2, 2);
    rig.controller->DiceRoll();
    EXPECT_FALSE(rig.controller->dice3d->activeSelf());
    rig.harness.RunFor(4);
    EXPECT_FALSE(rig.controller->ActivePathStatus());

    rig.services.turn = "me";
    rig.controller->ChangeYourTurn();
    EXPECT_TRUE(rig.controller->diceRoll->activeSelf());
    EXPECT_EQ(rig.controller->profileManager->timer, "19");
    rig.controller->DiceRoll();
    EXPECT_TRUE(rig.controller->dice3d->activeSelf());
    // 2.9 s and then 0.2 s more bracket the three-second mark: nothing may be lit at 2.9 s, and
    // the tiles must be lit at 3.1 s.
    rig.harness.RunFor(2.9);
    EXPECT_FALSE(rig.controller->ActivePathStatus());
    EXPECT_FALSE(rig.controller->doubleDiceText->activeSelf());
    rig.harness.RunFor(0.2);
    EXPECT_TRUE(rig.controller->ActivePathStatus());
    EXPECT_FALSE(rig.controller->dice3d->activeSelf());
    EXPECT_FALSE(rig.controller->yourTurn->activeSelf());
    // Equal dice restart the doubles banner.
    EXPECT_TRUE(rig.controller->doubleDiceText->activeSelf());
}

TEST(TurnCycle, EchoWalksThePawnAndTheSecondDieLightsFiveSecondsAfterATree) {
    TurnRig rig;
    rig.RollMine(3, 5);
    // Tile() takes an index and the echo takes ids, so index 3 is the tile with id 4.
    rig.board->Tile(3)->OnMouseDown();  // tree on 4 by die 1
    ASSERT_EQ(rig.outbox.sends.size(), 1u);
    MoveEcho echo = EchoOf(4, {2, 3, 4}, 0, 5);
    echo.TurnTime = 15;
    rig.controller->InstanceServerMove(echo);
    // A good echo confirms the move, so the record kept for a resend is dropped and the match
    // takes over the new position.
    EXPECT_FALSE(rig.Match().keptMove.has_value());
    EXPECT_EQ(rig.Match().positionId, (std::vector<int>{4}));
    EXPECT_EQ(rig.controller->profileManager->timer, "15");
    EXPECT_TRUE(rig.controller->profileManager->timerShow);
    EXPECT_TRUE(rig.controller->myUnderTurn);
    ASSERT_TRUE(rig.harness.RunUntil([&] { return rig.Here() == 4; }, 3));
    rig.harness.RunFor(0.6);
    EXPECT_TRUE(rig.reveal->tree->activeSelf());  // the peek runs
    // Counted from the moment the pawn is on 4: 0.6 + 4.2 = 4.8 s is still dark, and 0.3 s more
    // makes 5.1 s, past the five-second wait.
    rig.harness.RunFor(4.2);
    EXPECT_FALSE(rig.controller->ActivePathStatus());
    rig.harness.RunFor(0.3);
    EXPECT_TRUE(rig.controller->ActivePathStatus());
    EXPECT_TRUE(rig.controller->yourSecondDice->activeSelf());
    EXPECT_FALSE(rig.controller->myUnderTurn);
    EXPECT_EQ(rig.controller->memoriesMe, (std::vector<int>{0}));
    const engine::Vector3 p = PawnAt(rig);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 0.55f);
}

TEST(TurnCycle, EchoWithoutTurnTimeLeavesTheTimerStopped) {
    TurnRig rig;
    rig.RollMine(2, 4);
    rig.board->Tile(2)->OnMouseDown();
    // The tap has already stopped the timer, and this echo leaves TurnTime unset. In the test
    // above, TurnTime 15 is what starts it again.
    rig.controller->InstanceServerMove(EchoOf(3, {2, 3}, 0, 4));
    EXPECT_FALSE(rig.controller->profileManager->timerShow);
}

TEST(TurnCycle, AnotherSeatsRollDuringMyWalkShowsAfterIt) {
    TurnRig rig;
    rig.RollMine(2, 4);
    rig.board->Tile(2)->OnMouseDown();
    rig.controller->InstanceServerMove(EchoOf(3, {2, 3}));
    engine::GameObject* hub = engine::GameObject::Create("Hub");
    auto* host = hub->AddComponent<engine::Behaviour>();
    // The display starts while myUnderTurn is still set by my walk. It has to wait rather than
    // give up, so the seat is untouched after 1 s but shows 6 and 1 once the walk has ended.
    host->StartCoroutine(rig.controller->OtherClientRolling(6, 1, false, {}, "rival"));
    rig.harness.RunFor(1);
    EXPECT_EQ(rig.peers.Count("UndimSeat 1"), 0);
    ASSERT_TRUE(rig.harness.RunUntil([&] { return !rig.controller->myUnderTurn; }, 3));
    rig.harness.RunFor(4);
    EXPECT_EQ(rig.peers.Count("UndimSeat 1"), 1);
    EXPECT_EQ(rig.peers.Count("SetSeatDice 1 6,1 20"), 1);
    EXPECT_EQ(rig.controller->clientDice1, 6);
}

struct BadEchoCase {
    const char* name;
    MoveEcho echo;
};

// Without a capture the echo's captive name is not read: an empty one (as a server may write for
// none) still walks the own pawn.
TEST(OwnEcho, AnEmptyCaptiveNameWithoutACaptureStillWalks) {
    TurnRig rig;
    rig.RollMine(2, 4);
    rig.board->Tile(2)->OnMouseDown();
    // The tap has already put its move into the outbox. Clearing it means that anything found
    // later, such as a resync request, was caused by the echo.
    rig.outbox.sends.clear();
    MoveEcho echo = EchoOf(3, {2, 3});
    echo.Kick = false;
    echo.KickName = "";
    rig.controller->InstanceServerMove(echo);
    rig.harness.RunFor(3);
    EXPECT_TRUE(rig.outbox.sends.empty());
    EXPECT_EQ(rig.Here(), 3);
}

TEST(OwnEcho, BadEchoChangesNothingAndAsksForOneResync) {
    // Ids on this board run from 1 to 9, so 40 as a target and 0 inside a route are both off the
    // board. The four echoes otherwise match the valid move to 3, so each has a single reason to
    // be refused.
    MoveEcho offBoard = EchoOf(40, {2, 3});
    MoveEcho unseatedMover = EchoOf(3, {2, 3});
    unseatedMover.Sender = "nobody";
    MoveEcho unseatedCaptive = EchoOf(3, {2, 3});
    unseatedCaptive.Kick = true;
    unseatedCaptive.KickName = "ghost";
    MoveEcho routeOffBoard = EchoOf(3, {0, 3});
    const BadEchoCase cases[] = {{"off-board target", offBoard},
                                 {"unseated mover", unseatedMover},
                                 {"unseated captive", unseatedCaptive},
                                 {"off-board route tile", routeOffBoard}};
    for (const BadEchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRig rig;
        rig.RollMine(2, 4);
        rig.board->Tile(2)->OnMouseDown();
        rig.outbox.sends.clear();
        rig.controller->InstanceServerMove(c.echo);
        rig.harness.RunFor(2);
        // Exactly one entry: a bad echo must not ask twice, nor send the move again by itself.
        EXPECT_EQ(rig.outbox.sends, std::vector<std::string>{"resync"});
        EXPECT_EQ(rig.Here(), 1);
        EXPECT_FALSE(rig.controller->myUnderTurn);
        EXPECT_TRUE(rig.Match().positionId.empty());
        // Unlike a good echo, a refused one leaves the kept record in place, because the move is
        // still unconfirmed.
        EXPECT_TRUE(rig.Match().keptMove.has_value());
    }
}

TEST(RejoinResend, TheKeptRecordGoesAgainOnlyInItsMatchAndTurn) {
    const std::string sent =
        R"(move {"Position":4,"Dice":3,"IdPos":[2,3,4],"TreeSee":7,"Steps":3})";
    const struct {
        const char* name;
        const char* matchId;
        int turnNumber;
        // When true, OffUi() runs between the tap and the rejoin. That alone must stop the resend,
        // even though match and turn number still agree.
        bool turnStateBetween;
        bool resent;
    } cases[] = {
        {"same match and turn after a socket drop", "m1", 4, false, true},
        {"another match", "m2", 4, false, false},
        {"a later turn", "m1", 5, false, false},
        {"a turn state came between", "m1", 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRig rig;
        rig.RollMine(3, 5);
        rig.board->Tile(3)->OnMouseDown();
        ASSERT_EQ(rig.outbox.sends, std::vector<std::string>{sent});
        if (c.turnStateBetween) rig.controller->OffUi();
        // The match is copied, changed and written back, so the kept record made by the tap
        // travels along and just the match id and turn number differ from row to row.
        MatchState m = rig.Match();
        m.matchId = c.matchId;
        m.allTurnNumber = c.turnNumber;
        rig.SetMatch(m);
        // The rejoin: my turn, both dice still to play on the server.
        rig.controller->SetPlayerBackToGame(1);
        // The dice come back as 3 and 5, as if the move had never arrived. Where the record is
        // sent again, die 1 must be spent again and no tile lit, or the player could tap a second
        // move with the same die.
        rig.controller->CallBackDiceBackToGame(3, 5, 12);
        if (c.resent) {
            EXPECT_EQ(rig.outbox.sends, (std::vector<std::string>{sent, sent}));
            EXPECT_FALSE(rig.controller->dice.dice1Status);
            EXPECT_TRUE(rig.controller->dice.dice2Status);
            for (int id = 1; id <= 9; ++id) EXPECT_FALSE(rig.Tile(id).pathActivate);
        } else {
            EXPECT_EQ(rig.outbox.sends, std::vector<std::string>{sent});
        }
        // The timer takes the 12 from the rejoin call whether or not the record went out again.
        EXPECT_EQ(rig.controller->profileManager->timer, "12");
    }
}

TEST(RejoinResend, ResetDropsTheKeptRecord) {
    TurnRig rig;
    rig.RollMine(3, 5);
    rig.board->Tile(3)->OnMouseDown();
    rig.controller->ResetScenes();
    EXPECT_FALSE(rig.Match().keptMove.has_value());
    EXPECT_EQ(rig.controller->lastPathSave, kNoTile);
}

TEST(RollStop, BotDiceStopOnlyTheRollDisplays) {
    TurnRig rig;
    engine::GameObject* hub = engine::GameObject::Create("Hub");
    auto* host = hub->AddComponent<engine::Behaviour>();
    // A walk home is under way.
    rig.controller->SetPlayerBackToGame(6);
    rig.controller->GoToStart();
    host->StartCoroutine(rig.controller->OtherClientRolling(6, 6, false, {}, "rival"));
    // Starts before the first display has shown its 6 and 6, and takes its place. The walk home
    // begun above must survive this, which the pawn's final position and facing prove.
    host->StartCoroutine(rig.controller->OtherClientRolling10(4, 2, true, {}, "rival"));
    rig.harness.RunFor(3);
    EXPECT_EQ(rig.Here(), 1);
    const engine::Vector3 p = PawnAt(rig);
    EXPECT_FLOAT_EQ(p.x, rig.controller->_startPosition.x);
    EXPECT_FLOAT_EQ(p.y, rig.controller->_startPosition.y);
    EXPECT_EQ(rig.controller->playerFace->facing, kFaceDown);
    EXPECT_EQ(rig.peers.Count("SetSeatDice 1 4,2 20"), 1);
    EXPECT_EQ(rig.peers.Count("StartBotTurn 1 rival"), 1);
    // The earlier roll display of another seat ended without showing its dice.
    EXPECT_EQ(rig.peers.Count("SetSeatDice 1 6,6 20"), 0);
}

TEST(RollStop, BotDiceDuringTheIntroLeaveTheIntroRunning) {
    TurnRig rig;
    rig.services.turn = "rival";
    rig.controller->ResetScenes();
    // The intro is still running when the bot's dice arrive. If they stopped more than roll
    // displays, the tree, the canvas and the pawn checked after 7 s would not all have appeared.
    rig.controller->StartGame(false);
    engine::GameObject* hub = engine::GameObject::Create("Hub");
    hub->AddComponent<engine::Behaviour>()->StartCoroutine(
        rig.controller->OtherClientRolling10(4, 2, false, {}, "rival"));
    rig.harness.RunFor(7);
    EXPECT_TRUE(rig.trees[0]->tree->activeSelf());
    EXPECT_TRUE(rig.controller->allCanvas->activeSelf());
    EXPECT_TRUE(rig.controller->playerSprite->activeSelf());
    EXPECT_EQ(rig.peers.Count("DropSeat 1"), 1);
}

TEST(Placement, ResetMidGlideLeavesThePawnOnItsStart) {
    TurnRig rig;
    // Pawn and pet get different starts away from the origin, so a reset that mixed them up or
    // left them alone would be seen.
    rig.controller->_startPosition = {-1, -1, 0};
    rig.controller->_startPositionPet = {-2, -2, 0};
    rig.RollMine(2, 4);
    rig.board->Tile(2)->OnMouseDown();
    rig.controller->InstanceServerMove(EchoOf(3, {2, 3}));
    // After 0.1 s the pawn is still gliding. The further second after the reset gives a glide that
    // was not stopped time to drag it off its start again.
    rig.harness.RunFor(0.1);
    rig.controller->ResetScenes();
    rig.harness.RunFor(1);
    const engine::Vector3 p = PawnAt(rig);
    EXPECT_FLOAT_EQ(p.x, -1);
    EXPECT_FLOAT_EQ(p.y, -1);
    const engine::Vector3 pet = rig.controller->playerPet->transform()->position();
    EXPECT_FLOAT_EQ(pet.x, -2);
}

TEST(GuessSend, ARefusedSendGivesTheGuessBackWhileTheTurnIsMine) {
    const struct {
        const char* name;
        bool sent;
        bool turnPassesFirst;
        bool reopened;
    } cases[] = {{"sent", true, false, false},
                 {"refused on my turn", false, false, true},
                 {"refused after the turn passed", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRig rig;
        rig.controller->SetPlayerBackToGame(6);
        rig.controller->ChangeYourTurn();
        ASSERT_TRUE(rig.controller->keyPositionActivate);
        ASSERT_TRUE(rig.trees[1]->colliderPosition->activeSelf());
        rig.outbox.sent = c.sent;
        // Holds back the outcome of the send until Release(), so the checks in between see the
        // state while the answer is pending: guess mode closes at the tap, not at the answer.
        rig.outbox.hold = true;
        rig.trees[1]->OnMouseDown();
        EXPECT_EQ(rig.outbox.sends, std::vector<std::string>{"guess 11"});
        EXPECT_FALSE(rig.controller->keyPositionActivate);
        EXPECT_FALSE(rig.controller->diceRoll->activeSelf());
        // Must come before Release(), because whose turn it is when the refusal arrives decides
        // whether the guess is given back.
        if (c.turnPassesFirst) rig.services.turn = "rival";
        rig.outbox.Release();
        EXPECT_EQ(rig.controller->keyPositionActivate, c.reopened);
        EXPECT_EQ(rig.key->hint->activeSelf(), c.reopened);
        EXPECT_EQ(rig.trees[0]->colliderPosition->activeSelf(), c.reopened);
    }
}

TEST(GuessSend, TapOutsideGuessModeOrOffTurnSendsNothing) {
    TurnRig rig;
    // First refusal: guess mode was never opened. The second tap finds it open on the key tile,
    // but the turn has passed to the rival.
    rig.trees[0]->OnMouseDown();
    rig.controller->SetPlayerBackToGame(6);
    rig.controller->ChangeYourTurn();
    rig.services.turn = "rival";
    rig.trees[0]->OnMouseDown();
    EXPECT_TRUE(rig.outbox.sends.empty());
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

TEST(Tips, TimerTipInTheFirstTwoMatchesDiceTipOnlyAfterTheMissedTurnTip) {
    testing::TurnRig rig;
    move& c = *rig.controller;
    std::vector<bool> timerTip;
    // The count of matches has to outlive ResetScenes(): the timer tip shows in rounds 0 and 1 and
    // stays away in round 2.
    for (int match = 0; match < 3; ++match) {
        c.ResetScenes();
        c.StartGame(true);
        rig.services.turn = "me";
        c.ChangeYourTurn();
        timerTip.push_back(c.arrowTimer->activeSelf());
        rig.harness.RunFor(10.1);  // tips hide after 10 s
        EXPECT_FALSE(c.arrowTimer->activeSelf());
        c.ChangeYourTurn();  // once per match
        EXPECT_FALSE(c.arrowTimer->activeSelf());
    }
    EXPECT_EQ(timerTip, (std::vector<bool>{true, true, false}));

    // The dice tip does nothing until the missed-turn tip has been shown. After that each of the
    // two appears once; the repeated calls after 10.1 s must leave both hidden.
    c.ShowArrowDice();
    EXPECT_FALSE(c.arrowDice->activeSelf());
    c.ShowArrowPassTurn();
    EXPECT_TRUE(c.arrowLose->activeSelf());
    c.ShowArrowDice();
    EXPECT_TRUE(c.arrowDice->activeSelf());
    rig.harness.RunFor(10.1);
    c.ShowArrowPassTurn();
    c.ShowArrowDice();
    EXPECT_FALSE(c.arrowLose->activeSelf());
    EXPECT_FALSE(c.arrowDice->activeSelf());
}

}  // namespace
}  // namespace forest
