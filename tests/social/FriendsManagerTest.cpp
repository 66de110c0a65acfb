// The friends lists against the stand-in server: search, requests and their badge, accepting
// while the login's listings run, blocking and unblocking, with two or more accounts.
#include "social/FriendsManager.h"

#include <gtest/gtest.h>

#include "social/FriendsRows.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

std::string Shown(const std::string& name) {
    return engine::RtlText::EscapeTags(name);
}

TEST(FriendsManager, TwoPlayersFindAskAcceptBlockAndUnblock) {
    FriendsWorld w;
    const Peer a = w.MakePeer("device-a-0001", "Arash");
    const Peer b = w.MakePeer("device-b-0001", "Bahar Blue");
    w.MakePeer("device-c-0001", "Cyrus");

    // A finds B by part of the display name, case aside, and asks.
    w.Become(a);
    w.friends->input->SetText("bahar");
    w.Await(w.friends->SearchPlayer());
    ASSERT_EQ(w.friends->objectSearchPlayer.size(), 1u);
    auto* result = w.friends->objectSearchPlayer[0]->GetComponent<SearchPlayerObj>();
    EXPECT_EQ(result->userId, b.id);
    w.Await(result->SendFriendsRequest());
    EXPECT_FALSE(result->button->activeSelf());
    EXPECT_TRUE(result->requested->activeSelf());
    engine::Object::Destroy(w.friends->gameObject());
    w.h.RunFrames(1);

    // B logs in: one request row, the badge "1", the router's badge raised once.
    w.Become(b);
    w.friends = w.MakeManager();
    w.friends->FriendsGet();
    w.Settle();
    ASSERT_EQ(w.friends->objectRequestList.size(), 1u);
    EXPECT_EQ(w.friends->objectRequestList[0]->userId, a.id);
    EXPECT_TRUE(w.friends->alarmRequest->activeSelf());
    EXPECT_EQ(w.friends->alarmRequestText->text(), "1");
    EXPECT_EQ(w.router->friendsSum, 1);

    // B accepts while a second login's listings are still on their way: one row of A per list.
    w.friends->FriendsGet();
    engine::Forget(w.friends->objectRequestList[0]->AcceptFriendsRequest());
    w.Settle();
    EXPECT_EQ(FriendsWorld::Names(w.friends->objectFriendList),
              std::vector<std::string>{Shown("Arash")});
    EXPECT_EQ(FriendsWorld::Names(w.friends->objectFriendList2),
              std::vector<std::string>{Shown("Arash")});
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentFriendList.TryGet()), 1);
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentFriendList2.TryGet()), 1);
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentRequest.TryGet()), 0);
    EXPECT_EQ(w.friends->alarmRequestSum, 0);
    EXPECT_FALSE(w.friends->alarmRequest->activeSelf());

    // Block from the friend row: the row goes; the blocked list shows A; unblock removes it.
    w.Await(w.friends->objectFriendList[0]->BlockFriend());
    w.h.RunFrames(1);
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentFriendList.TryGet()), 0);
    w.Await(w.friends->GetUserBlocked());
    ASSERT_EQ(w.friends->objectBlockedlist.size(), 1u);
    auto* blocked = w.friends->objectBlockedlist[0]->GetComponent<FriendsBlockedObj>();
    EXPECT_EQ(blocked->userId, a.id);
    w.Await(blocked->RemoveFriend());
    w.h.RunFrames(1);
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentBlockedList.TryGet()), 0);
    const auto left = w.Await(
        FriendsManager::LoadFriendsAsync(std::nullopt, w.session->Client(), *w.session->Session));
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->friends.empty());
}

TEST(FriendsManager, RequestRowsAndBadgeFollowTheRequests) {
    FriendsWorld w;
    const Peer me = w.MakePeer("device-me-0001", "Me");
    std::vector<Peer> askers;
    for (const char* name : {"One", "Two", "Three", "Four"})
        askers.push_back(w.MakePeer(std::string("device-") + name + "-01", name));
    auto ask = [&](const Peer& p) {
        w.Await(w.session->Client().AddFriendsAsync(p.session, {me.id}));
    };
    w.Become(me);
    for (int i = 0; i < 3; ++i) ask(askers[i]);

    w.friends->FriendsGet();
    w.Settle();
    EXPECT_EQ(FriendsWorld::Names(w.friends->objectRequestList),
              (std::vector<std::string>{Shown("One"), Shown("Two"), Shown("Three")}));
    EXPECT_EQ(w.friends->alarmRequestText->text(), "3");
    EXPECT_EQ(w.router->friendsSum, 3);

    // A later notification's listing holds the same three and one more: one row more.
    ask(askers[3]);
    w.Await(w.friends->GetUserRequest());
    EXPECT_EQ(w.friends->objectRequestList.size(), 4u);
    EXPECT_EQ(w.friends->alarmRequestText->text(), "4");

    // Accept tapped twice while the first call waits: one answer, one fall of the count.
    auto* first = w.friends->objectRequestList[0].TryGet();
    auto tap1 = first->AcceptFriendsRequest();
    auto tap2 = first->AcceptFriendsRequest();
    w.Settle();
    EXPECT_EQ(w.friends->alarmRequestSum, 3);
    EXPECT_EQ(w.friends->alarmRequestText->text(), "3");

    // Delete and block answer too; each lowers the count by one.
    w.Await(w.friends->objectRequestList[1]->DeleteFriendsRequest());
    w.Await(w.friends->objectRequestList[2]->BlockFriendsRequest());
    EXPECT_EQ(w.friends->alarmRequestSum, 1);

    // Two asks again after being turned down: a new row, counted again.
    ask(askers[1]);
    w.h.RunFrames(1);
    w.Await(w.friends->GetUserRequest());
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentRequest.TryGet()), 2);
    EXPECT_EQ(w.friends->alarmRequestSum, 2);
}

TEST(FriendsManager, SearchShowsNotFoundThenRowsInOrderAndEndsOnErrors) {
    FriendsWorld w;
    const Peer me = w.MakePeer("device-me-0002", "Search Me");
    w.MakePeer("device-x-0001", "Tara A");
    w.MakePeer("device-x-0002", "tara b");
    w.Become(me);

    w.friends->input->SetText("nobody");
    w.Await(w.friends->SearchPlayer());
    EXPECT_TRUE(w.friends->objectSearchPlayer.empty());
    EXPECT_TRUE(w.friends->userNotFound->activeSelf());

    w.friends->input->SetText("TARA");
    w.Await(w.friends->SearchPlayer());
    EXPECT_FALSE(w.friends->userNotFound->activeSelf());
    EXPECT_EQ(FriendsWorld::Names(w.friends->objectSearchPlayer),
              (std::vector<std::string>{Shown("Tara A"), Shown("tara b")}));

    // A refused search (over 64 code points) empties the results and keeps the mark hidden.
    LogLines log;
    w.friends->input->SetText(std::string(65, 'a'));
    w.Await(w.friends->SearchPlayer());
    w.h.RunFrames(1);
    EXPECT_EQ(FriendsWorld::Live(w.friends->parentSearch.TryGet()), 0);
    EXPECT_FALSE(w.friends->userNotFound->activeSelf());
    EXPECT_TRUE(log.Has("Player search failed"));

    // The player's own result: the request control does nothing and nothing is sent.
    w.friends->input->SetText("Search Me");
    w.Await(w.friends->SearchPlayer());
    ASSERT_EQ(w.friends->objectSearchPlayer.size(), 1u);
    auto* own = w.friends->objectSearchPlayer[0]->GetComponent<SearchPlayerObj>();
    w.server.ResetCounters();
    w.Await(own->SendFriendsRequest());
    EXPECT_EQ(w.server.RequestCount("/v2/friend"), 0u);
    EXPECT_TRUE(own->button->activeSelf());
}

TEST(FriendsManager, StaticCallsLogTheirFailureAndReturnFalse) {
    FriendsWorld w;
    const Peer me = w.MakePeer("device-me-0003", "Me");
    w.Become(me);
    LogLines log;
    EXPECT_FALSE(w.Await(FriendsManager::AddFriendByUsernameAsync(
        "no-such-user", w.session->Client(), *w.session->Session)));
    EXPECT_TRUE(log.Has("Adding friend failed ("));
    EXPECT_FALSE(
        w.Await(FriendsManager::LoadFriendsAsync(7, w.session->Client(), *w.session->Session)));
    EXPECT_TRUE(log.Has("Loading friends failed ("));
}

TEST(FriendsManager, FriendRowRefusedRemoveShowsTheErrorAndKeepsTheRow) {
    FriendsWorld w;
    const Peer me = w.MakePeer("device-me-0004", "Me");
    const Peer other = w.MakePeer("device-o-0004", "Other");
    w.Become(me);
    w.Await(w.session->Client().AddFriendsAsync(me.session, {other.id}));
    w.Await(w.session->Client().AddFriendsAsync(other.session, {me.id}));
    w.Await(w.friends->GetFriends());
    ASSERT_EQ(w.friends->objectFriendList.size(), 1u);
    auto row = w.friends->objectFriendList[0];
    w.Settle();
    // The server forgets the session's token: it refuses the row's call.
    w.server.SimulateRestart();
    w.Await(row->RemoveFriend());
    w.h.RunFrames(1);
    EXPECT_TRUE(row);
    EXPECT_TRUE(loopback::Loopback::Shown(w.menu->error));
}

}  // namespace
}  // namespace forest::social
