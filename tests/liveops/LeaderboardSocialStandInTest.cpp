// The backend-read friend list and clan lookup the global views use until the friends and clan
// services exist.
#include "liveops/LeaderboardSocialStandIn.h"

#include <gtest/gtest.h>

#include "core/Loopback.h"

namespace forest {
namespace {

// Plays a second account against the connected player to get a real friendship and two groups,
// then reads both through the social lookups. Order matters in the clan half: the closed group is
// tried while the player has no membership, so an empty answer can only come from the pending
// request.
TEST(LeaderboardSocialStandIn, FriendsAndAClanButNeverAJoinRequest) {
    loopback::Loopback w;
    w.Connect();
    LeaderboardSocialStandIn social;
    const auto owner = w.server.CreateDeviceAccount("clan-owner-device");
    const auto ownerSession = backend::Session::Restore(w.server.IssueToken(owner));
    w.Await(w.session->Client().AddFriendsAsync(*w.session->Session, {owner}));
    // Both sides add each other, which turns an invitation into a friendship; state 0 asks for
    // those only.
    w.Await(w.session->Client().AddFriendsAsync(ownerSession, {w.userId}));
    const auto friends = w.Await(social.LoadFriendsAsync(0));
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->friends.size(), 1u);
    EXPECT_EQ(friends->friends[0].user.id, owner);

    const auto closed = w.server.CreateGroup(owner, "Closed Clan", false);
    w.Await(w.session->Client().JoinGroupAsync(*w.session->Session, closed));
    EXPECT_FALSE(w.Await(social.GetUserClanAsync(1, 1, {})));  // only asked to join
    // Joining an open group makes the player a member at once, so the same lookup now finds it.
    const auto open = w.server.CreateGroup(owner, "Open Clan", true);
    w.Await(w.session->Client().JoinGroupAsync(*w.session->Session, open));
    const auto clan = w.Await(social.GetUserClanAsync(1, 1, {}));
    ASSERT_TRUE(clan);
    EXPECT_EQ(clan->group.id, open);
}

}  // namespace
}  // namespace forest
