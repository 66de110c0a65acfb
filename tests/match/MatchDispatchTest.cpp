/*
 * Feeds single match states to the hub through Dispatch and checks the calls recorded in Log(),
 * along with the match fields and hub members they leave behind. Most tests seat players with
 * StartMatch, then walk a table of cases and compare the log, often exactly, so that a missing,
 * extra or reordered call fails. "me" is the own name, and the other seats take the pawns of
 * seats[] in seat order. Hub, log and fields are shared by the cases of one test, so whatever a
 * case changes has to be reset before the next one.
 */
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MatchHubFixture.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;

// Joins the groups in argument order and keeps duplicates, so expected logs can be built from
// shared pieces. An empty group adds nothing.
Calls Cat(std::initializer_list<Calls> groups) {
    Calls out;
    for (const auto& p : groups) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Both labels are compared as part of whole recorded calls, so they must match the hub's wording
// exactly, spaces included.
const std::string kKicked = "اخراج از بازی";
const std::string kLeft = "از بازی رفته";

using MatchDispatchTest = MatchHubTest;

// ---- op 0 --------------------------------------------------------------------------------------

TEST_F(MatchDispatchTest, StartRunsItsStepsInOrderAndFillsTheSeatTables) {
    // With the item event on, the start also applies Items as a call of its own. StartEdgeCases
    // covers the start without the event.
    ports->itemEvent = true;
    hub->_table = "city3";
    // Differs on purpose from the id "m.1" that the fields carry at the end of this test, so the
    // two checks cannot pass by reading the same source.
    hub->matchmakerMatched = "m.7";
    // Each skin is a JSON text inside a JSON string, and the face receives the inner text
    // unescaped. Skin numbers count seats from 1: Skin1 belongs to bob on seat 0, Skin2 to "me" on
    // seat 1. There is no Skin3, so cat gets no SetString call but still gets a pawn.
    Dispatch(MatchOpCode::Start,
             R"({"Skin1":"{\"name\":\"bob\",\"pet\":2}","Skin2":"{\"name\":\"me\"}",)"
             R"("Table":"city3","Coin":50,"Image":[3,1],"Box":[2,0],"Items":[4,9],)"
             R"("Pos":["bob","me","cat"],"Turn":"cat","CurrentImageNumber":1,"Dice1":2,)"
             R"("Dice2":6,"BotUserHandle":"me","allTurnNumber":4})");

    // The whole log is compared, so the order counts: the match data is applied before the faces
    // are dressed, and SetStartGame comes last. GetUserAccount is called once for all other seats,
    // with the own name left out.
    EXPECT_EQ(Log(), (Calls{
                         "DeActiveBack()",
                         "RoomMatchFound()",
                         "Progression(start,city3,0)",
                         "Attribution(match_start_4)",
                         "SubCurancy(50,cityFee,city3)",
                         "GameManager.Apply(Pos,box,image,currentImageNumber,turn,dice1,dice2,"
                         "BotUserHandle,allTurnNumber,matchId)",
                         "GameManager.Apply(items)",
                         R"(PlayerFace(p1).SetString({"name":"bob","pet":2}))",
                         R"(PlayerFace(me).SetString({"name":"me"}))",
                         "GetUserAccount(bob,cat)",
                         "Attribution(match_start_table,city3)",
                         "SetStartGame()",
                     }));
    // This stored id is what a later login uses to find its way back into the match.
    EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), "m.7");
    EXPECT_TRUE(hub->imInGame);
    EXPECT_FALSE(hub->matchMaking);
    EXPECT_TRUE(hub->matchMakerTicket);
    EXPECT_TRUE(hub->opponentReady);
    EXPECT_EQ(hub->_table, "city3");
    EXPECT_EQ(hub->timerMatchMake->text(), "حریف پیدا شد !");
    EXPECT_FALSE(hub->Magnify->activeSelf());

    // A name maps to its index in the message's Pos list, which counts from 0, so "me" in second
    // place gives mypos 1.
    EXPECT_EQ(hub->Pos, (std::map<std::string, int>{{"bob", 0}, {"me", 1}, {"cat", 2}}));
    EXPECT_EQ(hub->mypos, 1);
    // allPlayer is indexed by seat and keeps a null entry for the own seat, while seats[] holds
    // other players only. After the own seat the two indexes therefore differ by one: cat sits on
    // seat 2 but uses seats[1].
    ASSERT_EQ(hub->allPlayer.size(), 3u);
    EXPECT_EQ(hub->allPlayer[0].TryGet(), seats[0].pawn);
    EXPECT_EQ(hub->allPlayer[1].TryGet(), nullptr);
    EXPECT_EQ(hub->allPlayer[2].TryGet(), seats[1].pawn);
    // Unlike the pawn list, the avatar list has an entry for the own seat, filled from myAvatar.
    EXPECT_EQ(hub->avatarInGame[1].TryGet(), hub->myAvatar.TryGet());
    EXPECT_EQ(hub->avatarInGame[2].TryGet(), seats[1].avatar);
    EXPECT_TRUE(seats[1].avatar->activeSelf());
    // Two other players use seats[0] and seats[1], so the avatar of the third place stays hidden.
    EXPECT_FALSE(seats[2].avatar->activeSelf());
    EXPECT_EQ(hub->playerTikInGame[2].TryGet(), seats[1].ticks);
    // The own seat has no tick row, which is why TrueAnswer throws when it is called for that
    // seat.
    EXPECT_EQ(hub->playerTikInGame[1].TryGet(), nullptr);
    // This list has no gap for the own seat: three players give two entries.
    EXPECT_EQ(hub->allPlayerFace.size(), 2u);

    const MatchState& m = Fields();
    EXPECT_EQ(m.Pos, (std::vector<std::string>{"bob", "me", "cat"}));
    EXPECT_EQ(m.box, (std::vector<int>{2, 0}));
    EXPECT_EQ(m.image, (std::vector<int>{3, 1}));
    EXPECT_EQ(m.items, (std::vector<int>{4, 9}));
    EXPECT_EQ(m.turn, "cat");
    EXPECT_EQ(m.dice2, 6);
    EXPECT_EQ(m.BotUserHandle, "me");
    EXPECT_EQ(m.allTurnNumber, 4);
    EXPECT_EQ(m.matchId, "m.1");  // a kept move is resent only in this match
}

TEST_F(MatchDispatchTest, StartNamesTheOwnSeatFromTheOwnAccount) {
    backend::Account account;
    account.user.id = "u-me";
    account.user.username = "me";
    account.user.displayName = "Mina";
    account.user.avatarUrl = "GirlShirt";
    // The stub captures the account by value, so changes made to the local variable after this
    // line would not reach the hub.
    hub->server.account = [account] { return std::optional<backend::Account>(account); };
    StartMatch({"bob", "me"});
    // The own player is shown on panels[0] even though "me" sits on seat 1 here; the own panel
    // does not follow the seat number.
    EXPECT_EQ(view.panels[0]->shownName, "Mina");
    EXPECT_EQ(view.panels[0]->userId, "u-me");
    EXPECT_EQ(controller->playerFace->picture, "GirlShirt");

    // Without an account the seat stays as it was and the start goes on.
    hub->imInGame = false;
    hub->server.account = [] { return std::optional<backend::Account>(); };
    // Emptied so that the name from the first start cannot be mistaken for one written by the
    // second.
    view.panels[0]->shownName.clear();
    StartMatch({"me", "bob"});
    EXPECT_EQ(view.panels[0]->shownName, "");
}

TEST_F(MatchDispatchTest, StartEdgeCases) {
    // The defaults describe a start that is accepted, and a row names only what differs from them.
    // Designated initializers have to follow the order of the members, so a new member's position
    // matters to the rows that use it.
    struct Case {
        const char* name;
        bool room = true;
        bool itemEvent = false;
        bool alreadyInGame = false;
        std::string table = "city1";
        std::string pos = R"(["me","bob"])";
        int coin = 0;
        bool applied = true;
        std::vector<std::string> mustHave{};
        std::vector<std::string> mustLack{};
    };
    // The refused seat lists fail for different reasons. The six-name list leaves out "me", so all
    // six names would need a pawn of another player, one more than in a list of six that includes
    // "me". The last row passes a plain string where an array is expected, so the body cannot be
    // read as a start.
    const Case cases[] = {
        {.name = "no fee debits nothing", .mustLack = {"SubCurancy(0,cityFee,city1)"}},
        {.name = "a fee is debited", .coin = 20, .mustHave = {"SubCurancy(20,cityFee,city1)"}},
        {.name = "no room view skips its animation only",
         .room = false,
         .mustHave = {"DeActiveBack()", "SetStartGame()"},
         .mustLack = {"RoomMatchFound()"}},
        {.name = "items only while the event runs", .mustLack = {"GameManager.Apply(items)"}},
        {.name = "friends binds the party voice",
         .table = "friends",
         .mustHave = {"SetRosterInGame()"},
         .mustLack = {"Attribution(match_start_2)"}},
        {.name = "a second start while playing is ignored",
         .alreadyInGame = true,
         .coin = 20,
         .applied = false},
        {.name = "a name on two seats is refused",
         .pos = R"(["me","bob","bob"])",
         .applied = false},
        {.name = "seven seats are refused",
         .pos = R"(["me","a","b","c","d","e","f"])",
         .applied = false},
        {.name = "more other seats than pawns is refused",
         .pos = R"(["a","b","c","d","e","f"])",
         .applied = false},
        {.name = "an unreadable body changes nothing", .pos = R"("me")", .applied = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // Created anew for each row, so a "not applied" line from an earlier row cannot satisfy
        // the check of this one.
        LogCapture capture;
        ports->room = c.room;
        ports->itemEvent = c.itemEvent;
        hub->imInGame = c.alreadyInGame;
        hub->_table = c.table;
        // Emptied before the dispatch so that a refused start can be shown to have written no
        // seats.
        hub->Pos.clear();
        ResetFields();
        // c.pos is pasted in as raw JSON, which lets a row send something other than an array.
        Dispatch(MatchOpCode::Start, R"({"Table":")" + c.table + R"(","Coin":)" +
                                         std::to_string(c.coin) + R"(,"Pos":)" + c.pos +
                                         R"(,"Turn":"me"})");
        // A refusal has to come before the first side effect: no call is recorded, no seat is
        // written and imInGame keeps its value. The row for a second start carries a fee of 20, so
        // a repeated debit would show up in the log.
        if (!c.applied) {
            EXPECT_EQ(Log(), Calls{});
            EXPECT_EQ(hub->imInGame, c.alreadyInGame);
            EXPECT_TRUE(hub->Pos.empty());
            EXPECT_NE(capture.text().find("Match state 0 not applied"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(hub->imInGame);
        for (const auto& call : c.mustHave)
            EXPECT_NE(std::find(Log().begin(), Log().end(), call), Log().end()) << call;
        for (const auto& call : c.mustLack)
            EXPECT_EQ(std::find(Log().begin(), Log().end(), call), Log().end()) << call;
        if (!c.room) {
            EXPECT_NE(capture.text().find("without a current room view"), std::string::npos);
        }
        hub->imInGame = false;
    }
}

TEST_F(MatchDispatchTest, EachStartHoldsOnlyItsOwnOtherSeatsInThePawnControllerList) {
    StartMatch({"me", "bob", "cat"});
    EXPECT_EQ(hub->allPlayerFace.size(), 2u);
    hub->imInGame = false;
    StartMatch({"dan", "me"});
    // The first match left two entries. A list that was appended to instead of rebuilt would now
    // hold three, and its first entry would not be known to belong to dan.
    ASSERT_EQ(hub->allPlayerFace.size(), 1u);
    EXPECT_EQ(hub->allPlayerFace[0].TryGet(), seats[0].pawn);
}

// ---- turns
// ---------------------------------------------------------------------------------------

TEST_F(MatchDispatchTest, TurnGapAppliesOneAheadAndBehindAndResyncsOnTwoOrMore) {
    // gap is the state's allTurnNumber minus the client's own, which is 10 here. A gap of 1 sends
    // 11 and is applied; a gap of 2 sends 12, which means that a turn was missed.
    struct Case {
        const char* name;
        int gap;
        bool applied;
    };
    const Case cases[] = {
        {"one behind", -1, true}, {"equal", 0, true},        {"one ahead", 1, true},
        {"two ahead", 2, false},  {"three ahead", 3, false},
    };
    StartMatch({"me", "bob"}, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An applied row moves the counter, for example to 9 after "one behind". Without going
        // back to 10 the next gap would be measured from there.
        MatchFieldsPatch reset;
        reset.allTurnNumber = 10;
        reset.turn = "me";
        SetFields(reset);
        Log().clear();
        Dispatch(MatchOpCode::Turn, R"({"Turn":"me","Dice1":2,"Dice2":3,"Sender":"bob",)"
                                    R"("TurnPass":2,"allTurnNumber":)" +
                                        std::to_string(10 + c.gap) + "}");
        if (c.applied) {
            EXPECT_EQ(Fields().allTurnNumber, 10 + c.gap);
            EXPECT_EQ(Log().back(), "move(me).ChangeYourTurn()");
        } else {
            // A gap that is too wide switches the controls off and asks for the whole state with
            // op 999. The turn in the message is dropped, so the counter and the turn stay as they
            // were until the answer comes.
            EXPECT_EQ(Log(), (Calls{"move(me).OffUi()", "send(999)"}));
            EXPECT_EQ(Fields().allTurnNumber, 10);
            EXPECT_EQ(Fields().turn, "me");
        }
    }
}

TEST_F(MatchDispatchTest, TurnPassesAndRemovalsOfOpsThreeThirtyFiveAndSixSixtySix) {
    // Covers three ops, both senders and TurnPass as 1, 0 or absent. An absent TurnPass acts like
    // 0, and 0 removes the sender. Ops 3 and 35 then go on to the next turn, while 666 ends after
    // the passes and the removal.
    const std::string k = kKicked;
    const Calls otherRemoved{"PlayerFace(p1).SetCharacterText(" + k + ")",
                             "Profile(panel1).SetTextInfo(" + k + ")", "AiManager(p1).GoToStart()"};
    // The same three calls as above in another order: under op 35 the pawn goes home before the
    // labels change. The log comparison sees order, so the lists cannot be merged.
    const Calls otherRemovedWithBots{"AiManager(p1).GoToStart()",
                                     "PlayerFace(p1).SetCharacterText(" + k + ")",
                                     "Profile(panel1).SetTextInfo(" + k + ")"};
    // The own pawn's way home is kept apart in meHome, because under ops 3 and 35 the score
    // board's KickPlayer call comes between the labels and that step.
    const Calls ownLabels{"PlayerFace(me).SetCharacterText(" + k + ")",
                          "Profile(myPanel).SetTextInfo(" + k + ")"};
    const Calls myTurn{"GameManager.Apply(turn)", "move(me).CallBackDice(2,3)",
                       "move(me).ChangeYourTurn()"};
    const Calls bobsTurn{"GameManager.Apply(turn)",
                         "move(me).OtherClientRolling(2,3,false,[],bob)"};
    // Op 35 brings Memories and a BotUserHandle naming this client, which turns the flag to true
    // and passes the list on. Op 3 carries neither, hence false and an empty list.
    const Calls bobsBotTurn{"GameManager.Apply(turn)",
                            "move(me).OtherClientRolling(2,3,true,[4,5],bob)"};
    const Calls offUi{"move(me).OffUi()"};
    const Calls counted{"GameManager.Apply(allTurnNumber)"};
    // Another player's passes are shown through that player's pawn, which is scaled down first.
    // The own passes go straight to the own panel.
    auto bobPasses = [](const std::string& n) {
        return Calls{"ClientMove(p1).ScaleDown()", "ClientMove(p1).TurnPass(" + n + ")"};
    };
    auto myPasses = [](const std::string& n) {
        return Calls{"Profile(myPanel).TurnPass(" + n + ")"};
    };
    const Calls kickBob{"RankInGameManager(rank).KickPlayer(bob)"};
    const Calls kickMe{"RankInGameManager(rank).KickPlayer(me)"};
    const Calls meHome{"move(me).GoToStart()"};

    struct Case {
        const char* name;
        std::int64_t op;
        bool own;
        std::string turnPass;  // "" leaves the member out
        Calls expected;
        bool loser = false;
        // Tells which button the loser panel offers: the double one after ops 3 and 35, the single
        // one after 666. It is checked only in rows where loser is true.
        bool doubleButton = false;
    };
    // Taking "3 own 0" as the example: the controls go off, the counter is applied, the pass count
    // 0 is shown, the own labels change, the score board drops "me", the pawn goes home, and then
    // bob's turn starts. Removing a player does not hold up the next turn.
    const Case cases[] = {
        {"3 other 1", 3, false, "1", Cat({offUi, counted, bobPasses("1"), myTurn})},
        {"3 other 0", 3, false, "0",
         Cat({offUi, counted, bobPasses("0"), otherRemoved, kickBob, myTurn})},
        {"3 other absent", 3, false, "",
         Cat({offUi, counted, bobPasses("0"), otherRemoved, kickBob, myTurn})},
        {"3 own 1", 3, true, "1", Cat({offUi, counted, myPasses("1"), bobsTurn})},
        {"3 own 0", 3, true, "0",
         Cat({offUi, counted, myPasses("0"), ownLabels, kickMe, meHome, bobsTurn}), true, true},
        {"3 own absent", 3, true, "",
         Cat({offUi, counted, myPasses("0"), ownLabels, kickMe, meHome, bobsTurn}), true, true},
        {"35 other 1", 35, false, "1", Cat({offUi, counted, bobPasses("1"), myTurn})},
        {"35 other 0", 35, false, "0",
         Cat({offUi, counted, bobPasses("0"), otherRemovedWithBots, kickBob, myTurn})},
        {"35 other absent", 35, false, "",
         Cat({offUi, counted, bobPasses("0"), otherRemovedWithBots, kickBob, myTurn})},
        {"35 own 1", 35, true, "1", Cat({offUi, counted, myPasses("1"), bobsBotTurn})},
        {"35 own 0", 35, true, "0",
         Cat({offUi, counted, myPasses("0"), ownLabels, kickMe, meHome, bobsBotTurn}), true, true},
        {"35 own absent", 35, true, "",
         Cat({offUi, counted, myPasses("0"), ownLabels, kickMe, meHome, bobsBotTurn}), true, true},
        {"666 other 1", 666, false, "1", Cat({offUi, bobPasses("1")})},
        {"666 other 0", 666, false, "0", Cat({offUi, bobPasses("0"), otherRemoved})},
        {"666 other absent", 666, false, "", Cat({offUi, bobPasses("0"), otherRemoved})},
        {"666 own 1", 666, true, "1", Cat({offUi, myPasses("1")})},
        {"666 own 0", 666, true, "0", Cat({offUi, myPasses("0"), ownLabels, meHome}), true, false},
        {"666 own absent", 666, true, "", Cat({offUi, myPasses("0"), ownLabels, meHome}), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand before each row, and by the test framework once more at the end. The
        // fixture's TearDown must therefore bear being run repeatedly and leave a hub that can
        // start a match.
        TearDown();
        // A start that arrives while imInGame is set is refused, so each row has to leave the
        // previous match first.
        hub->imInGame = false;
        hub->loserMan = false;
        hub->loser->gameObject()->SetActive(false);
        // Starting at 7 makes the 8 sent below exactly one ahead, so no row sets off a request for
        // the whole state.
        StartMatch({"me", "bob"}, 7);
        const std::string sender = c.own ? "me" : "bob";
        // The turn goes to the player who did not send the state, so an own pass is followed by
        // bob's turn and the other way round.
        const std::string turn = c.own ? "bob" : "me";
        std::string body =
            R"({"Turn":")" + turn + R"(","Dice1":2,"Dice2":3,"Sender":")" + sender + R"(",)";
        if (c.op == 35) body += R"("Memories":[4,5],"BotUserHandle":"me",)";
        // The member is left out completely for an empty turnPass, because the absent case has to
        // be tested apart from an explicit 0.
        if (!c.turnPass.empty()) body += R"("TurnPass":)" + c.turnPass + ",";
        body += R"("allTurnNumber":8})";
        Dispatch(c.op, body);
        // The log is not cleared in this loop. The exact comparison relies on StartMatch leaving
        // it empty.
        EXPECT_EQ(Log(), c.expected);
        EXPECT_EQ(hub->loserMan, c.loser);
        EXPECT_EQ(Shown(hub->loser), c.loser);
        if (c.loser) {
            EXPECT_EQ(hub->loser->doubleButton->activeSelf(), c.doubleButton);
            EXPECT_EQ(hub->loser->singleButton->activeSelf(), !c.doubleButton);
            EXPECT_EQ(hub->loser->reward->text(), "0");
        }
        const MatchState& m = Fields();
        // The body carries turn number 8 for op 666 too, but the fields keep 7 and the turn set by
        // the start.
        if (c.op == 666) {
            EXPECT_EQ(m.allTurnNumber, 7) << "a removal starts no turn";
            EXPECT_EQ(m.turn, "me");
        } else {
            EXPECT_EQ(m.allTurnNumber, 8);
            EXPECT_EQ(m.turn, turn);
        }
    }
}

// ---- moves, bots, guesses ----------------------------------------------------------------------

TEST_F(MatchDispatchTest, MovesGoToTheirSeatAndOnlyAnotherSeatOnTheKeyTileLightsTheHint) {
    struct Case {
        const char* name;
        std::string turn;
        int position;
        std::string call;
        bool hint;
    };
    // Tile 46 is the key tile and 45 is an ordinary one beside it. The last row shows that a name
    // without a seat still updates the turn counter but moves no pawn and lights no hint.
    const Case cases[] = {
        {"other seat on the key tile", "bob", 46, "ClientMove(p1).ClientMoveFun(", true},
        {"other seat elsewhere", "bob", 45, "ClientMove(p1).ClientMoveFun(", false},
        {"own move on the key tile", "me", 46, "move(me).InstanceServerMove(", false},
        {"a name with no seat", "zed", 46, "", false},
    };
    StartMatch({"me", "bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // The first row lights the hint, so it is put out before each dispatch.
        hint->SetActive(false);
        Dispatch(MatchOpCode::Move, R"({"Position":)" + std::to_string(c.position) +
                                        R"(,"Turn":")" + c.turn + R"(","Sender":")" + c.turn +
                                        R"(","allTurnNumber":9})");
        ASSERT_GE(Log().size(), 1u);
        EXPECT_EQ(Log()[0], "GameManager.Apply(allTurnNumber)");
        if (c.call.empty()) {
            EXPECT_EQ(Log().size(), 1u);
        } else {
            ASSERT_EQ(Log().size(), 2u);
            // rfind with position 0 can match only at the start of the text, which makes this a
            // prefix test. The arguments after the bracket are not compared.
            EXPECT_EQ(Log()[1].rfind(c.call, 0), 0u) << Log()[1];
        }
        EXPECT_EQ(hint->activeSelf(), c.hint);
    }
    // The own echo reached the board once: its seat stands on the tile and the pawn walks there.
    ASSERT_GE(Fields().positionId.size(), 1u);
    EXPECT_EQ(Fields().positionId[0], 46);
    harness.RunFor(30);
    // The controller counts tiles from 0 and the message from 1, so standing on tile 46 means a
    // currentPosition() of 45.
    EXPECT_EQ(controller->currentPosition() + 1, 46);
}

TEST_F(MatchDispatchTest, AnOwnEchoTheBoardCannotPlaceAsksForTheWholeStateOnce) {
    StartMatch({"me", "bob"});
    const int before = controller->currentPosition();
    // The Position of 999 is a tile the board does not have. It has nothing to do with the 999 in
    // "send(999)" below, which is the op code that asks for the whole state.
    Dispatch(MatchOpCode::Move, R"({"Position":999,"Turn":"me","Sender":"me","allTurnNumber":6})");
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "GameManager.Apply(allTurnNumber)");
    EXPECT_EQ(Log()[1].rfind("move(me).InstanceServerMove(", 0), 0u) << Log()[1];
    EXPECT_EQ(Log()[2], "send(999)");
    EXPECT_EQ(controller->currentPosition(), before);
}

TEST_F(MatchDispatchTest, BotTurnsPlayOnlyOnTheBotPlayersClient) {
    StartMatch({"me", "bob"});
    // BotUserHandle names the client that plays the bot's turn. Here it is "me", so the dice and
    // memories are handed on to be played. The second state names bob, so this client only takes
    // over the turn and the counter.
    Dispatch(MatchOpCode::BotTurn, R"({"Turn":"bot1","Dice1":1,"Dice2":4,"Memories":[2],)"
                                   R"("BotUserHandle":"me","allTurnNumber":6})");
    EXPECT_EQ(Log(), (Calls{"GameManager.Apply(turn,allTurnNumber)",
                            "move(me).OtherClientRolling10(1,4,true,[2],bot1)"}));
    Log().clear();
    Dispatch(MatchOpCode::BotTurn, R"({"Turn":"bot1","BotUserHandle":"bob","allTurnNumber":7})");
    EXPECT_EQ(Log(), (Calls{"GameManager.Apply(turn,allTurnNumber)"}));
    EXPECT_EQ(Fields().turn, "bot1");
}

TEST_F(MatchDispatchTest, GuessResultsGoToTheirSideAndABotsRightGuessIsNoted) {
    struct Case {
        const char* name;
        std::int64_t op;
        std::string sender;
        bool guess;
        Calls expected;
    };
    // Both ops send the guess to the sender's side. Only op 55 adds the AiManager call, and only
    // when another player's guess is right.
    const Case cases[] = {
        {"5 own", 5, "me", true, {"Key(key).GuessMy("}},
        {"5 other", 5, "bob", true, {"Key(key).GuessOpponent("}},
        {"55 own", 55, "me", true, {"Key(key).GuessMy("}},
        {"55 other right",
         55,
         "bob",
         true,
         {"Key(key).GuessOpponent(", "AiManager(p1).CheckForCurrentSee()"}},
        {"55 other wrong", 55, "bob", false, {"Key(key).GuessOpponent("}},
    };
    StartMatch({"me", "bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        Dispatch(c.op, R"({"Guess":)" + std::string(c.guess ? "true" : "false") + R"(,"Sender":")" +
                           c.sender + R"("})");
        ASSERT_EQ(Log().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Log()[i].rfind(c.expected[i], 0), 0u) << Log()[i];
    }
}

// ---- chat, departures, waiting-room bots
// ---------------------------------------------------------

TEST_F(MatchDispatchTest, ChatShowsOverTheSenderAndOwnCopiesOnlyReachTheHistory) {
    struct Case {
        const char* name;
        std::int64_t op;
        std::string sender;
        Calls expected;
    };
    // Op 20 has no history entry, so its own copy leaves no call at all. For ops 21 to 23 an own
    // copy reaches the history through the "My" variant and shows nothing over a seat.
    const Case cases[] = {
        {"20 other", 20, "bob", {"ReceivedEmoji(p1)"}},
        {"20 own", 20, "me", {}},
        {"21 other", 21, "bob", {"ReceivedText(p1)", "HistoryMessageReceivedText"}},
        {"21 own", 21, "me", {"HistoryMessageReceivedTextMy"}},
        {"22 other", 22, "bob", {"ReceivedTextInput(p1)", "HistoryMessageReceivedTextInput"}},
        {"22 own", 22, "me", {"HistoryMessageReceivedTextInputMy"}},
        {"23 other", 23, "bob", {"ReceivedSticker(p1)", "HistoryMessageReceivedSticker"}},
        {"23 own", 23, "me", {"HistoryMessageReceivedStickerMy"}},
        {"21 from nobody seated", 21, "zed", {}},
    };
    StartMatch({"me", "bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // Op 22 carries typed text, while the other chat ops name an entry by Pack and index.
        const std::string body = c.op == 22
                                     ? R"({"Text":"salam","Sender":")" + c.sender + R"("})"
                                     : R"({"Pack":1,"index":2,"Sender":")" + c.sender + R"("})";
        Dispatch(c.op, body);
        EXPECT_EQ(Log(), c.expected);
    }
}

TEST_F(MatchDispatchTest, APlayerWhoLeftIsMarkedAfterTheStateAndAnUnknownNameChangesNothing) {
    StartMatch({"me", "bob", "cat"});
    // The body of this op is the bare name and not JSON.
    Dispatch(MatchOpCode::PlayerLeft, "cat");
    EXPECT_EQ(Log(), Calls{}) << "the mark runs on the main-thread queue after the state";
    engine::MainThread::Drain();
    EXPECT_EQ(Log(), (Calls{"Profile(panel2).SetTextInfo(" + kLeft + ")",
                            "PlayerFace(p2).SetCharacterText(" + kLeft + ")",
                            "AiManager(p2).GoToStart()"}));
    Log().clear();
    Dispatch(MatchOpCode::PlayerLeft, "zed");
    // The queue is drained here as well; without that, a mark that was wrongly queued for the
    // unknown name would go unnoticed.
    engine::MainThread::Drain();
    EXPECT_EQ(Log(), Calls{});
}

TEST_F(MatchDispatchTest, WaitingRoomBotsTakeTheNextSlotsAndAMissingOneStopsNothing) {
    // bot2 is left out on purpose. Sara, sent as bot3, must take the second slot directly after
    // Ali, without a hole between them.
    Dispatch(MatchOpCode::BotInfo, R"({"bot1":"Ali","bot3":"Sara"})");
    EXPECT_EQ(Log(), (Calls{"DeActiveBack()", "AddPlayerPlayer(Ali)", "AddPlayerPlayer(Sara)"}));
    ASSERT_EQ(hub->ConnectedOpponents.size(), 2u);
    // A bot occupies its slot with an empty optional, so the size of the list, not its contents,
    // shows how many places are taken.
    EXPECT_FALSE(hub->ConnectedOpponents[0].has_value());
    EXPECT_TRUE(hub->opponentReady);
}

TEST_F(MatchDispatchTest, ScoreBoardAndIgnoredCodes) {
    StartMatch({"me", "bob"});
    LogCapture capture;
    Dispatch(MatchOpCode::Rank, R"({"User1":"bob","TrueAnswer1":2,"FalseAnswer1":1,)"
                                R"("User2":"me","TrueAnswer2":1,"DoubleDice2":3})");
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("RankInGameManager(rank).ReceivedRank(", 0), 0u);
    // The score board's rows hold the record, user N on row N - 1.
    ASSERT_GE(view.rank->players.size(), 2u);
    EXPECT_EQ(view.rank->players[0]->userName, "bob");
    EXPECT_EQ(view.rank->players[0]->trueAnswerSum, 2);
    EXPECT_EQ(view.rank->players[0]->falseAnswerSum, 1);
    EXPECT_EQ(view.rank->players[1]->userName, "me");
    EXPECT_EQ(view.rank->players[1]->doubleDiceSum, 3);
    Log().clear();
    // Op 7 is parsed although it causes no recorded call. The broken "[" sent at the end of the
    // test proves the parsing, because it is reported as not applied.
    Dispatch(MatchOpCode::Array, R"({"Array":[1,2],"Time":0.5})");
    // The two large codes guard against cutting the op to 32 bits: (1 << 32) + 3 would then become
    // 3, be handled as a turn and record OffUi.
    for (std::int64_t op : std::vector<std::int64_t>{2, 4, 12, 13, 14, 15, 16, 17, 18, 19,
                                                     (1LL << 32) + 1, (1LL << 32) + 3})
        Dispatch(op, "not json at all");
    EXPECT_EQ(Log(), Calls{});
    EXPECT_EQ(capture.text().find("not applied"), std::string::npos)
        << "ignored codes are not parsed";
    Dispatch(MatchOpCode::Array, "[");
    EXPECT_NE(capture.text().find("Match state 7 not applied"), std::string::npos);
}

TEST_F(MatchDispatchTest, BadInputEndsThatStateLoggedAndSendsNothing) {
    struct Case {
        const char* name;
        std::int64_t op;
        std::string body;
        Calls expected;
    };
    // The expected calls show how far each state gets. For op 3 the controls go off before the
    // body is parsed, and the counter is applied before the sender's seat is looked up, so these
    // effects remain. A Guess of 1 is not accepted as true.
    const Case cases[] = {
        {"unparsable turn", 3, "{", {"move(me).OffUi()"}},
        {"turn from a name with no seat",
         3,
         R"({"Turn":"me","Sender":"zed","allTurnNumber":5})",
         {"move(me).OffUi()", "GameManager.Apply(allTurnNumber)"}},
        {"guess with a wrong type", 5, R"({"Guess":1})", {}},
    };
    StartMatch({"me", "bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        LogCapture capture;
        Dispatch(c.op, c.body);
        EXPECT_EQ(Log(), c.expected);
        EXPECT_NE(capture.text().find("Match state " + std::to_string(c.op) + " not applied"),
                  std::string::npos);
    }
}

TEST_F(MatchDispatchTest, TrueAnswerShowsTheCountAndAtMostTheWholeRow) {
    StartMatch({"me", "bob"});
    // The first argument is the seat and the second the count. Seat 1 is bob, whose ticks are in
    // seats[0], and a count of 2 lights the ticks at index 0 and 1.
    hub->TrueAnswer(1, 2);
    EXPECT_TRUE(seats[0].ticks->imageTrueAnswer[1]->activeSelf());
    EXPECT_FALSE(seats[0].ticks->imageTrueAnswer[2]->activeSelf());
    EXPECT_EQ(seats[0].ticks->sum->text(), "2");
    // The sum shows the count as it was given, whatever number of ticks the row has to light.
    hub->TrueAnswer(1, 5);
    for (const auto& tick : seats[0].ticks->imageTrueAnswer) EXPECT_TRUE(tick->activeSelf());
    EXPECT_EQ(seats[0].ticks->sum->text(), "5");
    EXPECT_THROW(hub->TrueAnswer(0, 1), std::runtime_error) << "the own seat has no tick row";
}

}  // namespace
}  // namespace forest::matchtest
