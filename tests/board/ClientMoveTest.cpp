/*
 * Feeds move echoes for a rival's pawn into ClientMove and checks what happens and when. A
 * recorder plays both the seat and its links, stamping every callback with virtual time, while a
 * fake outbox collects what would be sent. An echo with a route makes the pawn walk and one
 * without makes it jump; after landing, captures, items, trees, the key and a bot's next action
 * follow. Echoes that do not fit the board or the seats must leave everything as it was and ask
 * for a resync once.
 */
#include "board/ClientMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Time.h"

namespace forest::testing {
namespace {

struct Call {
    double at;
    std::string what;
};

// The seat's brain and the links as one recorder, each call stamped with the virtual time.
class SeatRecorder final : public SeatRecord, public RemoteMoveLinks {
  public:
    // Callbacks are kept in the order they came, so comparing the names also checks their
    // sequence.
    std::vector<Call> log;
    int tile = 1;  // index: tile id 2
    std::vector<int> itemTiles;

    void Note(std::string what) { log.push_back({engine::Time::time(), std::move(what)}); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const Call& c : log) out.push_back(c.what);
        return out;
    }
    // Returns the time of the first matching call, or -1 if there was none. Tests read a negative
    // result as a call that did not happen.
    double At(const std::string& what) const {
        for (const Call& c : log) {
            if (c.what == what) return c.at;
        }
        return -1;
    }

    int CurrentTile() const override { return tile; }
    void SetCurrentTile(int t) override {
        tile = t;
        // Tiles are held as indices but logged as ids, one higher: index 4 is written as Arrive 5.
        Note("Arrive " + std::to_string(t + 1));
    }
    void LandedOnTree(int picture, bool sought) override {
        Note("Tree " + std::to_string(picture) + (sought ? " sought" : ""));
    }
    void PlayRemainingDie() override { Note("SecondDie"); }
    void SendOwnPawnHome() override { Note("OwnHome"); }
    void SendSeatHome(int seat) override { Note("SeatHome " + std::to_string(seat)); }
    void ShakeCamera() override { Note("Shake"); }
    void ZoomOut() override { Note("ZoomOut"); }
    void ShowOpponentHint() override { Note("Hint"); }
    void UpTree(int tree) override { Note("UpTree " + std::to_string(tree)); }
    bool ItemOn(int t) const override {
        for (int i : itemTiles) {
            if (i == t) return true;
        }
        return false;
    }
    void CollectItem(int t, Profile* panel) override {
        for (auto it = itemTiles.begin(); it != itemTiles.end(); ++it) {
            if (*it == t) {
                // The item is taken off the tile, so a second landing there finds nothing to
                // collect.
                itemTiles.erase(it);
                break;
            }
        }
        // The suffix records whether a profile panel was passed in, so the log shows that as well.
        Note(std::string("Collect ") + std::to_string(t + 1) + (panel ? " panel" : ""));
    }
};

// The ring board (home 1, trees on 4 and 8, key on 6) with seats "me" 0, "rival" 1, "bot1" 2;
// the rival's pawn stands on tile 2.
struct RemoteRig {
    TurnRig rig;
    SeatRecorder seat;
    ClientMove* pawn = nullptr;

    RemoteRig() {
        MatchState m = rig.Match();
        // The place in this list is the seat number, so a capture of bot1 is logged as SeatHome 2.
        m.Pos = {"me", "rival", "bot1"};
        m.turn = "rival";
        // Another client handles the bots by default, so a test that wants follow-up moves has to
        // name "me" through SetTurn.
        m.BotUserHandle = "other";
        rig.SetMatch(m);
        engine::GameObject* o = engine::GameObject::Create("Seat1");
        pawn = o->AddComponent<ClientMove>();
        pawn->anim = engine::Ref<engine::Animation>(o->AddComponent<engine::Animation>());
        pawn->playerFace = engine::Ref<PlayerFace>(o->AddComponent<PlayerFace>());
        pawn->playerFace->SetPic("BoyJean");
        pawn->pet = engine::Ref<engine::GameObject>(TurnRig::Object("SeatPet", true));
        pawn->allDice = engine::Ref<engine::GameObject>(TurnRig::Object("SeatDice"));
        pawn->dice1 = engine::Ref<Die>(TurnRig::Object("SeatDie1")->AddComponent<Die>());
        pawn->dice2 = engine::Ref<Die>(TurnRig::Object("SeatDie2")->AddComponent<Die>());
        pawn->profile =
            engine::Ref<Profile>(TurnRig::Object("SeatPanel", true)->AddComponent<Profile>());
        // The recorder is passed twice, once as the seat's record and once as the links, so both
        // kinds of call land in one log.
        pawn->Bind(rig.board, &rig.match, &rig.services, &seat, &seat);
        // Both dice and the timer are on before an echo arrives. An accepted echo has to change
        // them, and a rejected one must leave them.
        pawn->SetDice(3, 4, 20);
    }

    void SetTurn(const std::string& turn, const std::string& handler) {
        // Changes a copy and sets it back, so the seats and the rest of the match stay as they
        // are.
        MatchState m = rig.Match();
        m.turn = turn;
        m.BotUserHandle = handler;
        rig.SetMatch(m);
    }

    // An echo of the rival's move: dice used up, no timer, no capture.
    static MoveEcho Echo(int position, std::optional<std::vector<int>> route) {
        MoveEcho e;
        e.Position = position;
        e.Sender = "rival";
        e.Turn = "rival";
        // An absent route and an empty one differ: absent means a jump, while empty still means a
        // walk, made of the last step alone.
        e.IdPos = std::move(route);
        return e;
    }

    void Replay(const MoveEcho& e, double seconds = 8) {
        const double start = engine::Time::time();
        pawn->ClientMoveFun(e);
        rig.harness.RunFor(seconds);
        // Log times become seconds since this echo. A second replay on the same rig would shift
        // the earlier entries again, so times are only meaningful after a single replay.
        for (Call& c : seat.log) c.at -= start;
    }

    bool DieShown(int die) const {
        // Every number other than 1 reads the second die.
        const auto& d = die == 1 ? pawn->dice1 : pawn->dice2;
        return d->gameObject()->activeSelf();
    }
};

// A frame is 1/60 s and every wait ends on a frame: a few frames of slack per walk.
constexpr double kSlack = 0.12;

struct ReplayCase {
    const char* name;
    bool kick;
    std::optional<std::string> kickName;
    bool route;  // IdPos present: a die walk; absent: a doubles jump
    std::vector<std::string> calls;
    double arriveAt;
    double homeAt;  // negative: nobody goes home
};

class ReplayTable : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTable, WalksOrJumpsAndSendsTheCapturedPawnHome) {
    const ReplayCase& c = GetParam();
    RemoteRig r;
    // The pawn starts on tile 2, so the route 3, 4, 5 has two tiles to pass and one to land on.
    MoveEcho e =
        RemoteRig::Echo(5, c.route ? std::optional<std::vector<int>>({3, 4, 5}) : std::nullopt);
    e.Kick = c.kick;
    e.KickName = c.kickName;
    r.Replay(e);

    EXPECT_EQ(r.seat.Calls(), c.calls);
    // Arrival for the walk is 2 x 0.26 + 0.26 = 0.78 s, or 2 x 0.26 + 0.5 = 1.02 s with a capture.
    // The jump passes two tiles and lands: 2 x 0.15 + 1 = 1.3 s.
    EXPECT_NEAR(r.seat.At("Arrive 5"), c.arriveAt, kSlack);
    // A call that did not happen counts as -1, so the larger value is the time of the one that
    // did, and it stays negative if nobody went home.
    const double home = std::max(r.seat.At("OwnHome"), r.seat.At("SeatHome 2"));
    if (c.homeAt < 0) {
        EXPECT_LT(home, 0);
    } else {
        EXPECT_NEAR(home, c.homeAt, kSlack);
    }
    // The target is stored as a tile id under the mover's seat, 1, while seat 0 keeps its 0.
    EXPECT_EQ(r.rig.Match().positionId, (std::vector<int>{0, 5}));
    EXPECT_TRUE(r.rig.outbox.sends.empty());
}

// Two walked tiles (0.26 s each) then the last step: 0.26 s plain, 0.5 s with a capture, and the
// 0.5-s pause before the pawn goes home; a jump: 0.15 s per tile and a 1-s landing.
INSTANTIATE_TEST_SUITE_P(
    ClientMove, ReplayTable,
    ::testing::Values(
        ReplayCase{"CaptureMeWalk", true, "me", true, {"Shake", "Arrive 5", "OwnHome"}, 1.02, 1.52},
        ReplayCase{"CaptureMeJump", true, "me", false, {"Arrive 5", "OwnHome"}, 1.3, 1.3},
        ReplayCase{"PlainWalk", false, std::nullopt, true, {"Arrive 5"}, 0.78, -1},
        ReplayCase{"PlainJump", false, std::nullopt, false, {"Arrive 5"}, 1.3, -1},
        ReplayCase{"CaptureOtherWalk", true, "bot1", true, {"Arrive 5", "SeatHome 2"}, 1.02, 1.52},
        ReplayCase{"CaptureOtherJump", true, "bot1", false, {"Arrive 5", "SeatHome 2"}, 1.3, 1.3},
        ReplayCase{
            "KickWithoutNameCapturesNobody", true, std::nullopt, true, {"Arrive 5"}, 0.78, -1},
        ReplayCase{"NameWithoutKickCapturesNobody", false, "me", true, {"Arrive 5"}, 0.78, -1},
        // Without a capture the name is not read: an empty or unknown one still walks.
        ReplayCase{"EmptyNameWithoutKickWalks", false, "", true, {"Arrive 5"}, 0.78, -1},
        ReplayCase{
            "UnseatedNameWithoutKickWalks", false, "stranger", true, {"Arrive 5"}, 0.78, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientMoveEcho, DiceAndTimerFollowTheEcho) {
    RemoteRig r;
    MoveEcho done = RemoteRig::Echo(5, std::vector<int>{3, 4, 5});
    // At 0.1 s the pawn is still on its way, so the dice and the timer must follow the echo at
    // once and not wait for the arrival.
    r.Replay(done, 0.1);
    EXPECT_FALSE(r.DieShown(1));
    EXPECT_FALSE(r.DieShown(2));
    EXPECT_FALSE(r.pawn->profile->timerShow);

    RemoteRig left;
    MoveEcho one = RemoteRig::Echo(5, std::vector<int>{3, 4, 5});
    // One die is left over, so only the second stays visible, and the turn time starts the panel's
    // timer at 15.
    one.Dice2 = 4;
    one.TurnTime = 15;
    left.Replay(one, 0.1);
    EXPECT_FALSE(left.DieShown(1));
    EXPECT_TRUE(left.DieShown(2));
    EXPECT_TRUE(left.pawn->profile->timerShow);
    EXPECT_EQ(left.pawn->profile->timerCounter, 15);
}

TEST(ClientMoveEcho, ShortRoutesTurnFirstOrStepStraightOn) {
    // One tile: the pawn faces the target before it moves (2 -> 3 is a step right).
    RemoteRig one;
    one.pawn->playerFace->ChangeFace(kFaceDown);
    one.pawn->ClientMoveFun(RemoteRig::Echo(3, std::vector<int>{3}));
    // A single frame is enough, because the turn has to come before the glide.
    one.rig.harness.RunFrame();
    EXPECT_EQ(one.pawn->playerFace->facing, kFaceRight);

    // No tiles: a single last step onto the target, without a facing change.
    RemoteRig none;
    none.pawn->playerFace->ChangeFace(kFaceDown);
    none.Replay(RemoteRig::Echo(3, std::vector<int>{}));
    EXPECT_EQ(none.pawn->playerFace->facing, kFaceDown);
    EXPECT_EQ(none.seat.Calls(), (std::vector<std::string>{"Arrive 3"}));
    EXPECT_NEAR(none.seat.At("Arrive 3"), 0.26, kSlack);
}

TEST(ClientMoveEcho, LandingsOnItemsTreesAndTheKey) {
    RemoteRig item;
    // The list holds indices, so 4 puts the item on tile id 5.
    item.seat.itemTiles = {4};
    item.Replay(RemoteRig::Echo(5, std::vector<int>{3, 4, 5}));
    // The same tile again: the item is already gone, so this landing adds only an arrival.
    item.Replay(RemoteRig::Echo(5, std::vector<int>{}));
    EXPECT_EQ(item.seat.Calls(),
              (std::vector<std::string>{"Arrive 5", "Collect 5 panel", "Arrive 5"}));

    // Tree 1 (tile 8) hides picture 11, the sought one (deck entry 0).
    RemoteRig tree;
    tree.Replay(RemoteRig::Echo(8, std::nullopt));
    EXPECT_EQ(tree.seat.Calls(),
              (std::vector<std::string>{"Arrive 8", "UpTree 1", "Tree 11 sought"}));

    RemoteRig key;
    key.Replay(RemoteRig::Echo(6, std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(key.seat.Calls(), (std::vector<std::string>{"Arrive 6", "Hint", "ZoomOut"}));
    // The hint comes after the 0.5 s pause and another second.
    EXPECT_NEAR(key.seat.At("Hint") - key.seat.At("Arrive 6"), 1.5, kSlack);

    // A jump onto the key shows no hint and, even for a bot on its handler, sends nothing.
    RemoteRig jump;
    jump.SetTurn("bot1", "me");
    jump.Replay(RemoteRig::Echo(6, std::nullopt));
    EXPECT_EQ(jump.seat.Calls(), (std::vector<std::string>{"Arrive 6"}));
    EXPECT_TRUE(jump.rig.outbox.sends.empty());
}

struct FollowUpCase {
    const char* name;
    const char* turn;
    const char* handler;
    int position;
    std::vector<int> route;
    int dice2;  // the die the echo leaves
    std::vector<std::string> sends;
    double secondDieAfterArrive;  // negative: no second die
    double guessAfterArrive;      // negative: no guess request
};

class FollowUpTable : public ::testing::TestWithParam<FollowUpCase> {};

TEST_P(FollowUpTable, TheBotHandlerPlaysOn) {
    const FollowUpCase& c = GetParam();
    RemoteRig r;
    r.SetTurn(c.turn, c.handler);
    MoveEcho e = RemoteRig::Echo(c.position, c.route);
    // Sender and turn change together, so the echo comes from the player now on turn; a follow-up
    // needs a bot's name there.
    e.Sender = e.Turn = c.turn;
    e.Dice2 = c.dice2;
    const double start = engine::Time::time();
    bool guessed = false;
    double guessAt = -1;
    r.pawn->ClientMoveFun(e);
    // The outbox keeps no times, so it is looked at after every frame and the first request is
    // timed to within one frame. At 1/60 s a frame, 600 frames cover 10 s, well past the longest
    // wait of 4 s after landing.
    for (int i = 0; i < 600; ++i) {
        r.rig.harness.RunFrame();
        if (!guessed && !r.rig.outbox.sends.empty()) {
            guessed = true;
            guessAt = engine::Time::time() - start;
        }
    }
    for (Call& call : r.seat.log) call.at -= start;
    const double arrive = r.seat.At("Arrive " + std::to_string(c.position));
    // Without an arrival the time would be -1 and the differences below would mean nothing, so the
    // test stops here.
    ASSERT_GE(arrive, 0);
    EXPECT_EQ(r.rig.outbox.sends, c.sends);
    if (c.secondDieAfterArrive < 0) {
        EXPECT_LT(r.seat.At("SecondDie"), 0);
    } else {
        // Measured from the landing: 0.5 + 0.5 = 1 s on a plain tile, 0.5 + 3.5 = 4 s on a tree.
        // The guess follows after 0.5 + 1.5 = 2 s.
        EXPECT_NEAR(r.seat.At("SecondDie") - arrive, c.secondDieAfterArrive, kSlack);
    }
    if (c.guessAfterArrive >= 0) {
        EXPECT_NEAR(guessAt - arrive, c.guessAfterArrive, kSlack);
    }
}

// After the 0.5-s pause: the second die 0.5 s on (3.5 s on a tree), the guess 1.5 s on.
INSTANTIATE_TEST_SUITE_P(
    ClientMove, FollowUpTable,
    ::testing::Values(
        FollowUpCase{"SecondDieOnAPlainTile", "bot1", "me", 5, {3, 4, 5}, 4, {}, 1.0, -1},
        FollowUpCase{"SecondDieAfterATree", "bot1", "me", 4, {3, 4}, 4, {}, 4.0, -1},
        FollowUpCase{
            "GuessOnTheKeyNoSecondDie", "bot1", "me", 6, {3, 4, 5, 6}, 4, {"botguess"}, -1, 2.0},
        FollowUpCase{"KeyOnAnotherClientHintOnly", "bot1", "other", 6, {3, 4, 5, 6}, 4, {}, -1, -1},
        FollowUpCase{"NoBotInTheNameNoFollowUp", "rival", "me", 5, {3, 4, 5}, 4, {}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadEchoCase {
    const char* name;
    MoveEcho echo;
    // Index 1 is tile id 2, where the rival normally stands; a row sets another value only when
    // the starting tile is what makes the echo bad.
    int seatTile = 1;
};

class BadEchoTable : public ::testing::TestWithParam<BadEchoCase> {};

TEST_P(BadEchoTable, ChangesNothingAndAsksForAResynchronisationOnce) {
    RemoteRig r;
    // Assigned directly, because SetCurrentTile would write an arrival into the log that has to
    // stay empty.
    r.seat.tile = GetParam().seatTile;
    const MatchState before = r.rig.Match();
    r.Replay(GetParam().echo);
    // The replay runs for 8 s, so a request repeated later would show up here as a second entry.
    EXPECT_EQ(r.rig.outbox.sends, (std::vector<std::string>{"resync"}));
    EXPECT_TRUE(r.seat.log.empty());
    EXPECT_EQ(r.seat.tile, GetParam().seatTile);
    EXPECT_EQ(r.rig.Match(), before);
    // An accepted echo of this kind hides both dice and stops the timer. Finding them on shows
    // that the echo was checked before its first effect.
    EXPECT_TRUE(r.DieShown(1));
    EXPECT_TRUE(r.DieShown(2));
    EXPECT_TRUE(r.pawn->profile->timerShow);
}

// Takes the echo by value and returns the changed copy, so a table row can adjust one field inside
// a single expression.
MoveEcho With(MoveEcho e, auto&& change) {
    change(e);
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    ClientMove, BadEchoTable,
    ::testing::Values(
        BadEchoCase{"OffBoardTarget", RemoteRig::Echo(99, std::vector<int>{3, 4, 5})},
        BadEchoCase{"OffBoardRouteTile", RemoteRig::Echo(5, std::vector<int>{3, 40, 5})},
        BadEchoCase{"RouteEndsElsewhere", RemoteRig::Echo(5, std::vector<int>{3, 4})},
        BadEchoCase{"UnseatedSender", With(RemoteRig::Echo(5, std::vector<int>{3, 4, 5}),
                                           [](MoveEcho& e) { e.Sender = "stranger"; })},
        BadEchoCase{"NoSender", With(RemoteRig::Echo(5, std::vector<int>{3, 4, 5}),
                                     [](MoveEcho& e) { e.Sender.reset(); })},
        BadEchoCase{"UnseatedKickName", With(RemoteRig::Echo(5, std::vector<int>{3, 4, 5}),
                                             [](MoveEcho& e) {
                                                 // The capture flag makes the name count: the same
                                                 // unknown name without it still walks.
                                                 e.Kick = true;
                                                 e.KickName = "stranger";
                                             })},
        // The path search finds nothing: the seat was never placed.
        BadEchoCase{"JumpWithoutRoute", RemoteRig::Echo(5, std::nullopt), kNoTile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientMoveReset, AResetStopsTheWalkMidGlide) {
    RemoteRig r;
    r.pawn->ClientMoveFun(RemoteRig::Echo(5, std::vector<int>{3, 4, 5}));
    // The first tile takes 0.26 s, so at 0.3 s the pawn is 0.04 s into the second glide. The
    // arrival due at 0.78 s must not come in the 3 s that follow.
    r.rig.harness.RunFor(0.3);
    r.pawn->ResetDice9();
    r.rig.harness.RunFor(3);
    EXPECT_TRUE(r.seat.log.empty());
    // The reset hides the dice as a group but turns each die back on, although the echo had hidden
    // both. Showing the group again is then enough to show the two dice.
    EXPECT_FALSE(r.pawn->allDice->activeSelf());
    EXPECT_TRUE(r.DieShown(1));
    EXPECT_TRUE(r.DieShown(2));
}

}  // namespace
}  // namespace forest::testing
