// The game master's rules without sockets: seating, move checks, the turn timer, guesses, ends
// and the restore states, on the master's own clock.
#include "testkit/server/GameMasterMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "match/MatchOpCode.h"
#include "testkit/server/GameMaster.h"

namespace servertest {
namespace {

using forest::MatchMessageMove;
using forest::MatchOpCode;
using json = nlohmann::json;
using testkit::GameBoard;
using testkit::GameMasterMatch;
using testkit::GameMasterRules;
using testkit::MatchOut;
using testkit::MatchTableSpec;
using testkit::MatchUser;

// Ids and names differ on purpose of the checks: `targets` and wallet entries are compared with
// the "uid-..." id, while message bodies such as "Turn" and "Pos" are compared with the user name.
const MatchUser kAli{"uid-ali", "ali", ""};
const MatchUser kBob{"uid-bob", "bob", ""};
const MatchUser kCyrus{"uid-cyrus", "cyrus", ""};

// The event flag comes from the table name: `rfind("event", 0)` can match at index 0 alone, so
// "event2" gives true and "city1" gives false. A table renamed here may therefore change its kind
// as well.
MatchTableSpec Table(const std::string& name, int seats, int fee = 0,
                     std::vector<int> prizes = {}) {
    return MatchTableSpec{name, seats, fee, std::move(prizes), name.rfind("event", 0) == 0};
}

// The default seed is fixed, so a test that doesn't force every roll still sees the same decks and
// dice on each run.
std::unique_ptr<GameMasterMatch> Make(const MatchTableSpec& spec, GameMasterRules rules = {},
                                      std::uint64_t seed = 7) {
    return std::make_unique<GameMasterMatch>(spec, rules, GameBoard::Online(),
                                             testkit::LoadBotProfiles(), seed);
}

// Takes a seat in the two steps the master expects: Join is the acceptance, Presence the arrival.
// When the table is full, the Presence call starts the match by itself. The ASSERT returns from
// this helper only, so after a refused join the calling test carries on.
void Seat(GameMasterMatch& m, const MatchUser& who, std::int64_t t = 0) {
    ASSERT_EQ(m.Join(who, t), std::nullopt) << who.username;
    m.Presence(who, true, t);
}

// Returns the first message with this op, or null. The pointer points into `outs`, so a temporary
// from TakeOutgoing() must be used up within the same full expression, as
// `Body(Find(m->TakeOutgoing(), op))` does.
const MatchOut* Find(const std::vector<MatchOut>& outs, std::int64_t op) {
    const auto it =
        std::find_if(outs.begin(), outs.end(), [&](const MatchOut& o) { return o.op == op; });
    return it == outs.end() ? nullptr : &*it;
}

// Neither a missing message nor a bad body throws here: null gives a null value, and unparsable
// text gives a discarded one because exceptions are off. A later `at()` with a key on either
// throws, and so fails the test.
json Body(const MatchOut* o) {
    return o ? json::parse(o->data, nullptr, false) : json();
}

// The model's `keyTiles` entries are one lower than the tile ids that moves and seat positions
// use, hence the + 1.
int KeyId() {
    return GameBoard::Online()->model().keyTiles.front() + 1;
}

std::string MoveJson(const MatchMessageMove& m) {
    return MatchMessageMove::ToJson(m);
}

// A valid die move of the turn owner, or a jump when `jump`.
std::optional<MatchMessageMove> AnyMove(const GameMasterMatch& m, bool jump = false) {
    // A jump has die 0 and no route at all. A move with die 0 and an empty but present route, as
    // KeyMove() builds, is not a jump under this test.
    for (const auto& mv : m.ValidMoves()) {
        if ((mv.Dice == 0 && !mv.IdPos) == jump) return mv;
    }
    return std::nullopt;
}

// The key tile is entered with a double: die 0 and an empty route, which must stay a present
// vector. With nullopt in its place the message would have the form of a tree jump.
MatchMessageMove KeyMove() {
    return MatchMessageMove(KeyId(), 0, std::vector<int>{}, -1, 0);
}

// `currentImageNumber()` is a place in the shuffled deck, not a card. The card to guess is the
// deck's value at that place, and that is what a Guess message carries.
int SoughtImage(const GameMasterMatch& m) {
    return m.image()[size_t(m.currentImageNumber())];
}

std::string GuessJson(int image) {
    return json{{"Guess", image}}.dump();
}

// Two humans on "city1", started, ali's turn with the given dice.
std::unique_ptr<GameMasterMatch> Duel(std::vector<std::pair<int, int>> dice,
                                      GameMasterRules rules = {}) {
    // ForceDice has to come before the seats, because the second Presence fills the table and
    // starts the first turn at time 0 without a Tick. The pairs are used in turn order: ali, bob,
    // ali and so on.
    auto m = Make(Table("city1", 2, 50, {90}), rules);
    m->ForceDice(std::move(dice));
    Seat(*m, kAli);
    Seat(*m, kBob);
    return m;
}

// --- seating -------------------------------------------------------------------------------

TEST(GameMasterSeating, BotsTakeEmptySeatsAfterTheFillTimeThenTheMatchStarts) {
    auto m = Make(Table("city1", 2, 50, {90}));
    Seat(*m, kAli, 500);
    // The fill time of 10 s runs from ali's join at 500, so 10'499 is the last millisecond of
    // waiting and 10'500 starts the match.
    m->Tick(10'499);
    EXPECT_EQ(m->phase(), GameMasterMatch::Phase::Waiting);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    m->Tick(10'500);
    ASSERT_EQ(m->phase(), GameMasterMatch::Phase::Running);
    const auto outs = m->TakeOutgoing();
    // The exact count and order matter: the bots' names go out before the Start message that lists
    // them among the players.
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].op, MatchOpCode::BotInfo);
    EXPECT_EQ(outs[1].op, MatchOpCode::Start);
    const json info = Body(&outs[0]);
    const std::string bot = info.at("bot1");
    EXPECT_NE(bot.find("bot"), std::string::npos);
    EXPECT_FALSE(info.contains("bot2"));

    const json start = Body(&outs[1]);
    EXPECT_EQ(start.at("Pos"), json::array({"ali", bot}));
    EXPECT_EQ(start.at("Turn"), "ali");
    EXPECT_EQ(start.at("BotUserHandle"), "ali");  // the first human plays the bots
    EXPECT_EQ(start.at("Table"), "city1");
    EXPECT_EQ(start.at("Coin"), 50);
    EXPECT_EQ(start.at("CurrentImageNumber"), 0);
    EXPECT_EQ(start.at("allTurnNumber"), 1);
    EXPECT_EQ(start.at("Items").size(), 12u);
    // Both decks must be shuffles of the cards 0 to 12. Sorting and comparing with 0, 1, ..., 12
    // finds a missing card as well as a doubled one.
    for (const char* deck : {"Image", "Box"}) {
        std::vector<int> v = start.at(deck);
        std::sort(v.begin(), v.end());
        std::vector<int> all(13);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(v, all) << deck;
    }
    // "Skin2" is a string that holds JSON itself, so it needs a second parse. The number is the
    // seat counted from 1, which makes seat 2 the bot and leaves no "Skin3" at a table of two.
    const json skin = json::parse(start.at("Skin2").get<std::string>());
    EXPECT_EQ(skin.at("name"), bot);
    for (const char* k : {"Dice", "Pet", "Skin", "Suit", "Avatar"}) {
        EXPECT_TRUE(skin.at("skin").contains(k)) << k;
    }
    EXPECT_FALSE(start.contains("Skin3"));
    // The fee is taken at the start, as a negative change, and for the human alone: the bot in the
    // second seat has no entry.
    EXPECT_EQ(m->TakeWalletChanges(), (std::vector<std::pair<std::string, int>>{{"uid-ali", -50}}));
}

TEST(GameMasterSeating, JoinsRefusedWhenFullStartedOrNamedLikeABot) {
    auto m = Make(Table("city6", 6));
    Seat(*m, kAli);
    // The name is refused for the "bot" in its middle: the ban covers the whole name, not just its
    // beginning. Bot names contain "bot", so a human with such a name could be taken for one.
    EXPECT_EQ(m->Join(MatchUser{"uid-x", "robotnik", ""}, 0), "user name not allowed");
    Seat(*m, kBob);
    Seat(*m, kCyrus);
    EXPECT_EQ(m->Join(kBob, 1), std::nullopt);  // a seated player again: no second seat
    EXPECT_EQ(m->seats().size(), 3u);
    // Six seats with three humans leave three for bots, so the info names "bot1" to "bot3" and
    // stops there.
    m->Tick(10'000);
    const auto outs = m->TakeOutgoing();
    const json info = Body(Find(outs, MatchOpCode::BotInfo));
    EXPECT_TRUE(info.contains("bot3"));
    EXPECT_FALSE(info.contains("bot4"));
    EXPECT_EQ(Body(Find(outs, MatchOpCode::Start)).at("Pos").size(), 6u);
    EXPECT_EQ(m->Join(MatchUser{"uid-d", "dara", ""}, 10'100), "match started");
    // A user who already holds a seat may join again at a time when a new one is turned away with
    // "match started".
    EXPECT_EQ(m->Join(kCyrus, 10'100), std::nullopt);  // rejoin after the start

    // Six humans fill the table at once; a seventh is refused.
    auto full = Make(Table("city6", 6));
    // Five players are seated fully; the sixth joins by hand below, so that the state between its
    // Join and its Presence can be looked at.
    for (int i = 0; i < 5; ++i)
        Seat(*full, MatchUser{std::string("u").append(std::to_string(i)),
                              std::string("p").append(std::to_string(i)), ""});
    ASSERT_EQ(full->Join(MatchUser{"u5", "p5", ""}, 0), std::nullopt);
    EXPECT_EQ(full->Join(MatchUser{"u6", "p6", ""}, 0), "table full");
    EXPECT_EQ(full->phase(), GameMasterMatch::Phase::Waiting);  // until the sixth is present
    // The last Presence starts the match at time 0, without waiting for the fill time and without
    // a Tick. With no empty seat there is no BotInfo message.
    full->Presence(MatchUser{"u5", "p5", ""}, true, 0);
    EXPECT_EQ(full->phase(), GameMasterMatch::Phase::Running);
    const auto started = full->TakeOutgoing();
    EXPECT_EQ(Find(started, MatchOpCode::BotInfo), nullptr);
    EXPECT_EQ(Body(Find(started, MatchOpCode::Start)).at("BotUserHandle"), "");
}

TEST(GameMasterSeating, CancelOrLeaveBeforeTheStartFreesTheSeat) {
    auto m = Make(Table("city3", 4));
    Seat(*m, kAli);
    Seat(*m, kBob);
    Seat(*m, kCyrus);
    m->State(kBob, MatchOpCode::CancelMatchmaking, "{}", 100);
    auto outs = m->TakeOutgoing();
    // The answer to a cancel goes to the sender alone; cyrus and ali get no message about it.
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].op, MatchOpCode::CancelMatchmaking);
    EXPECT_EQ(outs[0].targets, std::vector<std::string>{"uid-bob"});
    // Losing the presence before the start frees the seat just as a cancel does. The seats behind
    // move up: of ali, bob and cyrus only cyrus remains, now at index 0, and he leads "Pos" after
    // the start.
    m->Presence(kAli, false, 200);
    ASSERT_EQ(m->seats().size(), 1u);
    EXPECT_EQ(m->seats()[0].name, "cyrus");
    m->Tick(10'000);
    EXPECT_EQ(Body(Find(m->TakeOutgoing(), MatchOpCode::Start)).at("Pos").at(0), "cyrus");
    // After the start a cancel has no effect and is no fault.
    m->State(kCyrus, MatchOpCode::CancelMatchmaking, "{}", 10'100);
    // A late Start from a client is ignored in the same way as the late cancel: no message goes
    // out and no rejection is counted.
    m->State(kCyrus, MatchOpCode::Start, R"({"Ready":true,"OwnerId":"cyrus","Host":false})",
             10'100);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    EXPECT_EQ(m->Rejections(), 0u);
}

TEST(GameMasterSeating, FillTimeWaitsForAJoinerWhosePresenceIsOnTheWay) {
    // Accepted, present a moment later: the start waits for it, so op 0 reaches it too.
    auto m = Make(Table("city3", 4));
    Seat(*m, kAli);
    ASSERT_EQ(m->Join(kBob, 9'900), std::nullopt);
    // The fill time is over here, but bob's seat is accepted and not yet present, so the Tick must
    // not start the match.
    m->Tick(10'000);
    EXPECT_EQ(m->phase(), GameMasterMatch::Phase::Waiting);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    m->Presence(kBob, true, 10'050);
    // The fill time had passed already, so bob's Presence itself starts the match and no further
    // Tick is needed.
    ASSERT_EQ(m->phase(), GameMasterMatch::Phase::Running);
    const auto outs = m->TakeOutgoing();
    const MatchOut* start = Find(outs, MatchOpCode::Start);
    ASSERT_NE(start, nullptr);
    // An empty target list means that the message goes to everyone in the match.
    EXPECT_TRUE(start->targets.empty());
    EXPECT_EQ(Body(start).at("Pos").at(1), "bob");

    // Accepted, then gone before its presence came: the seat is freed and the match starts.
    auto gone = Make(Table("city3", 4));
    Seat(*gone, kAli);
    ASSERT_EQ(gone->Join(kBob, 9'900), std::nullopt);
    gone->Tick(10'000);
    gone->Presence(kBob, false, 10'050);
    // Bob's leaving removes what held the start back, and the next Tick fills the free seats with
    // bots.
    gone->Tick(10'100);
    ASSERT_EQ(gone->phase(), GameMasterMatch::Phase::Running);
    const json pos = Body(Find(gone->TakeOutgoing(), MatchOpCode::Start)).at("Pos");
    EXPECT_EQ(pos.at(0), "ali");
    EXPECT_EQ(std::count(pos.begin(), pos.end(), "bob"), 0);
}

// --- move and guess checks -------------------------------------------------------------------

struct CheckCase {
    // One bad message and the ground on which it must be refused. `body` is a function because
    // most bodies are built from a move or card that the running match offers; it is called after
    // the setup, when the dice are known. `reason` is matched as a prefix.
    const char* name;
    std::vector<std::pair<int, int>> dice;  // ali's first turn, then bob's
    bool bobsTurn;                          // ali's turn times out first
    const MatchUser* sender;
    std::int64_t op;
    std::function<std::string(const GameMasterMatch&)> body;
    const char* reason;
};

// Gives GoogleTest a readable form of the parameter; without it a struct like this is printed as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const CheckCase& c) {
    return os << c.name;
}

class GameMasterChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(GameMasterChecks, BadInputChangesNothingAndSendsNothing) {
    const CheckCase& c = GetParam();
    // ali and bob with two bots: ali plays the bots.
    auto m = Make(Table("city3", 4));
    m->ForceDice(c.dice);
    Seat(*m, kAli);
    Seat(*m, kBob);
    m->Tick(10'000);
    // The first turn lasts 29 s (9 intro + 19 + 1), so ali's turn runs from 10'000 to 39'000. The
    // message below then falls inside the right turn: at 20'000 for ali's, at 40'000 for bob's.
    if (c.bobsTurn) m->Tick(10'000 + 29'000);
    (void)m->TakeOutgoing();
    // The start messages were dropped just above, so whatever TakeOutgoing() returns later was
    // caused by the bad message.
    const std::string body = c.body(*m);
    // `auto` makes a copy of the seats here. A reference would follow the match, and the
    // comparison at the end would compare the seats with themselves.
    const auto before = m->seats();
    const int d1 = m->dice1(), d2 = m->dice2(), turn = m->turnSeat();
    m->State(*c.sender, c.op, body, c.bobsTurn ? 40'000 : 20'000);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    ASSERT_EQ(m->Rejections(), 1u);
    // Only the beginning is compared, so a reason may go on with details after the expected text.
    EXPECT_EQ(m->RejectionReasons().back().substr(0, std::string(c.reason).size()), c.reason);
    EXPECT_EQ(m->dice1(), d1);
    EXPECT_EQ(m->dice2(), d2);
    EXPECT_EQ(m->turnSeat(), turn);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m->seats()[i].position, before[i].position);
        EXPECT_EQ(m->seats()[i].turnPass, before[i].turnPass);
    }
}

std::string ValidDieMove(const GameMasterMatch& m) {
    // AnyMove is dereferenced unchecked: the turn owner must have at least one die move, so don't
    // call this when both dice are used up.
    return MoveJson(*AnyMove(m));
}

// A tile the roll does not light and the route does not walk: the route ends elsewhere.
std::string FarMove(const GameMasterMatch& m) {
    // Starts from a valid move and changes nothing but the goal, so die and steps still fit the
    // roll and the refusal has to come from the tile check.
    MatchMessageMove mv = *AnyMove(m);
    // Tile 1 is where ali stands in her first turn; for a seat elsewhere these two sets would be
    // the wrong ones.
    const auto& lit1 = GameBoard::Online()->Reach(1, m.dice1());
    const auto& lit2 = GameBoard::Online()->Reach(1, m.dice2());
    for (int id : GameBoard::Online()->PlainTileIds()) {
        if (!lit1.contains(id) && !lit2.contains(id)) {
            mv.Position = id;
            // The route's last tile gets the same id as Position, so the two agree with each
            // other. This needs a route with at least one tile.
            mv.IdPos->back() = id;
            return MoveJson(mv);
        }
    }
    return {};
}

std::string TreeJump(const GameMasterMatch&) {
    // Whether this jump is allowed depends on the roll: with 2 and 3 it is refused, with a double
    // such as 5 and 5 it is accepted. So the same helper serves as bad input and as a good move.
    return MoveJson(MatchMessageMove(GameBoard::Online()->TreeTileId(0), 0, std::nullopt, -1, 0));
}

// Each case should break one rule and keep the others, so that the reason proves which check
// refused it: "WrongUser" sends a move that is valid for ali, and "GuessOffTheKeyTile" sends the
// right card. The last argument turns `name` into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GameMasterChecks,
    ::testing::Values(
        CheckCase{"WrongUser",
                  {{2, 3}},
                  false,
                  &kBob,
                  MatchOpCode::Move,
                  ValidDieMove,
                  "not the turn owner"},
        CheckCase{"HandlerInAHumansTurn",
                  {{2, 3}, {4, 1}},
                  true,
                  &kAli,
                  MatchOpCode::Move,
                  ValidDieMove,
                  "not the turn owner"},
        CheckCase{"TileNeitherLitNorWalked",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  FarMove,
                  "tile not reachable"},
        CheckCase{"UnusedDieValue",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  [](const GameMasterMatch& m) {
                      MatchMessageMove mv = *AnyMove(m);
                      // Die and steps are changed together so that they agree with each other;
                      // with 2 and 3 rolled there is no 6, and the die check is the one that
                      // refuses.
                      mv.Dice = mv.Steps = 6;
                      return MoveJson(mv);
                  },
                  "die not available"},
        CheckCase{"WrongSteps",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  [](const GameMasterMatch& m) {
                      MatchMessageMove mv = *AnyMove(m);
                      // The die stays as it was, so steps and die no longer agree.
                      mv.Steps += 1;
                      return MoveJson(mv);
                  },
                  "steps"},
        CheckCase{"JumpWithoutADouble",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  TreeJump,
                  "jump without a double"},
        CheckCase{"JumpOntoAPlainTile",
                  {{4, 4}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  [](const GameMasterMatch&) {
                      // The roll of 4 and 4 allows a jump, which leaves the goal as the one thing
                      // wrong.
                      return MoveJson(MatchMessageMove(GameBoard::Online()->PlainTileIds().front(),
                                                       0, std::nullopt, -1, 0));
                  },
                  "jump off a tree"},
        CheckCase{"KeyTileWithoutADouble",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  [](const GameMasterMatch&) { return MoveJson(KeyMove()); },
                  "key tile without a double"},
        CheckCase{"GuessOffTheKeyTile",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Guess,
                  [](const GameMasterMatch& m) { return GuessJson(SoughtImage(m)); },
                  "not on a key tile"},
        CheckCase{"GuessOutOfTurn",
                  {{2, 3}},
                  false,
                  &kBob,
                  MatchOpCode::Guess,
                  [](const GameMasterMatch& m) { return GuessJson(SoughtImage(m)); },
                  "not the turn owner"},
        CheckCase{"BotGuessForAHuman",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::BotGuess,
                  [](const GameMasterMatch&) { return std::string("{}"); },
                  "not a bot's turn"},
        CheckCase{"Unparsable",
                  {{2, 3}},
                  false,
                  &kAli,
                  MatchOpCode::Move,
                  [](const GameMasterMatch&) { return std::string("{\"Position\":"); },
                  "unparsable"},
        CheckCase{
            "Stranger", {{2, 3}}, false, &kCyrus, MatchOpCode::Move, ValidDieMove, "not seated"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameMasterMoves, UsedDieAndMoveAfterAJumpAreRefused) {
    // The rolls are ali's 2 and 3, bob's 5 and 5, then ali's 1 and 2. The third matters too: the
    // move that bob sends at the end is built from it.
    auto m = Duel({{2, 3}, {5, 5}, {1, 2}});
    const auto moves = m->ValidMoves();
    const MatchMessageMove first = *std::find_if(
        moves.begin(), moves.end(), [](const MatchMessageMove& v) { return v.Dice == 2; });
    m->State(kAli, MatchOpCode::Move, MoveJson(first), 10);
    const json echo = Body(Find(m->TakeOutgoing(), MatchOpCode::Move));
    // A used die is shown as 0 while the other keeps its value. As one die is left, the turn goes
    // on with a fresh 19 s.
    EXPECT_EQ(echo.at("Dice1"), 0);
    EXPECT_EQ(echo.at("Dice2"), 3);
    EXPECT_EQ(echo.at("TurnTime"), 19);
    EXPECT_EQ(echo.at("Sender"), "ali");
    m->State(kAli, MatchOpCode::Move, MoveJson(first), 20);  // the 2 again
    EXPECT_EQ(m->RejectionReasons().back(), "die not available");

    // The second die ends the turn; bob jumps with his double, and has nothing left.
    const auto second = *AnyMove(*m);
    m->State(kAli, MatchOpCode::Move, MoveJson(second), 30);
    const auto outs = m->TakeOutgoing();
    // With both dice used no time is left to show, and the Turn message passes the turn to bob in
    // the same call.
    EXPECT_EQ(Body(Find(outs, MatchOpCode::Move)).at("TurnTime"), 0);
    EXPECT_EQ(Body(Find(outs, MatchOpCode::Turn)).at("Turn"), "bob");
    m->State(kBob, MatchOpCode::Move, TreeJump(*m), 40);
    EXPECT_EQ(Body(Find(m->TakeOutgoing(), MatchOpCode::Move)).at("Dice1"), 0);
    // The jump has used up bob's whole double and ended his turn. ValidDieMove now builds a move
    // that is right for ali's roll, so the sender is what gets it refused.
    m->State(kBob, MatchOpCode::Move, ValidDieMove(*m), 50);
    EXPECT_EQ(m->RejectionReasons().back(), "not the turn owner");  // ali's turn again
    EXPECT_EQ(m->Rejections(), 2u);
}

// --- timer -----------------------------------------------------------------------------------

TEST(GameMasterTimer, IdleTurnsCostPassesUntilTheSeatIsOut) {
    auto m = Duel({{2, 3}});
    (void)m->TakeOutgoing();
    // The first turn has the intro on top: 9 + 19 + 1 s.
    m->Tick(28'900);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    m->Tick(29'000);
    json turn = Body(Find(m->TakeOutgoing(), MatchOpCode::Turn));
    // "Sender" is the seat whose turn ran out and "Turn" the seat that follows. Ali falls from 3
    // passes to 2, and the turn count goes from 1 to 2.
    EXPECT_EQ(turn.at("Sender"), "ali");
    EXPECT_EQ(turn.at("TurnPass"), 2);
    EXPECT_EQ(turn.at("Turn"), "bob");
    EXPECT_EQ(turn.at("allTurnNumber"), 2);

    // Bob moves at 18 s: his pass stays, and the second die has 19 s more.
    m->Tick(29'000 + 18'000);
    m->State(kBob, MatchOpCode::Move, ValidDieMove(*m), 47'000);
    EXPECT_EQ(Body(Find(m->TakeOutgoing(), MatchOpCode::Move)).at("TurnTime"), 19);
    // The move at 47'000 sets a new deadline of 19 + 1 s, which is 67'000: still quiet at 66'900,
    // over at 67'000.
    m->Tick(47'000 + 19'900);
    EXPECT_TRUE(m->TakeOutgoing().empty());
    m->Tick(47'000 + 20'000);
    turn = Body(Find(m->TakeOutgoing(), MatchOpCode::Turn));
    EXPECT_EQ(turn.at("Sender"), "bob");
    // A turn that runs out after a move costs no pass, so bob still has all 3.
    EXPECT_EQ(turn.at("TurnPass"), 3);

    // Ali misses twice more: out, bob is the last in play and wins.
    std::int64_t t = 67'000;
    // Ali's misses are at 87'000 (2 to 1) and 127'000 (1 to 0). In between bob moves once at
    // 87'000, so that his turn can run out at 107'000 without costing him a pass.
    m->Tick(t += 20'000);
    m->State(kBob, MatchOpCode::Move, ValidDieMove(*m), t);
    m->Tick(t += 20'000);
    (void)m->TakeOutgoing();
    m->Tick(t += 20'000);
    const auto outs = m->TakeOutgoing();
    ASSERT_EQ(m->phase(), GameMasterMatch::Phase::Ended);
    ASSERT_GE(outs.size(), 3u);
    EXPECT_EQ(outs[0].op, MatchOpCode::Kicked);
    EXPECT_EQ(Body(&outs[0]).at("Sender"), "ali");
    EXPECT_EQ(Body(&outs[0]).at("TurnPass"), 0);
    // After the Kicked message come results addressed to one member each, with their own content:
    // "LoserId1" stands only in ali's, and the prize of 90 only in bob's. `value()` supplies a
    // default for the copy that lacks the key.
    for (size_t i = 1; i < outs.size(); ++i) {
        const json r = Body(&outs[i]);
        EXPECT_EQ(outs[i].op, MatchOpCode::Result);
        EXPECT_EQ(r.at("WinerId1"), "bob");
        EXPECT_EQ(r.value("LoserId1", ""), outs[i].targets.at(0) == "uid-ali" ? "ali" : "");
        EXPECT_EQ(r.at("Reward"), outs[i].targets.at(0) == "uid-bob" ? 90 : 0);
    }
}

// The seat's die moves until its turn ends or it waits on the key tile, where it guesses.
void PlayTurn(GameMasterMatch& m, const MatchUser& who, std::int64_t t) {
    const int seat = m.SeatOf(who.userId);
    // Turn and phase are read anew before each message, because a move or guess may end either.
    // The limit of 4 keeps a refused message from looping for good.
    for (int i = 0; i < 4 && m.phase() == GameMasterMatch::Phase::Running && m.turnSeat() == seat;
         ++i) {
        // The guess comes last, when no die move is left. A seat that reaches the key tile with a
        // die still to play moves on instead.
        if (const auto mv = AnyMove(m)) {
            m.State(who, MatchOpCode::Move, MoveJson(*mv), t);
        } else {
            m.State(who, MatchOpCode::Guess, GuessJson(SoughtImage(m)), t);
        }
    }
}

TEST(GameMasterTimer, BotsLoseNoPassesAndANewHandlerGetsTheRunningBotTurn) {
    const MatchTableSpec spec = Table("city3", 4);
    auto m = Make(spec);
    Seat(*m, kAli);
    Seat(*m, kBob);
    m->Tick(10'000);
    std::int64_t t = 10'000;
    // Ali and bob move at once; the bots' turns all time out.
    for (int round = 0; round < 3; ++round) {
        PlayTurn(*m, kAli, t);
        PlayTurn(*m, kBob, t);
        // Confirms that both humans have ended their turns, because the two Ticks that follow are
        // meant for the two bots, 20 s each.
        ASSERT_TRUE(m->seats()[size_t(m->turnSeat())].bot);
        m->Tick(t += 20'000);
        m->Tick(t += 20'000);
    }
    EXPECT_EQ(m->Rejections(), 0u);
    // Three missed turns would put a human out, yet each bot still has 3 passes. Ali and bob keep
    // theirs because they moved in every turn.
    for (const auto& s : m->seats()) EXPECT_EQ(s.turnPass, 3) << s.name;

    // In a bot's turn the handler drops: bob gets op 10 for it.
    PlayTurn(*m, kAli, t);
    PlayTurn(*m, kBob, t);
    ASSERT_TRUE(m->seats()[size_t(m->turnSeat())].bot);
    (void)m->TakeOutgoing();
    // Ali is the first human and so the handler. Her drop in the middle of a bot's turn hands the
    // bots to bob without ending that turn.
    m->Presence(kAli, false, t + 100);
    const auto outs = m->TakeOutgoing();
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].op, MatchOpCode::BotTurn);
    EXPECT_EQ(outs[0].targets, std::vector<std::string>{"uid-bob"});
    EXPECT_EQ(Body(&outs[0]).at("BotUserHandle"), "bob");
    EXPECT_EQ(Body(&outs[0]).at("Turn"), m->seats()[size_t(m->turnSeat())].name);
    // The same kind of valid bot move is sent twice, first by the old handler and then by the new
    // one, so only the change of handler explains the different outcome.
    m->State(kAli, MatchOpCode::Move, ValidDieMove(*m), t + 200);
    EXPECT_EQ(m->RejectionReasons().back(), "not the turn owner");
    m->State(kBob, MatchOpCode::Move, ValidDieMove(*m), t + 200);
    EXPECT_NE(Find(m->TakeOutgoing(), MatchOpCode::Move), nullptr);
}

// --- captures, guesses, ends -----------------------------------------------------------------

TEST(GameMasterPlay, CaptureAndBothGuessesShowInTheScoreBoardAndTheResync) {
    // Rolls in turn order: ali 4-4, bob 6-6, ali 3-3, bob 1-1, ali 1-2. The first four are
    // doubles, since both the jumps and the key tile need one.
    auto m = Duel({{4, 4}, {6, 6}, {3, 3}, {1, 1}, {1, 2}});
    const int tree = GameBoard::Online()->TreeTileId(2);
    // Both players jump onto the same tree, so bob lands on ali and captures her.
    const std::string jump = MoveJson(MatchMessageMove(tree, 0, std::nullopt, -1, 0));
    m->State(kAli, MatchOpCode::Move, jump, 10);
    m->State(kBob, MatchOpCode::Move, jump, 20);
    const auto outs = m->TakeOutgoing();
    // Both jumps were echoed as Move messages and Find would return ali's, so bob's is picked by
    // its sender.
    const json kick = Body(&*std::find_if(outs.begin(), outs.end(), [](const MatchOut& o) {
        return o.op == MatchOpCode::Move && o.senderUserId == "uid-bob";
    }));
    EXPECT_EQ(kick.at("Kick"), true);
    EXPECT_EQ(kick.at("KickName"), "ali");
    // The captured seat goes back to tile 1. Bob has seen the card under tree 2, which is entry 2
    // of the box deck.
    EXPECT_EQ(m->seats()[0].position, 1);
    EXPECT_EQ(m->seats()[1].seen, std::vector<int>{m->box()[2]});

    // Ali: key tile with the double, a wrong guess sends him home.
    m->State(kAli, MatchOpCode::Move, MoveJson(KeyMove()), 30);
    // The double is spent, but the turn stays open for 19 s so that ali can guess.
    EXPECT_EQ(Body(Find(m->TakeOutgoing(), MatchOpCode::Move)).at("TurnTime"), 19);
    const int sought = SoughtImage(*m);
    // Adding 1 modulo 13 gives a different card that still exists: 5 becomes 6, and 12 becomes 0.
    m->State(kAli, MatchOpCode::Guess, GuessJson((sought + 1) % 13), 40);
    json g = Body(Find(m->TakeOutgoing(), MatchOpCode::Guess));
    EXPECT_EQ(g.at("Guess"), false);
    EXPECT_EQ(g.at("Sender"), "ali");
    EXPECT_EQ(m->seats()[0].position, 1);
    // Bob: the right one wins the card.
    m->State(kBob, MatchOpCode::Move, MoveJson(KeyMove()), 50);
    // A wrong guess doesn't change the sought card, so the value read before ali's guess still
    // holds for bob.
    m->State(kBob, MatchOpCode::Guess, GuessJson(sought), 60);
    g = Body(Find(m->TakeOutgoing(), MatchOpCode::Guess));
    EXPECT_EQ(g.at("Guess"), true);
    EXPECT_EQ(g.at("TrueAnswer"), 1);
    // The right guess moves the deck on from card number 0 to 1.
    EXPECT_EQ(g.at("CurrentImageNumber"), 1);
    EXPECT_EQ(m->Rejections(), 0u);

    m->State(kAli, MatchOpCode::Rank, "{}", 70);
    m->State(kAli, MatchOpCode::Resync, "{}", 70);
    const auto asked = m->TakeOutgoing();
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& o : asked) EXPECT_EQ(o.targets, std::vector<std::string>{"uid-ali"});
    const json rank = Body(&asked[0]);
    const json ping = Body(&asked[1]);
    EXPECT_EQ(rank.at("PlayerKick2"), 1);
    EXPECT_EQ(rank.at("FalseAnswer1"), 1);
    // Ali's 4-4 and 3-3 count; her third roll, 1-2, is no double.
    EXPECT_EQ(rank.at("DoubleDice1"), 2);
    for (const char* k : {"TrueAnswer1", "TrueAnswer2", "User1", "User2"}) {
        EXPECT_EQ(rank.at(k), ping.at(k)) << k;
    }
    EXPECT_EQ(ping.at("TrueAnswer2"), 1);
    // Bob stays on the key tile after his right guess, unlike ali, whose wrong one sent her to
    // tile 1.
    EXPECT_EQ(ping.at("PlayerPosition2"), KeyId());
    EXPECT_EQ(ping.at("Turn"), "ali");
    EXPECT_FALSE(ping.contains("BotUserHandle"));
}

// Wins `cards` with the turn owner's double onto the key tile; the other seats idle or are
// bots whose handler does nothing.
struct EndCase {
    // `op` is the message that must announce the end, `winners` the place keys expected besides
    // "WinerId1", and `prize` what ali gets for first place.
    const char* name;
    MatchTableSpec spec;
    std::int64_t op;
    std::vector<const char*> winners;  // members naming places
    int prize;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.name;
}

class GameMasterEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameMasterEnds, TheThirdCardEndsWithOneRecordPerMember) {
    const EndCase& c = GetParam();
    auto m = Make(c.spec);
    // Every roll is a double, so ali can enter the key tile in each of her turns. Three wins at a
    // table of six take 13 turns (three of ali's and two rounds of five bots), so 200 rolls are
    // plenty.
    std::vector<std::pair<int, int>> dice(200, {5, 5});
    m->ForceDice(dice);
    Seat(*m, kAli);
    m->Tick(10'000);
    std::int64_t t = 10'000;
    // Ali's messages use no time; each idle bot adds 20 s. At six seats t ends at 10'000 + 10 *
    // 20'000 = 210'000, far below the limit.
    while (m->phase() == GameMasterMatch::Phase::Running) {
        ASSERT_LT(t, 10'000'000);
        if (m->turnSeat() == 0) {
            m->State(kAli, MatchOpCode::Move, MoveJson(KeyMove()), t);
            m->State(kAli, MatchOpCode::Guess, GuessJson(SoughtImage(*m)), t);
        } else {
            m->Tick(t += 20'000);
        }
    }
    EXPECT_EQ(m->Rejections(), 0u);
    const auto outs = m->TakeOutgoing();
    const MatchOut* result = Find(outs, c.op);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->targets, std::vector<std::string>{"uid-ali"});
    const json r = Body(result);
    EXPECT_EQ(r.at("WinerId1"), "ali");
    // Checks both directions: an expected place must be there, and any other must be absent, as in
    // the two-seat result that names just the winner.
    for (const char* k : {"WinerId2", "WinerId3"}) {
        const bool named =
            std::find(c.winners.begin(), c.winners.end(), std::string(k)) != c.winners.end();
        EXPECT_EQ(r.contains(k), named) << k;
    }
    EXPECT_FALSE(r.contains("LoserId1"));
    EXPECT_EQ(r.at("Reward"), c.prize);
    EXPECT_EQ(m->seats()[0].trueAnswers, 3);
    auto wallet = m->TakeWalletChanges();
    int sum = 0;
    for (const auto& [u, d] : wallet) sum += d;
    // The sum covers the whole match, fee and prize: with a fee of 100 and a prize of 180 it is
    // 80. An event table takes no fee and pays no coins, so it comes to 0.
    EXPECT_EQ(sum, c.prize - (c.spec.event ? 0 : c.spec.fee));
    // One record for the server's books: the human seat only, bots and idle seats not.
    const auto ended = m->TakeEndedSeats();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].userId, "uid-ali");
    EXPECT_EQ(ended[0].table, c.spec.table);
    EXPECT_EQ(ended[0].event, c.spec.event);
    EXPECT_EQ(ended[0].place, 1);
    EXPECT_EQ(ended[0].trueAnswers, 3);
    EXPECT_EQ(ended[0].prize, c.prize);
    // Taking the records empties the list, so a second call can't book the same match twice.
    EXPECT_TRUE(m->TakeEndedSeats().empty());
}

// The number of prizes follows the table: one for two seats, two for four and three for six, and
// "Places" replaces "Result" when more than one place is paid. The event table has its own message
// and no prizes.
INSTANTIATE_TEST_SUITE_P(
    Table, GameMasterEnds,
    ::testing::Values(
        EndCase{"TwoSeats", Table("city2", 2, 100, {180}), MatchOpCode::Result, {}, 180},
        EndCase{"FourSeats",
                Table("city4", 4, 200, {500, 200}),
                MatchOpCode::Places,
                {"WinerId2"},
                500},
        EndCase{"SixSeats",
                Table("city8", 6, 1000, {3500, 1600, 700}),
                MatchOpCode::Places,
                {"WinerId2", "WinerId3"},
                3500},
        EndCase{"EventTable", Table("event2", 4), MatchOpCode::EventResult, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameMasterPlay, LeavingEndsTheTurnAndOnlyBotsLeftGiveNoResult) {
    auto m = Make(Table("city3", 4));
    Seat(*m, kAli);
    Seat(*m, kBob);
    m->Tick(10'000);
    (void)m->TakeOutgoing();
    // Ali leaves during her own turn, so the match has to tell the others and also pass the turn
    // on to bob.
    m->State(kAli, MatchOpCode::Leave, "{}", 10'100);
    auto outs = m->TakeOutgoing();
    ASSERT_GE(outs.size(), 3u);
    EXPECT_EQ(outs[0].op, MatchOpCode::Leave);
    EXPECT_EQ(outs[0].targets, std::vector<std::string>{"uid-ali"});
    EXPECT_EQ(outs[1].op, MatchOpCode::PlayerLeft);
    // The body of PlayerLeft is the bare name and not JSON, so it is compared as text and not
    // through Body().
    EXPECT_EQ(outs[1].data, "ali");
    EXPECT_EQ(outs[1].targets, std::vector<std::string>{"uid-bob"});
    EXPECT_EQ(Body(Find(outs, MatchOpCode::Turn)).at("Turn"), "bob");
    m->State(kBob, MatchOpCode::BackToGame, "{}", 10'200);
    const json back = Body(Find(m->TakeOutgoing(), MatchOpCode::BackToGame));
    EXPECT_EQ(back.at("ExitPlayer1"), 1);
    EXPECT_EQ(back.at("Turn"), "bob");
    EXPECT_EQ(back.at("TurnTime"), 19);
    // With bob gone only bots remain: the match ends at once, and no bot is announced as winner.
    m->State(kBob, MatchOpCode::Leave, "{}", 10'300);
    EXPECT_EQ(m->phase(), GameMasterMatch::Phase::Ended);
    outs = m->TakeOutgoing();
    EXPECT_EQ(Find(outs, MatchOpCode::Result), nullptr);
    EXPECT_EQ(Find(outs, MatchOpCode::Places), nullptr);
}

// --- restore states -------------------------------------------------------------------------

TEST(GameMasterRestore, BackToGameAndResyncMatchTheMasterInEveryPhase) {
    auto m = Make(Table("city1", 2, 50, {90}));
    // Ali gets 3-3, which allows the tree jump, and the bot gets 2-5, so that one die is left
    // after its first move.
    m->ForceDice({{3, 3}, {2, 5}});
    Seat(*m, kAli);
    // Asks for both restore messages and compares them with the master's own state. An ASSERT in
    // here leaves the lambda but not the test; the trace tells which phase a failure belongs to.
    const auto check = [&](const char* phase, std::int64_t t) {
        SCOPED_TRACE(phase);
        m->State(kAli, MatchOpCode::BackToGame, "{}", t);
        m->State(kAli, MatchOpCode::Resync, "{}", t);
        const auto outs = m->TakeOutgoing();
        ASSERT_EQ(outs.size(), 2u);
        const json back = Body(&outs[0]);
        const json ping = Body(&outs[1]);
        for (size_t i = 0; i < m->seats().size(); ++i) {
            const auto& s = m->seats()[i];
            const std::string n = std::to_string(i + 1);
            for (const json* r : {&back, &ping}) {
                EXPECT_EQ(r->at("User" + n), s.name);
                EXPECT_EQ(r->at("PlayerPosition" + n), s.position);
                EXPECT_EQ(r->at("TurnPass" + n), s.turnPass);
                EXPECT_EQ(r->at("TrueAnswer" + n), s.trueAnswers);
            }
        }
        EXPECT_EQ(back.at("allTurnNumber"), m->allTurnNumber());
        // Before the start there is no turn, so the fields below are checked only while the match
        // is running.
        if (m->phase() != GameMasterMatch::Phase::Running) return;
        const auto& owner = m->seats()[size_t(m->turnSeat())];
        for (const json* r : {&back, &ping}) {
            EXPECT_EQ(r->at("Turn"), owner.name);
            EXPECT_EQ(r->at("Dice1"), m->dice1());
            EXPECT_EQ(r->at("Dice2"), m->dice2());
            EXPECT_EQ(r->at("CurrentImageNumber"), m->currentImageNumber());
            // The two bot fields must be there in a bot's turn and absent in a human's.
            EXPECT_EQ(r->contains("BotUserHandle"), owner.bot);
            EXPECT_EQ(r->contains("MemoriesBot"), owner.bot);
        }
        EXPECT_EQ(back.at("Image"), json(m->image()));
        EXPECT_EQ(back.at("Items"), json(m->items()));
        // Ali is the one who asks and she sits in seat 0, so "MemoriesMe" has to hold that seat's
        // seen cards.
        EXPECT_EQ(back.at("MemoriesMe"), json(m->seats()[0].seen));
    };
    check("waiting", 100);
    m->Tick(10'000);
    (void)m->TakeOutgoing();
    check("first turn", 10'000);
    // The jump uses up the double, so the turn passes to the bot at 11'000. It also shows ali a
    // card, which the memories compared below then contain.
    m->State(kAli, MatchOpCode::Move, TreeJump(*m), 11'000);
    (void)m->TakeOutgoing();
    check("bot's turn", 11'000);
    EXPECT_EQ(m->seats()[0].seen.size(), 1u);
    m->State(kAli, MatchOpCode::Move, ValidDieMove(*m), 12'000);  // as the bot's handler
    (void)m->TakeOutgoing();
    check("bot moved", 12'000);
    EXPECT_EQ(m->Rejections(), 0u);
}

TEST(GameMasterRestore, AWithheldStateMissesOnlyThatMember) {
    auto m = Make(Table("city3", 4));
    m->ForceDice({{2, 3}});
    Seat(*m, kAli);
    Seat(*m, kBob);
    Seat(*m, kCyrus);
    m->Tick(10'000);
    (void)m->TakeOutgoing();
    // Holds back the next single message for bob, which is the echo of ali's first move.
    m->Withhold("uid-bob", 1);
    m->State(kAli, MatchOpCode::Move, ValidDieMove(*m), 10'100);
    m->State(kAli, MatchOpCode::Move, ValidDieMove(*m), 10'200);
    const auto outs = m->TakeOutgoing();
    ASSERT_GE(outs.size(), 2u);
    // Leaving one member out turns the usual empty list into the names of those who do get the
    // message.
    EXPECT_EQ(outs[0].targets, (std::vector<std::string>{"uid-ali", "uid-cyrus"}));
    EXPECT_TRUE(outs[1].targets.empty());  // the next one reaches everyone again
    // Bob's op 9 shows the move he missed.
    m->State(kBob, MatchOpCode::BackToGame, "{}", 10'300);
    EXPECT_EQ(Body(Find(m->TakeOutgoing(), MatchOpCode::BackToGame)).at("PlayerPosition1"),
              m->seats()[0].position);
}

// --- whole matches ---------------------------------------------------------------------------

// Scripted members: random valid moves, now and then an idle turn; whoever is on the key tile
// guesses the sought image if it saw it, else a random one. The handler plays the bots.
void PlayOut(GameMasterMatch& m, std::mt19937& rng, std::int64_t& t,
             const std::vector<MatchUser>& humans) {
    const auto userOf = [&](const std::string& id) {
        // The result is dereferenced unchecked, so the id must belong to one of `humans`: pass in
        // every human who was seated.
        return *std::find_if(humans.begin(), humans.end(),
                             [&](const MatchUser& u) { return u.userId == id; });
    };
    int steps = 0;
    // The step limit ends the loop if a match gets stuck; the caller's check for the Ended phase
    // then fails instead of the test hanging.
    while (m.phase() == GameMasterMatch::Phase::Running && ++steps < 20'000) {
        const auto& seat = m.seats()[size_t(m.turnSeat())];
        // `handler()` gives a user name, but messages are sent by user, so the name is looked up
        // among the human seats. The id stays empty when no human handles the bots.
        std::string handlerId;
        for (const auto& s : m.seats()) {
            if (!s.bot && s.name == m.handler()) handlerId = s.userId;
        }
        const std::string who = seat.bot ? handlerId : seat.userId;
        // About one turn step in twenty is idled away, and so is a bot's step without a handler.
        // If the turn is longer than 20 s, as the first one is, it simply goes on and the next
        // pass decides again.
        if (who.empty() || std::uniform_int_distribution<int>(0, 19)(rng) == 0) {
            m.Tick(t += 20'000);
            continue;
        }
        const MatchUser user = userOf(who);
        t += 500;
        // With the first die at 0 the seat on the key tile guesses right away; otherwise half the
        // time, so that some seats also move off it.
        if (GameBoard::Online()->IsKey(seat.position) && (m.dice1() == 0 || rng() % 2 == 0)) {
            if (seat.bot) {
                // For a bot the message carries no card: the handler only says that the bot
                // guesses.
                m.State(user, MatchOpCode::BotGuess, "{}", t);
            } else {
                const int sought = SoughtImage(m);
                const bool saw =
                    std::find(seat.seen.begin(), seat.seen.end(), sought) != seat.seen.end();
                m.State(user, MatchOpCode::Guess, GuessJson(saw ? sought : int(rng() % 13)), t);
            }
            continue;
        }
        auto moves = m.ValidMoves();
        if (moves.empty()) {
            m.Tick(t += 20'000);
            continue;
        }
        // A move to the key tile is taken half the time when there is one. Purely random picks
        // would reach it more rarely, and matches end through guesses there.
        const auto key = std::find_if(moves.begin(), moves.end(), [](const MatchMessageMove& v) {
            return v.Position == KeyId();
        });
        const bool toKey = key != moves.end() && rng() % 2 == 0;
        m.State(user, MatchOpCode::Move, MoveJson(toKey ? *key : moves[rng() % moves.size()]), t);
    }
}

TEST(GameMasterSoak, SeededMatchesOfScriptedPlayersAllEndWithoutRejections) {
    const std::vector<MatchTableSpec> tables{
        Table("city1", 2, 50, {90}), Table("city4", 4, 200, {500, 200}),
        Table("city7", 6, 600, {2000, 1000, 400}), Table("event3", 6)};
    const std::vector<MatchUser> humans{kAli, kBob, kCyrus};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MatchTableSpec& spec = tables[seed % tables.size()];
        auto m = Make(spec, {}, seed);
        std::mt19937 rng{std::uint32_t(seed)};
        // The modulus keeps the number of humans within the table, and at most 3: seed 4 takes
        // "city1" with two seats, 1 + 4 % 2 = 1 human; seed 5 takes "city4", 1 + 5 % 3 = 3 humans.
        const int n = 1 + int(seed % std::min<std::uint64_t>(3, std::uint64_t(spec.seats)));
        const std::vector<MatchUser> seated(humans.begin(), humans.begin() + n);
        for (const auto& h : seated) Seat(*m, h);
        std::int64_t t = 0;
        m->Tick(t += 10'000);
        PlayOut(*m, rng, t, seated);
        ASSERT_EQ(m->phase(), GameMasterMatch::Phase::Ended);
        // The streamed part is evaluated only on failure, when there is at least one reason, so
        // `front()` is not called on an empty list.
        ASSERT_EQ(m->Rejections(), 0u) << m->RejectionReasons().front();
    }
}

TEST(GameMasterSoak, SameSeedAndInputsGiveTheSameStateLog) {
    const auto play = [](std::uint64_t seed) {
        auto m = Make(Table("city6", 6, 300, {1000, 500, 200}), {}, seed);
        Seat(*m, kAli);
        Seat(*m, kBob);
        // The players' generator keeps the same seed in every run, so the logs of play(5) and
        // play(6) can differ only through the match's own seed.
        std::mt19937 rng(99);
        std::int64_t t = 10'000;
        m->Tick(t);
        PlayOut(*m, rng, t, {kAli, kBob});
        return m->Log();
    };
    const auto a = play(5);
    // Guards the comparisons below: two empty logs would be equal as well and prove nothing.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, play(5));
    EXPECT_NE(a, play(6));
}

}  // namespace
}  // namespace servertest
