/*
 * Drives one bot seat on the ring board and checks what its brain remembers, where its pawn and
 * pet stand, and what its turns send. SeatRig builds the seat on a TurnRig, and the tests call
 * AiManager directly, then read its seat record, the transforms and the rig's outbox. The walk and
 * glide tests also run harness time, because those movements take several frames. The turn tests
 * share the controller's dice with the brain, so a spent die shows up in the controller.
 */
#include "offline/AiManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "offline/AiRig.h"

namespace forest::Ai {
namespace {

using forest::testing::TurnRig;

using forest::Ai::testing::NoLinks;

// The ring board (home 1, trees 4 and 8 hiding 7 and 11, key 6; 11 is sought) with one more
// seat, "bot1", whose object carries its pawn, brain and look.
struct SeatRig {
    TurnRig rig;
    NoLinks links;
    AiManager* brain = nullptr;
    ClientMove* pawn = nullptr;
    engine::GameObject* pet = nullptr;

    // The match gets its second seat before MakeSeat binds the pawn and brain to it. Home lies off
    // the tiles at (-5, -5), and the pet's home differs slightly, so AtStart can tell the two
    // apart.
    SeatRig() {
        MatchState m = rig.Match();
        m.Pos = {"me", "bot1"};
        rig.SetMatch(m);
        const auto seat = forest::Ai::testing::MakeSeat(rig, links);
        pawn = seat.pawn;
        brain = seat.brain;
        pet = seat.pet;
        brain->firstPosition = {-5, -5, 0};
        brain->firstPositionPet = {-5.1f, -5.2f, 0};
    }

    engine::Vector3 PawnAt() const { return brain->transform()->position(); }
    // Compares exactly, without a tolerance: pawn and pet must both end on their stored home
    // positions, so a glide that stops just short counts as not home.
    bool AtStart() const {
        const engine::Vector3 p = PawnAt();
        const engine::Vector3 q = pet->transform()->position();
        return p.x == -5 && p.y == -5 && q.x == -5.1f && q.y == -5.2f;
    }
    // The pictures still hidden as far as the bot knows, in the order the brain stores them; the
    // tests compare that order too.
    std::vector<int> Pictures() const {
        std::vector<int> out;
        for (const UnseenTree& t : brain->seat.memories) out.push_back(t.picture);
        return out;
    }
};

TEST(SeatRecord, UnseenTreesAndTheKnownTargetChangeOnlyOnTheirEvents) {
    SeatRig r;
    AiManager& a = *r.brain;
    struct Step {
        const char* event;
        std::function<void()> run;
        std::vector<int> pictures;
        bool see;
    };
    // The rows run in order on the same brain, so each one starts from the state the row before
    // left. A second SetMemories does not bring picture 7 back after it was seen; only after
    // ResetPlayer does the list fill again with 7 and 11.
    const std::vector<Step> steps = {
        {"match start", [&] { a.SetMemories(); }, {7, 11}, false},
        {"landing on a tree", [&] { a.LandedOnTree(7, false); }, {11}, false},
        {"rebuild", [&] { a.SetMemories(); }, {11}, false},
        {"landing on the sought tree", [&] { a.LandedOnTree(11, true); }, {}, true},
        {"walk home", [&] { a.GoToStart(); }, {}, false},
        {"a right guess", [&] { a.CheckForCurrentSee(); }, {}, true},
        {"match reset", [&] { a.ResetPlayer(); }, {}, false},
        {"next match start", [&] { a.SetMemories(); }, {7, 11}, false},
        {"turn start with seen pictures",
         [&] {
             // Picture 11 is on the list and is the sought one, so it leaves the list and sets the
             // flag. Picture 99 lies under no tree here and changes nothing.
             a.ActivePathFirst(std::vector<int>{11, 99});
         },
         {7},
         true},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(r.Pictures(), s.pictures) << s.event;
        EXPECT_EQ(a.seat.seeCurrentImage, s.see) << s.event;
    }
    EXPECT_TRUE(r.rig.outbox.sends.empty());  // no die in that turn: nothing sent
}

TEST(SeatRecord, ACapturedPawnWalksHomeTileByTileAndKeepsItsMemory) {
    SeatRig r;
    r.brain->SetMemories();
    r.brain->LandedOnTree(7, false);
    r.brain->SetPlayerBackToGame(5);
    r.brain->GoToStart();
    // The record jumps to the start tile at once, while the pawn itself is still walking; the next
    // checks find it on the way.
    EXPECT_EQ(r.brain->seat.currentPosition, r.rig.board->model().StartTile());
    r.rig.harness.RunFor(0.08);
    EXPECT_FALSE(r.AtStart());
    EXPECT_EQ(r.brain->playerFace->facing, kFaceLeft);  // 4 -> 3 on the bottom row
    EXPECT_NEAR(r.PawnAt().y, 0.583, 1e-4);
    r.rig.harness.RunFor(0.3);  // four tiles at 0.04 s each, each wait a frame or more
    EXPECT_TRUE(r.AtStart());
    EXPECT_EQ(r.brain->playerFace->facing, kFaceDown);
    // Picture 7 went when the pawn landed on its tree. Being sent home neither restores it nor
    // clears 11.
    EXPECT_EQ(r.Pictures(), (std::vector<int>{11}));
}

// One placement: position is a tile id counted from 1, home tells whether the pawn should end off
// the board, and keyHint whether the seat should be marked as standing on the key.
struct RejoinCase {
    const char* name;
    int position;
    bool home;
    bool keyHint;
};

class Rejoin : public ::testing::TestWithParam<RejoinCase> {};

TEST_P(Rejoin, PlacesThePawnAtOnce) {
    const RejoinCase& c = GetParam();
    SeatRig r;
    // Facing up first makes both outcomes visible: going home turns the pawn down, while a
    // placement on a tile leaves it facing up.
    r.brain->playerFace->ChangeFace(kFaceUp);
    r.brain->SetPlayerBackToGame(c.position);
    EXPECT_EQ(r.AtStart(), c.home);
    EXPECT_EQ(r.brain->seat.keyPositionActivate, c.keyHint);
    if (c.home) {
        EXPECT_EQ(r.brain->seat.currentPosition, 0);
        EXPECT_EQ(r.brain->playerFace->facing, kFaceDown);
    } else {
        const BoardTile& t = r.rig.Tile(c.position);
        // The seat record holds a tile index, not an id: position 3 is stored as 2, and the key at
        // position 6 as 5.
        EXPECT_EQ(r.brain->seat.currentPosition, c.position - 1);
        EXPECT_FLOAT_EQ(r.PawnAt().y, t.position.y + 0.55f);
        EXPECT_FLOAT_EQ(r.pet->transform()->position().x, t.position.x - 0.065f);
        EXPECT_EQ(r.brain->playerFace->facing, kFaceUp);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SeatRecord, Rejoin,
    ::testing::Values(RejoinCase{.name = "Zero", .position = 0, .home = true, .keyHint = false},
                      RejoinCase{.name = "One", .position = 1, .home = true, .keyHint = false},
                      RejoinCase{.name = "Plain", .position = 3, .home = false, .keyHint = false},
                      RejoinCase{.name = "Key", .position = 6, .home = false, .keyHint = true},
                      RejoinCase{.name = "BeyondTheBoardGoesHome",
                                 .position = 99,
                                 .home = true,
                                 .keyHint = false}),
    [](const auto& info) { return std::string(info.param.name); });

// A glide still running from a walk must not drag the pawn off a placement.
TEST(SeatRecord, PlacementsStopGlidesStillRunning) {
    const std::vector<std::pair<const char*, std::function<void(SeatRig&)>>> placements = {
        {"reset", [](SeatRig& r) { r.brain->ResetPlayer(); }},
        {"rejoin", [](SeatRig& r) { r.brain->SetPlayerBackToGame(1); }},
        {"walk home", [](SeatRig& r) {
             // Standing on tile 3 first gives GoToStart a real stretch to walk, so this case
             // covers a placement followed by a walk.
             r.brain->SetPlayerBackToGame(3);
             r.brain->GoToStart();
         }}};
    for (const auto& [name, place] : placements) {
        SeatRig r;
        engine::DOMove(r.brain->transform(), {9, 9, 0}, 2.0f);
        engine::DOMove(r.pet->transform(), {9, 9, 0}, 2.0f);
        r.rig.harness.RunFor(0.2);
        place(r);
        // The glides last 2 s and have run for 0.2 s, so 1.8 s remain. Waiting 2.5 s lets a
        // surviving glide reach (9, 9), where AtStart would fail.
        r.rig.harness.RunFor(2.5);
        EXPECT_TRUE(r.AtStart()) << name;
    }
}

TEST(BotTurnOnline, SendsThroughTheMatchOutboxAndUsesTheControllersDice) {
    SeatRig r;
    r.brain->SetMemories();
    r.brain->SetPlayerBackToGame(6);  // on the key
    // The values are die 1, die 2, then whether each may still be used. Here both are free, yet
    // the bot guesses, and the guess spends neither.
    r.rig.controller->dice = {3, 4, true, true};
    r.brain->ActivePathFirst(std::nullopt);
    EXPECT_EQ(r.rig.outbox.sends, (std::vector<std::string>{"botguess"}));
    EXPECT_TRUE(r.rig.controller->dice.dice1Status && r.rig.controller->dice.dice2Status);

    // From tile 2 with only die 2 (2) left: the sought tree (8) is 3 away by 9, the other (4)
    // 2 away: it lands there exactly.
    SeatRig one;
    one.brain->SetMemories();
    one.brain->SetPlayerBackToGame(2);
    // Die 1 shows 5 but is already used, so only the 2 may move the pawn. The route in the record
    // leaves out the starting tile 2 and ends on the target: [3,4] for two steps.
    one.rig.controller->dice = {5, 2, false, true};
    one.brain->ActivePathFirst(std::nullopt);
    EXPECT_EQ(one.rig.outbox.sends,
              (std::vector<std::string>{
                  "move {\"Position\":4,\"Dice\":2,\"IdPos\":[3,4],\"TreeSee\":7,\"Steps\":2}"}));
    EXPECT_FALSE(one.rig.controller->dice.dice2Status);
    EXPECT_FALSE(one.rig.Match().keptMove.has_value());  // a bot's move is never resent
}

}  // namespace
}  // namespace forest::Ai
