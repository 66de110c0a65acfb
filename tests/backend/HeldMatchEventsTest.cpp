/*
 * Drives HeldMatchEvents in the order a join takes: BeginJoin, Hold for events that arrive early,
 * EndJoin with the joined match id or an empty string on failure, then Release. Release is told
 * whether a listener exists and what time it is, so the time-out is tested without sleeping. Its
 * result carries the events, a count of dropped ones and whether some still wait.
 */
#include "backend/HeldMatchEvents.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using namespace backend;
using namespace std::chrono_literals;
using Clock = HeldMatchEvents::Clock;

MatchState State(const std::string& matchId, std::int64_t opCode) {
    MatchState s;
    s.matchId = matchId;
    s.opCode = opCode;
    return s;
}

MatchPresenceEvent Presence(const std::string& matchId) {
    MatchPresenceEvent e;
    e.matchId = matchId;
    return e;
}

// Op codes of the released states, presences as -1.
std::vector<std::int64_t> Codes(const HeldMatchEvents::Released& released) {
    std::vector<std::int64_t> out;
    for (const auto& e : released.events) {
        const auto* s = std::get_if<MatchState>(&e);
        // The -1 keeps a presence's place in the list, so its order among the states can be
        // checked too: state 1, presence, state 2 reads {1, -1, 2}.
        out.push_back(s ? s->opCode : -1);
    }
    return out;
}

class HeldMatchEventsTest : public ::testing::Test {
  protected:
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    // The time-out runs from EndJoin at t0: events still wait at t0 + 9s and are dropped at
    // exactly t0 + 10s.
    HeldMatchEvents held{10s};
};

TEST_F(HeldMatchEventsTest, EventsOfAMatchNoJoinWaitsForAreNotHeld) {
    EXPECT_FALSE(held.Hold("m1.", State("m1.", 1)));
    held.BeginJoin(MatchJoinTarget::Id("m1."));
    EXPECT_FALSE(held.Hold("m2.", State("m2.", 1)));
    EXPECT_TRUE(held.Empty());
}

TEST_F(HeldMatchEventsTest, EventsBeforeTheJoinReplyComeOutInOrderOnceJoinedAndListenedTo) {
    const auto target = MatchJoinTarget::Id("m1.");
    held.BeginJoin(target);
    EXPECT_TRUE(held.Hold("m1.", State("m1.", 1)));
    EXPECT_TRUE(held.Hold("m1.", Presence("m1.")));
    EXPECT_TRUE(held.Hold("m1.", State("m1.", 2)));
    EXPECT_TRUE(Codes(held.Release(true, t0)).empty()) << "the join has not completed";

    held.EndJoin(target, "m1.", t0);
    EXPECT_EQ(Codes(held.Release(true, t0)), (std::vector<std::int64_t>{1, -1, 2}));
    EXPECT_TRUE(held.Empty());
    EXPECT_FALSE(held.Hold("m1.", State("m1.", 3))) << "after the join, events go straight out";
}

TEST_F(HeldMatchEventsTest, JoinedButUnheardEventsWaitForAListenerUntilTheTimeOut) {
    const auto target = MatchJoinTarget::Id("m1.");
    held.BeginJoin(target);
    held.Hold("m1.", State("m1.", 1));
    held.Hold("m1.", State("m1.", 2));
    held.EndJoin(target, "m1.", t0);

    auto early = held.Release(false, t0 + 9s);
    EXPECT_TRUE(early.waiting);
    EXPECT_EQ(early.dropped, 0u);
    EXPECT_TRUE(early.events.empty());

    auto late = held.Release(false, t0 + 10s);
    EXPECT_FALSE(late.waiting);
    EXPECT_EQ(late.dropped, 2u);
    EXPECT_TRUE(held.Empty());
}

TEST_F(HeldMatchEventsTest, AFailedJoinDropsItsEventsUnlessAnotherJoinOfTheMatchIsInFlight) {
    const auto target = MatchJoinTarget::Id("m1.");
    held.BeginJoin(target);
    // Joins of one target are counted, not merged, so the first failure must leave the held event
    // for the second.
    held.BeginJoin(target);
    held.Hold("m1.", State("m1.", 1));
    held.EndJoin(target, "", t0);
    EXPECT_FALSE(held.Empty()) << "the second join still waits for them";
    held.EndJoin(target, "", t0);
    EXPECT_TRUE(held.Empty());
    EXPECT_TRUE(held.Release(true, t0).events.empty());
}

TEST_F(HeldMatchEventsTest, AJoinByTokenHoldsAnyMatchNotJoinedAndKeepsOnlyTheOneItJoined) {
    // A finished join leaves "old." known as joined, which the token join below depends on.
    held.BeginJoin(MatchJoinTarget::Id("old."));
    held.EndJoin(MatchJoinTarget::Id("old."), "old.", t0);
    // A token names no match, so until the reply comes, an event of any unjoined match may belong
    // to the join.
    const auto token = MatchJoinTarget::Token();
    held.BeginJoin(token);
    EXPECT_FALSE(held.Hold("old.", State("old.", 9))) << "an already joined match is not held";
    EXPECT_TRUE(held.Hold("new.", State("new.", 1)));
    EXPECT_TRUE(held.Hold("other.", State("other.", 2)));

    held.EndJoin(token, "new.", t0);
    EXPECT_EQ(Codes(held.Release(true, t0)), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(held.Empty()) << "the match the token did not lead to is dropped";
}

TEST_F(HeldMatchEventsTest, ClearForgetsEverythingHeld) {
    const auto target = MatchJoinTarget::Id("m1.");
    held.BeginJoin(target);
    held.Hold("m1.", State("m1.", 1));
    held.Clear();
    EXPECT_TRUE(held.Empty());
    // The reply to a join begun before Clear can still arrive, and must not bring the forgotten
    // events back.
    held.EndJoin(target, "m1.", t0);
    EXPECT_TRUE(held.Release(true, t0).events.empty());
}

}  // namespace
}  // namespace backendtest
