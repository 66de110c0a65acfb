/*
 * Checks how the hub rebuilds a running match from JSON messages when a client comes back to it. A
 * state goes in through Dispatch, or one player goes in through SetUserBackToGAame, and the
 * resulting calls are read from the shared Log() in the order they were made. The first full state
 * builds the whole board. After that the stored allTurnNumber decides: a later full state puts
 * players back when its counter is newer, a resync when it is two ahead. The table tests reuse one
 * hub, so they tear down and restart the match for each case.
 */
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchHubFixture.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;
using MatchRestoreTest = MatchHubTest;

// Persian for "expelled from the game"; expected on face and profile when a player has no passes
// left and no exit mark is honoured.
const std::string kKicked = "اخراج از بازی";
// Persian for "has left the game"; expected for another player whose exit mark is 1, whatever the
// number of passes.
const std::string kLeft = "از بازی رفته";

// bob on seat 0 (pawn p1), me on seat 1, cat on seat 2 (pawn p2) who has left.
const std::string kFullState =
    R"({"User1":"bob","User2":"me","User3":"cat","TurnPass1":2,"TurnPass2":3,)"
    R"("TrueAnswer1":1,"TrueAnswer2":2,"PlayerPosition1":12,"PlayerPosition2":30,)"
    R"("ExitPlayer3":1,"Table":"city3","Image":[4,2],"Box":[1,1],"Pos":["bob","me","cat"],)"
    R"("Items":[5,70,9,0,3],"Turn":"bob","TurnTime":14,"CurrentImageNumber":2,"Dice1":2,)"
    R"("Dice2":5,"BotUserHandle":"cat","MemoriesBot":[7],"MemoriesMe":[1,2],"allTurnNumber":)";

// Pawns are numbered over the other players, so with me on seat 1 bob is p1 and cat is p2. The
// state has no TurnPass3, so cat gets TurnPass(0), yet the text is kLeft and not kKicked: the exit
// mark outranks zero passes.
TEST_F(MatchRestoreTest, FirstFullStateBuildsSeatsItemsPlayersAndBoardAndRejoinsTheParty) {
    ports->itemEvent = true;
    // Has to be stored before the dispatch, which picks it up and rejoins with
    // AcceptInvitationsAgain(party9).
    engine::Prefs::SetString("lastParty", "party9");
    // kFullState stops right after the allTurnNumber key, so the test supplies the value and the
    // closing brace; "3}" makes the counter 3.
    Dispatch(MatchOpCode::BackToGame, kFullState + "3}");

    // The list is compared whole, so the order counts too: items are placed before players,
    // players are back before StartGame, and the turn and dice come last. Items [5,70,9,0,3] reach
    // the board as [5,9,3], without 70 and 0.
    EXPECT_EQ(Log(), (Calls{
                         "GameManager.Apply(Pos,box,image,currentImageNumber,dice1,dice2,matchId)",
                         "GameManager.Apply(items,itemNumber)",
                         "PlaceEventItems([5,9,3])",
                         "GetUserAccount(bob,cat)",
                         "ClientMove(p1).TurnPass(2)",
                         "AiManager(p1).SetPlayerBackToGame(12)",
                         "move(me).TrueAnswer(2)",
                         "Profile(myPanel).TurnPass(3)",
                         "move(me).SetPlayerBackToGame(30)",
                         "ClientMove(p2).TurnPass(0)",
                         "Profile(panel2).SetTextInfo(" + kLeft + ")",
                         "PlayerFace(p2).SetCharacterText(" + kLeft + ")",
                         "AiManager(p2).GoToStart()",
                         "RankInGameManager(rank).ExitPlayer(cat)",
                         "move(me).StartGame(true)",
                         "Key(key).StartGame()",
                         "CardManager(deck).ShowCardAgain()",
                         "AcceptInvitationsAgain(party9)",
                         "GameManager.Apply(allTurnNumber)",
                         "move(me).SetMemoriesToBack([1,2])",
                         "Key(key).ShowOutTree()",
                         "GameManager.Apply(turn)",
                         "move(me).OtherClientRolling10(2,5,false,[7],bob)",
                         "ClientMove(p1).SetDice(2,5,14)",
                     }));
    EXPECT_TRUE(hub->imInGame);
    EXPECT_EQ(hub->_table, "city3");
    EXPECT_EQ(hub->mypos, 1);
    EXPECT_TRUE(seats[0].pawn->activeSelf());
    EXPECT_TRUE(seats[1].pawn->activeSelf());
    // cat has left, so this pawn is off although the seat is named in the state.
    EXPECT_FALSE(seats[2].pawn->activeSelf());
    // Another player's TrueAnswer shows up in the seat's tick sum and not in the log, so it is
    // checked here; bob's is 1.
    EXPECT_EQ(seats[0].ticks->sum->text(), "1");
    const MatchState& m = Fields();
    EXPECT_EQ(m.allTurnNumber, 3);
    EXPECT_EQ(m.turn, "bob");
    // The stored list keeps the five values as received; 70 and 0 are dropped just from what is
    // placed.
    EXPECT_EQ(m.items, (std::vector<int>{5, 70, 9, 0, 3}));
    EXPECT_EQ(m.itemNumber, 0);
}

TEST_F(MatchRestoreTest, FullStateWithFewerItemsThanTheBoardHoldsPlacesThoseThereAre) {
    ports->itemEvent = true;
    std::string body = kFullState + "3}";
    // 12 is the length of the replaced text. If kFullState's Items change, find returns npos and
    // replace throws std::out_of_range instead of testing the wrong body.
    body.replace(body.find("[5,70,9,0,3]"), 12, "[8]");
    Dispatch(MatchOpCode::BackToGame, body);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "PlaceEventItems([8])"), Log().end());
}

// The stored counter is 3 after the first dispatch. A second 3 still refreshes turn, dice and
// memories but moves nobody; 4 is newer and puts players back, this time with ResetDice9 and
// OffUi2, and without a second StartGame.
TEST_F(MatchRestoreTest, LaterFullStatesPutPlayersBackOnlyWhenNewer) {
    Dispatch(MatchOpCode::BackToGame, kFullState + "3}");
    Log().clear();
    Dispatch(MatchOpCode::BackToGame, kFullState + "3}");
    EXPECT_EQ(Log(), (Calls{"GameManager.Apply(Pos,box,image,currentImageNumber,dice1,dice2,matchId)",
                            "GameManager.Apply(allTurnNumber)", "move(me).SetMemoriesToBack([1,2])",
                            "Key(key).ShowOutTree()", "GameManager.Apply(turn)",
                            "move(me).OtherClientRolling10(2,5,false,[7],bob)",
                            "ClientMove(p1).SetDice(2,5,14)"}))
        << "an equal counter restores nobody and rebuilds nothing";
    Log().clear();
    Dispatch(MatchOpCode::BackToGame, kFullState + "4}");
    const Calls& log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "ClientMove(p1).ResetDice9()"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "move(me).OffUi2()"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "move(me).StartGame(true)"), log.end());
}

// Each case starts from counter 10. With 11 the players stay where they are, with 12 they are put
// back first. The turn is then replayed according to whose it is and whether dice have been
// rolled.
TEST_F(MatchRestoreTest, ResyncUpdatesTheTurnAndPutsPlayersBackOnlyTwoAhead) {
    struct Case {
        const char* name;
        int counter;
        std::string turn;  // "" leaves Turn out
        // Two zeros mean the roll has not happened, so the turn is applied and no dice call
        // follows; one non-zero die, as in 3 and 0, counts as rolled.
        int dice1, dice2;
        // When this is "me", this client plays for the bot and the third argument of
        // OtherClientRolling10 turns true.
        std::string botUser;
        Calls tail;  // calls after "Key(key).ShowOutTree()"
        bool playersBack = false;
    };
    const Case cases[] = {
        {"one ahead",
         11,
         "bob",
         2,
         5,
         "cat",
         {"GameManager.Apply(turn)", "move(me).OtherClientRolling10(2,5,false,[7],bob)",
          "ClientMove(p1).SetDice(2,5,14)"}},
        {"two ahead",
         12,
         "bob",
         2,
         5,
         "cat",
         {"GameManager.Apply(turn)", "move(me).OtherClientRolling10(2,5,false,[7],bob)",
          "ClientMove(p1).SetDice(2,5,14)"},
         true},
        {"no turn", 11, "", 2, 5, "cat", {}},
        {"own turn before the roll", 11, "me", 0, 0, "cat", {"GameManager.Apply(turn)"}},
        {"own turn after the roll",
         11,
         "me",
         3,
         0,
         "cat",
         {"GameManager.Apply(turn)", "move(me).CallBackDiceBackToGame(3,0,14)"}},
        {"bot player before the bot's roll", 11, "bob", 0, 0, "me", {"GameManager.Apply(turn)"}},
        {"bot player after the bot's roll",
         11,
         "bob",
         4,
         1,
         "me",
         {"GameManager.Apply(turn)", "move(me).OtherClientRolling10(4,1,true,[7],bob)",
          "ClientMove(p1).SetDice(4,1,14)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        hub->imInGame = false;
        StartMatch({"bob", "me"}, 10);
        // Switched on so that finding it off afterwards proves the resync hid it.
        hub->wifiStatus->SetActive(true);
        // Created after StartMatch and anew in each case, so the line searched for below cannot
        // come from an earlier case.
        LogCapture capture;
        std::string body = R"({"User1":"bob","User2":"me","TurnPass1":2,"TurnPass2":3,)"
                           R"("PlayerPosition1":12,"PlayerPosition2":30,)";
        if (!c.turn.empty()) body += R"("Turn":")" + c.turn + R"(",)";
        body += R"("TurnTime":14,"CurrentImageNumber":6,"Dice1":)" + std::to_string(c.dice1) +
                R"(,"Dice2":)" + std::to_string(c.dice2) + R"(,"BotUserHandle":")" + c.botUser +
                R"(","MemoriesBot":[7],"allTurnNumber":)" + std::to_string(c.counter) + "}";
        Dispatch(MatchOpCode::Resync, body);

        Calls expected{"GameManager.Apply(currentImageNumber,dice1,dice2)"};
        if (c.playersBack) {
            // The body carries no TrueAnswer2, hence TrueAnswer(0), while passes and positions
            // come from the JSON.
            expected.insert(expected.end(),
                            {"ClientMove(p1).TurnPass(2)", "AiManager(p1).SetPlayerBackToGame(12)",
                             "ClientMove(p1).ResetDice9()", "move(me).TrueAnswer(0)",
                             "Profile(myPanel).TurnPass(3)", "move(me).SetPlayerBackToGame(30)",
                             "move(me).OffUi2()"});
        }
        expected.insert(expected.end(),
                        {"GameManager.Apply(allTurnNumber)", "Key(key).ShowOutTree()"});
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Log(), expected);
        EXPECT_FALSE(hub->wifiStatus->activeSelf());
        EXPECT_NE(capture.text().find("999 omaaaaaaaaaaaaaaaaaaaaaaaaaad"), std::string::npos);
        EXPECT_EQ(Fields().allTurnNumber, c.counter);
        EXPECT_EQ(Fields().currentImageNumber, 6);
    }
}

// Calls the per-player step directly with 4 right answers and position 20. For others the exit
// mark is looked at first, then zero passes, then placement; for the own player the mark has no
// effect.
TEST_F(MatchRestoreTest, SetUserBackToGameByMarkAndPasses) {
    struct Case {
        const char* name;
        std::string user;
        int turnPass;
        int exitMark;
        Calls expected;
        bool loser = false;
    };
    const Case cases[] = {
        {"other who left, passes left",
         "bob",
         2,
         1,
         {"ClientMove(p1).TurnPass(2)", "Profile(panel1).SetTextInfo(" + kLeft + ")",
          "PlayerFace(p1).SetCharacterText(" + kLeft + ")", "AiManager(p1).GoToStart()",
          "RankInGameManager(rank).ExitPlayer(bob)"}},
        {"other kicked",
         "bob",
         0,
         0,
         {"ClientMove(p1).TurnPass(0)", "PlayerFace(p1).SetCharacterText(" + kKicked + ")",
          "Profile(panel1).SetTextInfo(" + kKicked + ")", "AiManager(p1).GoToStart()",
          "RankInGameManager(rank).KickPlayer(bob)"}},
        {"other placed",
         "bob",
         2,
         0,
         {"ClientMove(p1).TurnPass(2)", "AiManager(p1).SetPlayerBackToGame(20)",
          "ClientMove(p1).ResetDice9()"}},
        {"own placed, left mark unread",
         "me",
         1,
         1,
         {"move(me).TrueAnswer(4)", "Profile(myPanel).TurnPass(1)",
          "move(me).SetPlayerBackToGame(20)", "move(me).OffUi2()"}},
        {"own kicked",
         "me",
         0,
         0,
         {"move(me).TrueAnswer(4)", "Profile(myPanel).TurnPass(0)",
          "PlayerFace(me).SetCharacterText(" + kKicked + ")",
          "Profile(myPanel).SetTextInfo(" + kKicked + ")", "RankInGameManager(rank).KickPlayer(me)",
          "move(me).GoToStart()"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // The hub outlives the case, so flags a former case may have set are put back by hand.
        hub->imInGame = false;
        hub->loserMan = false;
        hub->loser->gameObject()->SetActive(false);
        StartMatch({"me", "bob"});
        hub->SetUserBackToGAame(c.user, 4, c.turnPass, 20, c.exitMark);
        EXPECT_EQ(Log(), c.expected);
        EXPECT_EQ(hub->loserMan, c.loser);
        if (c.loser) {
            EXPECT_TRUE(hub->loser->doubleButton->activeSelf());
        }
    }
    // A name without a seat in the match is an error, not a silent skip.
    EXPECT_THROW(hub->SetUserBackToGAame("zed", 0, 1, 1, 0), std::runtime_error);
}

}  // namespace
}  // namespace forest::matchtest
