// The notification router over loopback, with a second account as the sender: the listing after
// login, live messages, friend requests, party invitations and removals, and a second login.
#include "core/NotificationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadWorld.h"
#include "backend/Client.h"
#include "engine/GameObject.h"
#include "engine/RtlText.h"

namespace forest {
namespace {

using loadtest::LoadWorld;
using sessiontest::SessionWorld;

// Sets up the notification router with two accounts on one server: the player, and a friend who
// sends. Messages stored before login test the listing, and those sent after it test the live
// path. Both paths end in the same badge counts and sender lists, which the tests read from the
// router directly.
struct Router : LoadWorld {
    NotificationManager* router = NotificationManager::Instance();
    std::string me = server.CreateDeviceAccount(sessiontest::kDevice, "me");
    std::string friendId = server.CreateDeviceAccount("friend-device-00001", "friend");

    Router() {
        router->inbox = Panel("inbox");
        router->friends = Panel("friends");
        router->inboxSumText =
            engine::GameObject::Create("inbox sum")->AddComponent<engine::RtlText>();
        router->friendsSumText =
            engine::GameObject::Create("friends sum")->AddComponent<engine::RtlText>();
    }
    // The sender's name travels in the content, {"username":"A"}, while the sending account is the
    // friend's in each case. One account can therefore play several senders. Returns the
    // notification's id.
    std::string Message(const std::string& from, bool persistent = true) {
        return server.SendNotification(me, -1, "message", R"({"username":")" + from + R"("})",
                                       persistent, friendId);
    }
    // Asks the server for what is still stored, at most 100 entries, rather than trusting the
    // router's lists. Needs a login first, since it dereferences the session.
    std::vector<std::string> StoredIds() {
        auto list = Await(session->Client().ListNotificationsAsync(*session->Session, 100));
        std::vector<std::string> ids;
        for (const auto& n : list.notifications) ids.push_back(n.id);
        return ids;
    }
    bool InboxShown() const { return Shown(router->inbox); }
    std::string InboxText() const { return router->inboxSumText->text(); }
};

// Five notifications wait before login: two from A, one from B, one with an unreadable body and
// one with another code. The badge shows 2, one for each sender.
TEST(NotificationListing, OneBadgePerSenderAndTheRepeatsDeleted) {
    Router w;
    const std::string a1 = w.Message("A");
    const std::string a2 = w.Message("A");
    const std::string b = w.Message("B");
    w.server.SendNotification(w.me, -1, "message", "not json", true, w.friendId);
    w.server.SendNotification(w.me, -3, "accepted", "{}", true, w.friendId);
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.router->inboxSum, 2);
    EXPECT_EQ(w.InboxText(), "2");
    EXPECT_TRUE(w.InboxShown());
    EXPECT_EQ(w.router->chatReceived, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w.router->chatReceivedId, (std::vector<std::string>{a1, b}));
    const auto stored = w.StoredIds();
    // Of A's two messages the first is kept and the repeat deleted; the kept ids stand in the same
    // order as the names.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), a2), 0);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), a1), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), b), 1);

    // A second login neither counts again, nor deletes each sender's kept message, nor doubles
    // the live handler.
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.router->inboxSum, 2);
    EXPECT_EQ(w.StoredIds().size(), stored.size());
    w.Message("C", false);
    // Waits for 3 or more, then runs five more frames, so a handler attached twice would have the
    // time to push the sum to 4 and fail the exact check.
    ASSERT_TRUE(w.WaitForPost([&] { return w.router->inboxSum >= 3; }));
    w.h.RunFrames(5);
    EXPECT_EQ(w.router->inboxSum, 3);
    EXPECT_EQ(w.router->chatReceived, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(NotificationLive, RoutedByCode) {
    Router w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    auto& owners = w.owners();

    // A direct message from a new sender, then one from the same sender, then codes not handled.
    const std::string a = w.Message("A", false);
    w.Message("A", false);
    w.server.SendNotification(w.me, -5, "group", "{}", false, w.friendId);
    w.server.SendNotification(w.me, -1, "message", "[]", false, w.friendId);
    // Live messages are counted one by one: two from A make 2, where the listing would count A
    // once. The name and the id are still kept once, from the first message.
    ASSERT_TRUE(w.WaitForPost([&] { return w.router->inboxSum == 2; }));
    w.h.RunFrames(5);
    EXPECT_EQ(w.router->chatReceived, std::vector<std::string>{"A"});
    EXPECT_EQ(w.router->chatReceivedId, std::vector<std::string>{a});
    EXPECT_EQ(w.InboxText(), "2");

    // A friend request reloads the requests; the badge follows the reload.
    backend::Client other(backend::ClientOptions::FromSettings(engine::Settings::Current()));
    // The friend signs in with a separate client, so the request reaches the player through the
    // server.
    auto session = w.Await(other.AuthenticateDeviceAsync("friend-device-00001", "", false));
    w.Await(other.AddFriendsAsync(session, {w.me}));
    ASSERT_TRUE(w.WaitForPost([&] { return w.router->friendsSum == 1; }));
    EXPECT_TRUE(SessionWorld::Shown(w.router->friends));
    EXPECT_EQ(w.router->friendsSumText->text(), "1");
    EXPECT_EQ(owners.Count("GetUserRequest"), 1);

    // A party invitation goes to the invitation popup unchanged.
    w.server.SendNotification(w.me, 10, "party", R"({"sender":"x","party":"p1"})", false,
                              w.friendId);
    ASSERT_TRUE(w.WaitForPost([&] { return owners.Count("SetInvitations") == 1; }));
    EXPECT_EQ(owners.lastArgument["SetInvitations"]["content"], R"({"sender":"x","party":"p1"})");

    // A removal acts only while in a party, from one of its members.
    struct Removal {
        const char* name;
        bool inParty;
        bool fromMember;
        bool kicked;
    };
    // A kick needs both conditions. The first two rows each lack one of them, and the last has
    // both.
    const Removal removals[] = {
        {.name = "from an outsider", .inParty = true, .fromMember = false, .kicked = false},
        {.name = "not in a party", .inParty = false, .fromMember = true, .kicked = false},
        {.name = "from the host", .inParty = true, .fromMember = true, .kicked = true},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.name);
        owners.party = r.inParty;
        owners.members = {r.fromMember ? w.friendId : std::string("someone-else")};
        const int before = owners.kickMeCalls;
        const int invitations = owners.Count("SetInvitations");
        w.server.SendNotification(w.me, 11, "removed", "{}", false, w.friendId);
        // A marker after it: once the marker is routed, the removal has been too.
        w.server.SendNotification(w.me, 10, "marker", "{}", false, w.friendId);
        ASSERT_TRUE(w.WaitForPost([&] { return owners.Count("SetInvitations") > invitations; }));
        EXPECT_EQ(owners.kickMeCalls - before, r.kicked ? 1 : 0);
    }
}

// The second decrement must leave 0. Had it gone to -1, the next message would bring the sum back
// to 0 and the badge would not show 1.
TEST(NotificationBadge, DecNotInboxStopsAtZero) {
    Router w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Message("A", false);
    ASSERT_TRUE(w.WaitForPost([&] { return w.router->inboxSum == 1; }));
    w.router->DecNotInbox();
    EXPECT_FALSE(w.InboxShown());
    w.router->DecNotInbox();
    EXPECT_EQ(w.router->inboxSum, 0);
    EXPECT_FALSE(w.InboxShown());
    w.Message("B", false);
    ASSERT_TRUE(w.WaitForPost([&] { return w.router->inboxSum == 1; }));
    EXPECT_EQ(w.InboxText(), "1");
    EXPECT_TRUE(w.InboxShown());
}

}  // namespace
}  // namespace forest
