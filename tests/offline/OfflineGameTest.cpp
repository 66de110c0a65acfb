// The offline turn loop and seat controllers on the offline board: set-up, hand-over and its
// saved keys, captures, guess mode, cards and the win, the doubles rule, the offline bot's own
// parts and resume from the stored keys.
#include "offline/OfflineGame.h"

#include <gtest/gtest.h>

#include <string>

#include "OfflineTable.h"

namespace forest {
namespace {

using offlinetest::IdTile;
using offlinetest::Table;

constexpr int kKeyId = 34;

// The return value tells whether a die is still to be played: with 3 and 3 the first call uses die
// 1 and returns true, the second uses die 2 and returns false.
TEST(OfflineDice, ThreeAndThreeAreMarkedDieOneFirst) {
    Table t;
    t.loop->dice = {3, 3, true, true};
    EXPECT_TRUE(t.loop->DiceManagerInt(3));
    EXPECT_FALSE(t.loop->dice.dice1Status);
    EXPECT_TRUE(t.loop->dice.dice2Status);
    EXPECT_FALSE(t.loop->DiceManagerInt(3));
    // Here the die is named by flag instead of by value: die 2 goes first and die 1 stays open,
    // then die 1 goes and nothing is left.
    t.loop->dice = {2, 5, true, true};
    EXPECT_TRUE(t.loop->DiceManagerCheck(false, true));
    EXPECT_TRUE(t.loop->dice.dice1Status);
    EXPECT_FALSE(t.loop->DiceManagerCheck(true, false));
}

TEST(OfflineTurns, TwoSeatsAlternateAndTheLastHandsToSeatZero) {
    Table t;
    t.Start(Table::Game(2, 1));
    EXPECT_EQ(t.loop->turn, 1);
    EXPECT_TRUE(t.loop->diceRoll);  // a person's turn waits for the roll button
    EXPECT_EQ(t.loop->turnText, "نوبت " + std::string(SeatLookOf(1)->defaultName));
    EXPECT_EQ(t.loop->turnColor, SeatLookOf(1)->color);
    for (int i = 2; i < kOfflineSeats; ++i) EXPECT_FALSE(t.Seat(i).shown) << i;
    // Play starts at seat 1, so the first hand-over already wraps from the last of the two seats
    // to seat 0.
    const int expected[] = {0, 1, 0};
    for (int next : expected) {
        t.Roll(1, 2);
        t.Seat(t.loop->turn).Move(t.Seat(t.loop->turn).currentPosition() + 1);  // die 1
        t.RunIdle();
        const int now = t.loop->turn;
        const auto& lit = t.loop->board().Board();
        int tile = kNoTile;
        // The tile for die 2 is looked up after the first walk, since what is lit depends on where
        // the pawn now stands.
        for (int i = 0; i < lit.size(); ++i)
            if (lit[i].pathActivate && lit[i].dice2) tile = i;
        ASSERT_NE(tile, kNoTile);
        t.Seat(now).Move(tile);
        t.RunIdle();
        EXPECT_EQ(t.loop->turn, next);
        EXPECT_EQ(engine::Prefs::GetInt("turn", -1), next);
    }
    EXPECT_EQ(t.bots.decisions, 0);  // a person's seat never asks the bot decision
}

TEST(OfflineTurns, HandOverStoresTheCapturedSeatHomeWithTheMoverAndTheTurn) {
    Table t;
    SavedGame g = Table::Game(2, 0);
    g.pos[1] = 2;  // seat 1 stands one step from home
    t.Resume(g);
    t.RunToTurn(1);
    ASSERT_EQ(t.TileOf(1), IdTile(2));
    t.Roll(1, 2);
    t.Seat(0).Move(IdTile(2));  // die 1 onto seat 1
    t.RunIdle();
    EXPECT_EQ(t.TileOf(1), t.loop->HomeTile());
    EXPECT_EQ(t.TileOf(0), IdTile(2));
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(1, "Pos"), 0), 2);  // nothing stored mid-turn
    int tile = kNoTile;
    const auto& b = t.loop->board().Board();
    // A tree or the key would start a reveal or guess mode instead of ending the turn, so the
    // second die goes to a plain tile.
    for (int i = 0; i < b.size(); ++i)
        if (b[i].pathActivate && b[i].dice2 && b[i].tree < 0 && !b[i].keyLocation) tile = i;
    ASSERT_NE(tile, kNoTile);
    t.Seat(0).Move(tile);
    t.RunIdle();
    EXPECT_EQ(t.loop->turn, 1);
    // Home is stored as -1, any other place as board index plus one. Seat 1's key changes only
    // now, although its pawn went home during die 1.
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(1, "Pos"), 0), -1);
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "Pos"), 0), tile + 1);
    // The walk captured silently; the capture sound is the jump's.
    for (int s : t.Seat(0).sounds) EXPECT_NE(s, kSeatSoundCapture);
}

TEST(OfflineTurns, AWalkOntoTheKeyArmsGuessModeAndForfeitsTheDie) {
    Table t;
    SavedGame g = Table::Game(2, 0);
    // One step short of the key: die 1 takes the pawn from 33 to 34, and the 5 is left over.
    g.pos[0] = kKeyId - 1;
    t.Resume(g);
    t.RunToTurn(1);
    t.Roll(1, 5);
    t.Seat(0).Move(IdTile(kKeyId));
    t.RunIdle();
    EXPECT_TRUE(t.Seat(0).keyPositionActivate);
    EXPECT_TRUE(t.loop->hint);
    EXPECT_TRUE(t.loop->treeTaps);
    // The 5 is never offered: the second die did not restart, and the turn stays with seat 0 for
    // its guess.
    EXPECT_EQ(t.loop->secondDiceRestarts, 0);
    EXPECT_EQ(t.loop->turn, 0);
}

TEST(OfflineTurns, AKeyTileLitOnlyByTheDoublesWalksOntoItAndArmsGuessMode) {
    Table t;
    SavedGame g = Table::Game(2, 0);
    g.pos[0] = kKeyId - 1;
    t.Resume(g);
    t.RunToTurn(1);
    // The key is one step ahead and a three cannot reach it by walking, so the only thing that
    // lights it is the doubles rule. The assertion on the flags below makes sure the move tests
    // that rule and not a die.
    t.Roll(3, 3);
    EXPECT_EQ(t.loop->doubleDiceRestarts, 1);
    const auto& key = t.loop->board().Board()[IdTile(kKeyId)];
    ASSERT_TRUE(key.pathActivate && key.doubleDice && !key.dice1 && !key.dice2);
    t.Seat(0).Move(IdTile(kKeyId));
    t.RunIdle();
    EXPECT_EQ(t.TileOf(0), IdTile(kKeyId));
    EXPECT_TRUE(t.Seat(0).keyPositionActivate);
    EXPECT_EQ(t.loop->turn, 0);
}

TEST(OfflineTurns, AJumpCapturesWithTheCaptureSoundAndAJumpOntoTheKeyPasses) {
    Table t;
    Table::SetBot(0, true);
    SavedGame g = Table::Game(2, 1);
    g.pos[0] = 30;
    t.Resume(g);
    t.RunToTurn(1);
    // Seat 1 is a person; a doubles jump by hand onto the tree under seat 0's pawn.
    t.Seat(1).SetPlayerBackToGame(3);
    t.Roll(4, 4);
    // Seat 0 is put on the tree after the roll, under a tile that is already lit, so the jump
    // meets a pawn there.
    t.Seat(0).SetPlayerBackToGame(5);  // tree 0's tile
    const auto& tree = t.loop->board().Board()[IdTile(5)];
    ASSERT_TRUE(tree.pathActivate);
    t.Seat(1).Move(IdTile(5));
    t.RunIdle();
    EXPECT_EQ(t.TileOf(0), t.loop->HomeTile());
    EXPECT_EQ(t.Seat(1).sounds.back(), kSeatSoundCapture);
    EXPECT_TRUE(t.loop->blackPage);  // a person's tree: the privacy page first
    EXPECT_EQ(t.loop->textSeeTree, SeatLookOf(1)->defaultName);
    // The reveal begins when the button is pressed, and 4.1 s carries it past its end and on to
    // the hand-over.
    t.loop->SeeTree();
    t.h.RunFor(4.1);
    EXPECT_EQ(t.loop->turn, 0);  // a jump leaves no die

    // The bot's jump onto the key tile ends its move without a guess.
    t.bots.next = MoveRecord{kKeyId, 0, std::nullopt, -1, 0};
    t.h.RunFor(3.1);
    t.RunIdle();
    EXPECT_EQ(t.TileOf(0), IdTile(kKeyId));
    EXPECT_FALSE(t.Seat(0).keyPositionActivate);
    EXPECT_EQ(t.loop->turn, 1);
}

// The checks bracket each wait. After 3.6 s the walk is done and the page is up; 5 s more shows
// that the page does not time out. After the button, 3.9 s is still inside the reveal and 4.1 s is
// past it, when die 2 starts once.
TEST(OfflineTurns, APersonsSecondDieAfterATreeComesOnlyAfterThePrivacyPageAndTheReveal) {
    Table t;
    t.Start(Table::Game(2, 0));
    t.Roll(4, 2);  // four steps from home reach tree 0 on tile 5
    t.Seat(0).Move(IdTile(5));
    t.h.RunFor(3.6);
    EXPECT_TRUE(t.loop->blackPage);
    EXPECT_EQ(t.loop->secondDiceRestarts, 0);
    t.h.RunFor(5);
    EXPECT_EQ(t.loop->secondDiceRestarts, 0);  // nobody pressed the page's button
    t.loop->SeeTree();
    EXPECT_FALSE(t.loop->blackPage);
    t.h.RunFor(3.9);
    EXPECT_EQ(t.loop->secondDiceRestarts, 0);
    t.h.RunFor(0.2);
    EXPECT_EQ(t.loop->secondDiceRestarts, 1);
    EXPECT_EQ(t.loop->turn, 0);
}

TEST(OfflineGuess, CardsPassTheTurnUntilTheThirdWinsAndStoreWithTheDeckIndex) {
    struct Case {
        const char* name;
        int cardsBefore;
        bool right;
        int turnAfter;
        bool banner;
    };
    const Case cases[] = {
        {"first card passes", 0, true, 1, false},
        {"second card passes", 1, true, 1, false},
        {"third card wins, the turn stays", 2, true, 0, true},
        {"a wrong guess sends the pawn home and passes", 0, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // Three seats, so that passing to seat 1 cannot be confused with wrapping round to seat 0.
        SavedGame g = Table::Game(3, 0);
        g.pos[0] = kKeyId;
        g.cards[0] = c.cardsBefore;
        // Each card won moves the deck on by one, so a seat with two cards and no other winners
        // goes with deck index 2.
        g.currentImageNumber = c.cardsBefore;
        t.Resume(g);
        t.RunToTurn(1);
        EXPECT_TRUE(t.loop->hint);  // resumed on the key: guess mode and the roll button
        EXPECT_TRUE(t.loop->diceRoll);
        EXPECT_EQ(t.Seat(0).sumTrueAnswer, std::to_string(c.cardsBefore));
        const int sought = t.loop->SoughtPicture();
        // A wrong guess is the next picture number; the modulo keeps it in range when the sought
        // picture is the last one.
        t.loop->TreeTap(c.right ? sought : (sought + 1) % kOfflinePictures);
        t.h.RunFor(0.5);
        // Inside the reveal both the deck index and the card are already stored.
        EXPECT_EQ(engine::Prefs::GetInt("currentImageNumber", -1),
                  c.cardsBefore + (c.right ? 1 : 0));
        EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "True"), -1), c.cardsBefore + (c.right ? 1 : 0));
        t.RunIdle();
        EXPECT_EQ(t.loop->turn, c.turnAfter);
        EXPECT_EQ(t.loop->winner, c.banner);
        if (c.banner) {
            EXPECT_EQ(t.loop->winnerText, "برنده : " + std::string(SeatLookOf(0)->defaultName));
            EXPECT_EQ(t.loop->winnerColor, SeatLookOf(0)->color);
        }
        // A right guess leaves the pawn on the key, a wrong one sends it home; either way guess
        // mode is over.
        EXPECT_EQ(t.TileOf(0), c.right ? IdTile(kKeyId) : t.loop->HomeTile());
        EXPECT_FALSE(t.Seat(0).keyPositionActivate);
    }
}

TEST(OfflineResume, PawnsCardsAndBannerComeBackFromTheKeys) {
    struct Case {
        const char* name;
        int pos;
        int tile;
        bool guessMode;
    };
    const Case cases[] = {
        {"-1 is home", -1, IdTile(1), false},
        {"1 is home", 1, IdTile(1), false},
        {"2 is tile 2", 2, IdTile(2), false},
        {"the key tile arms guess mode", kKeyId, IdTile(kKeyId), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        SavedGame g = Table::Game(2, 1);
        g.pos[1] = c.pos;
        g.cards[1] = 2;
        t.Resume(g);
        t.RunToTurn(1);
        EXPECT_EQ(t.TileOf(1), c.tile);
        EXPECT_EQ(t.Seat(1).keyPositionActivate, c.guessMode);
        EXPECT_EQ(t.Seat(1).sumTrueAnswer, "2");
        EXPECT_FALSE(t.loop->winner);
        EXPECT_EQ(t.loop->turn, 1);
    }
    // Three cards are a finished game, here at deck index 3. No turn will start, so the test runs
    // for a fixed time instead of waiting for one with RunToTurn.
    Table t;
    SavedGame g = Table::Game(2, 1);
    g.cards[1] = 3;
    g.currentImageNumber = 3;
    t.Resume(g);
    t.h.RunFor(4);
    EXPECT_TRUE(t.loop->winner);
    EXPECT_EQ(t.loop->winnerSeat, 1);
    EXPECT_EQ(t.loop->turnsStarted, 0);  // a finished game stays over
}

TEST(OfflineResume, ABotOnTurnRollsTwoPointFiveFiveSecondsAfterTheLastSeat) {
    Table t;
    Table::SetBot(1, true);
    SavedGame g = Table::Game(2, 1);
    t.Resume(g);
    // 13 trees and one more wait, 0.05 s each, then the two seats.
    t.h.RunFor(14 * 0.05 + 2 * 0.05 - 0.02);
    EXPECT_FALSE(t.loop->dice3d);
    t.h.RunFor(2.5);
    EXPECT_FALSE(t.loop->dice3d);
    t.h.RunFor(0.1);
    EXPECT_TRUE(t.loop->dice3d);
    EXPECT_FALSE(t.loop->diceRoll);
}

TEST(OfflineBot, OnTheKeyAtTurnStartItGuessesAfterTheRollWithoutMoving) {
    struct Case {
        const char* name;
        int imageSee;  // stored found picture
        int deckIndex;
        int blindPick;  // the uniform 0..10 draw
        bool wins;
    };
    // The stored picture helps only if it is the one sought now. With 1 stored and 5 sought the
    // bot falls back on the draw, 3, and misses. The draw ends at 10, so a sought 11 cannot be hit
    // and even the highest draw loses.
    const Case cases[] = {
        {"a found picture wins", 4, 4, 0, true},
        {"a blind pick may hit", -1, 2, 2, true},
        {"a blind pick may miss", -1, 2, 7, false},
        {"11 is never guessed blindly", -1, 11, 10, false},
        {"a picture found for an earlier card is no help", 1, 5, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        Table::SetBot(0, true);
        SavedGame g = Table::Game(2, 0);
        g.pos[0] = kKeyId;
        g.imageSee[0] = c.imageSee;
        g.currentImageNumber = c.deckIndex;
        t.Resume(g);
        t.RunToTurn(1);
        t.random->queue = {c.blindPick};  // the roll has drawn its dice already
        t.h.RunFor(3.1);
        EXPECT_EQ(t.bots.decisions, 0);
        // Binding only for the winning rows: the pawn must not have left the key. A losing pawn
        // may already be on its way home, so its place is checked after RunIdle.
        EXPECT_EQ(t.TileOf(0) == IdTile(kKeyId) || !c.wins, true);
        t.RunIdle();
        EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "True"), 0), c.wins ? 1 : 0);
        EXPECT_EQ(t.TileOf(0), c.wins ? IdTile(kKeyId) : t.loop->HomeTile());
        EXPECT_EQ(t.loop->turn, 1);
        EXPECT_EQ(t.Seat(0).AiManager.currentDiamond, c.imageSee);
    }
}

// Each landing drops one memory, from 13 to 11 after two, but currentDiamond is set only when the
// tree holds the sought picture.
TEST(OfflineBot, MemoryFollowsItsOwnLandingsAndIsForgottenOnExit) {
    Table t;
    Table::SetBot(0, true);
    t.Start(Table::Game(2, 1));
    auto& brain = t.Seat(0).AiManager;
    EXPECT_EQ(brain.memories.size(), 13u);
    brain.Landed(5, 0);  // another picture than the sought one
    EXPECT_EQ(brain.currentDiamond, -1);
    brain.Landed(0, 0);
    EXPECT_EQ(brain.currentDiamond, 0);
    EXPECT_TRUE(brain.seeCurrentImage);
    EXPECT_EQ(brain.memories.size(), 11u);
    // Picture 5 was seen earlier while another was sought. When the deck reaches it, the bot must
    // still count it as seen although that memory is gone.
    brain.CheckForCurrentSee(5);  // the dropped tree's picture becomes the sought one
    EXPECT_TRUE(brain.seeCurrentImage);
    // Seat 1 has landed as well, so the new game has to give it back its full 13, not just seat 0.
    t.Seat(1).AiManager.Landed(3, 0);
    t.loop->ResetScenes();
    EXPECT_TRUE(brain.memories.empty());
    EXPECT_FALSE(brain.seeCurrentImage);
    EXPECT_EQ(brain.currentDiamond, -1);
    WriteNewGame(Table::Game(2, 1));
    t.loop->StartGame();
    t.RunToTurn(2);
    EXPECT_EQ(brain.memories.size(), 13u);
    EXPECT_EQ(t.Seat(1).AiManager.memories.size(), 13u);
}

TEST(OfflineBot, LandingOnTheSoughtTreeStoresItsPictureOnlyForABot) {
    for (bool bot : {true, false}) {
        SCOPED_TRACE(bot ? "bot" : "person");
        Table t;
        Table::SetBot(0, bot);
        t.Start(Table::Game(2, 1));
        // The game started with seat 1 on turn. Turn, mover and dice are set by hand so that the
        // same record can be played for seat 0, as a bot and as a person.
        t.loop->turn = 0;
        t.loop->move = &t.Seat(0);
        t.loop->dice = {4, 1, true, true};
        t.Seat(0).InstanceServerMove(MoveRecord{5, 4, std::vector<int>{2, 3, 4, 5}, 0, 4}, true);
        t.h.RunFor(2.5);
        EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "imageSee"), -1), bot ? 0 : -1);
    }
}

// Half a second into a three-step walk the pawn is placed elsewhere. The 5 s that follow give any
// leftover step time to act: it would move the pawn off its new tile, capture seat 1 on tile 4 or
// pass the turn.
TEST(OfflineReset, NoStepOfAWalkOrAWalkHomeOutlivesTheReset) {
    struct Case {
        const char* name;
        bool exitMidWalk;  // else resume mid-walk
    };
    for (const Case c : {Case{"exit", true}, Case{"resume", false}}) {
        SCOPED_TRACE(c.name);
        Table t;
        SavedGame g = Table::Game(2, 0);
        g.pos[1] = 4;
        t.Resume(g);
        t.RunToTurn(1);
        t.Roll(3, 5);
        t.Seat(0).Move(IdTile(4));  // a three-step walk onto seat 1
        t.h.RunFor(0.5);
        ASSERT_TRUE(t.Seat(0).Busy());
        if (c.exitMidWalk) {
            t.loop->ResetScenes();
        } else {
            t.Seat(0).SetPlayerBackToGame(2);
        }
        t.h.RunFor(5);
        EXPECT_EQ(t.TileOf(0), c.exitMidWalk ? t.loop->HomeTile() : IdTile(2));
        EXPECT_FALSE(t.Seat(0).Busy());
        // Never reached, so nobody was captured (an exit sends every pawn home).
        EXPECT_EQ(t.TileOf(1), c.exitMidWalk ? t.loop->HomeTile() : IdTile(4));
        EXPECT_EQ(t.loop->turn, 0);
    }
}

}  // namespace
}  // namespace forest
