/*
 * Checks the plans for a pawn's walk without playing them. PlanMovement, PlanMovementDouble and
 * PlanBackToHome turn a route into a list of steps such as waits, turns, glides, sounds and hooks,
 * and HookTime adds up when a given hook is due. The table measures the hooks from the moment of
 * landing, so its numbers do not depend on the length of the route. The remaining tests look at
 * the order of the steps themselves.
 */
#include "board/PawnWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// GCC 12's optimiser reads the vectors inside the nested designated initialisers of this table as
// uninitialised; they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace forest {
namespace {

// One row of the table. In the single walks Idle comes 0.5 s after Free, in the doubles jumps at
// the same time. On a tree, an available second die puts PetMarks at 5.0 together with SecondDie
// and drops HideDice; without one, PetMarks and HideDice both come at 1.5.
struct TimingCase {
    const char* name;
    bool doubles;
    // The flags combine with priorities that the rows pin down. With secondDie and keyTile both
    // set, a single walk opens guess mode and never offers the second die, whereas a doubles jump
    // onto a key tile does neither.
    WalkInput in;
    // Seconds after the landing (Arrive); negative: the hook is absent.
    double peek, petMarks, guessMode, secondDie, hideDice, free, idle;
    std::vector<int> sounds;  // slots in order
    bool shake;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimingCase. A failing row is then reported by its name.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkTimings : public ::testing::TestWithParam<TimingCase> {};

TEST_P(WalkTimings, LandingHooksComeAtTheirTimes) {
    const TimingCase& c = GetParam();
    const auto plan = c.doubles ? PlanMovementDouble(c.in) : PlanMovement(c.in);
    const double landing = HookTime(plan, WalkHook::Arrive);
    // The other times are taken relative to the landing, so without an Arrive hook the comparisons
    // below would mean nothing and the test stops here.
    ASSERT_GE(landing, 0);
    auto after = [&](WalkHook h) {
        const double t = HookTime(plan, h);
        // A missing hook must stay at -1. Subtracting the landing time from the negative result
        // would give a value that depends on the route and matches no row.
        return t < 0 ? -1.0 : t - landing;
    };
    // The tolerance absorbs rounding, since step lengths are stored as float and summed up over
    // the plan.
    EXPECT_NEAR(after(WalkHook::Peek), c.peek, 1e-6);
    EXPECT_NEAR(after(WalkHook::PetMarks), c.petMarks, 1e-6);
    EXPECT_NEAR(after(WalkHook::GuessMode), c.guessMode, 1e-6);
    EXPECT_NEAR(after(WalkHook::SecondDie), c.secondDie, 1e-6);
    EXPECT_NEAR(after(WalkHook::HideDice), c.hideDice, 1e-6);
    EXPECT_NEAR(after(WalkHook::Free), c.free, 1e-6);
    EXPECT_NEAR(after(WalkHook::Idle), c.idle, 1e-6);
    std::vector<int> sounds;
    bool shake = false;
    // Sounds are compared as a sequence, so a swapped order fails as well as a missing one. For
    // the tree with a three-tile route that is 2, 2, 5, 2, while a doubles jump over the same
    // route gives 2, 2, 2, 5.
    for (const WalkStep& s : plan) {
        if (s.kind == WalkStep::Kind::Sound) sounds.push_back(s.slot);
        shake |= s.kind == WalkStep::Kind::Shake;
    }
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(shake, c.shake);
    // A capture sends the captive home, after the last glide and before the pawn arrives.
    EXPECT_EQ(HookTime(plan, WalkHook::Capture) >= 0, c.in.kick);
}

// Tiles: 0 start, then 1, 2, 3; 3 is the target.
INSTANTIATE_TEST_SUITE_P(
    Table, WalkTimings,
    ::testing::Values(
        TimingCase{
            "tree with a second die",
            false,
            {.from = 0, .route = {1, 2, 3}, .target = 3, .secondDie = true, .treeTile = true},
            0.5,
            5.0,
            -1,
            5.0,
            -1,
            5.0,
            5.5,
            {2, 2, 5, 2},
            false},
        TimingCase{"tree without a second die",
                   false,
                   {.from = 0, .route = {1, 2, 3}, .target = 3, .treeTile = true},
                   0.5,
                   1.5,
                   -1,
                   -1,
                   1.5,
                   5.0,
                   5.5,
                   {2, 2, 5, 2},
                   false},
        TimingCase{"empty route to a key tile",
                   false,
                   {.from = 0, .route = {}, .target = 3, .keyTile = true},
                   -1,
                   -1,
                   1.0,
                   -1,
                   -1,
                   1.0,
                   1.5,
                   {2},
                   false},
        TimingCase{"one-tile route to a plain tile",
                   false,
                   {.from = 2, .route = {3}, .target = 3},
                   -1,
                   -1,
                   -1,
                   -1,
                   0,
                   0,
                   0.5,
                   {2},
                   false},
        TimingCase{"key tile with a die left opens guess mode, no second die",
                   false,
                   {.from = 0, .route = {1, 2, 3}, .target = 3, .secondDie = true, .keyTile = true},
                   -1,
                   -1,
                   1.0,
                   -1,
                   -1,
                   1.0,
                   1.5,
                   {2, 2, 2},
                   false},
        TimingCase{"capture on a tree",
                   false,
                   {.from = 0, .route = {1, 3}, .target = 3, .kick = true, .treeTile = true},
                   0.5,
                   1.5,
                   -1,
                   -1,
                   1.5,
                   5.0,
                   5.5,
                   {2, 4, 2},
                   true},
        TimingCase{"doubles jump onto a tree",
                   true,
                   {.from = 0, .route = {1, 2, 3}, .target = 3, .treeTile = true},
                   1.0,
                   4.0,
                   -1,
                   -1,
                   4.0,
                   5.0,
                   5.0,
                   {2, 2, 2, 5},
                   false},
        TimingCase{"doubles jump onto a key tile opens nothing",
                   true,
                   {.from = 0, .route = {1, 2, 3}, .target = 3, .secondDie = true, .keyTile = true},
                   -1,
                   -1,
                   -1,
                   -1,
                   0,
                   0,
                   0,
                   {2, 2, 2, 5},
                   false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "one-tile route to a
        // plain tile" becomes one_tile_route_to_a_plain_tile. Row names must still differ after
        // this replacement, because duplicate test names are rejected.
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast is needed because isalnum has undefined behaviour for negative values,
            // which a plain char can hold.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(WalkPlans, OneTileRoutePausesAndTurnsFirstLongerRoutesTurnOnEachTile) {
    const auto one = PlanMovement({.from = 2, .route = {3}, .target = 3});
    // Guards the two index accesses below; a plan that is too short fails here instead of reading
    // past its end.
    ASSERT_GE(one.size(), 2u);
    EXPECT_EQ(one[0].kind, WalkStep::Kind::Wait);
    EXPECT_FLOAT_EQ(one[0].seconds, 0.05f);
    EXPECT_EQ(one[1].kind, WalkStep::Kind::Face);
    EXPECT_EQ(one[1].tile, 2);
    EXPECT_EQ(one[1].toward, 3);

    const auto three = PlanMovement({.from = 0, .route = {1, 2, 3}, .target = 3});
    std::vector<std::pair<int, int>> turns;
    for (const WalkStep& s : three) {
        if (s.kind == WalkStep::Kind::Face) turns.emplace_back(s.tile, s.toward);
    }
    // The pawn turns on a tile towards the next one, so a route of three gives two turns. There is
    // none on the start tile 0, and none on the target, which has no next tile. The one-tile route
    // above is the exception: it turns on its start, from 2 towards 3, after a pause of 0.05 s.
    EXPECT_EQ(turns, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_EQ(three.front().kind, WalkStep::Kind::Highlight);
}

TEST(WalkPlans, WalkHomeVisitsEveryTileThenStandsOnTheStart) {
    const auto plan = PlanBackToHome({4, 3, 2, 0});
    std::vector<int> glides;
    int turns = 0;
    for (const WalkStep& s : plan) {
        if (s.kind == WalkStep::Kind::PawnGlide) glides.push_back(s.tile);
        turns += s.kind == WalkStep::Kind::Face;
    }
    EXPECT_EQ(glides, (std::vector<int>{4, 3, 2, 0}));
    // One turn fewer than there are tiles, as the last tile has nothing to turn towards.
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(plan.front().slot, 6);
    EXPECT_EQ(plan.back().hook, WalkHook::PlaceAtStart);
    // The whole plan lasts 0.16 s, which is 0.04 s for each of the four tiles, so the turns and
    // the sound at the front must not add any time.
    EXPECT_NEAR(PlanLength(plan), 4 * 0.04, 1e-6);

    const auto empty = PlanBackToHome({});
    // Even without a route the plan is not empty: it still ends by placing the pawn on its start,
    // so a caller may rely on that hook to finish the walk.
    EXPECT_EQ(empty.back().hook, WalkHook::PlaceAtStart);
}

}  // namespace
}  // namespace forest
