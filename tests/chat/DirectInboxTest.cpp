// Direct messages end to end over the stand-in server: a friend writes while the player is
// away; at login the inbox shows one unread row, and opening it shows the conversation, deletes
// the friend's notification, remembers the friend and brings both counts to 0.
#include "app/scenes/GlobalChatScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatFixture.h"
#include "chat/NewChatObj.h"
#include "core/DirectMessageBody.h"
#include "core/Loopback.h"
#include "core/NotificationManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "social/FriendsChatList.h"

namespace forest {
namespace {

using chattest::Peer;

// The order is the point of the test: A writes and leaves the channel before B has a connection,
// so B can learn of the messages only from what the server kept.
TEST(DirectInbox, MessagesWrittenWhileAwayOpenFromOneUnreadRow) {
    loopback::Loopback w;
    // B exists on the server as an account with no socket, which is what being away means here.
    const std::string bId = w.server.CreateDeviceAccount("inbox-device-b-0001");
    // A writes twice while B is away.
    Peer a(w, "inbox-device-a-0001");
    w.server.SetDisplayName(a.userId, "Arash");
    const std::string channel = w.Await(a.socket->JoinChatAsync(bId, 2, true, true)).id;
    for (const char* line : {"salam", "kojaei?"})
        w.Await(a.socket->WriteChatMessageAsync(channel,
                                                DirectMessageBody{"", "Arash", line}.ToJson()));
    w.Await(a.socket->LeaveChatAsync(channel));

    // B logs in.
    scenes::WireGlobalChat();
    // Replaces the fixture's session with one for B, so from here on the game code runs as B.
    w.session->Session = backend::Session::Restore(w.server.IssueToken(bId));
    auto connect = w.session->ConnectSocketAsync();
    ASSERT_TRUE(w.h.RunUntil([&] { return connect.IsCompleted(); }, 10));
    auto* window = scenes::BuildGlobalChatScreen(nullptr);
    auto* router = engine::GameObject::Create("router")->AddComponent<NotificationManager>();
    // The router and the inbox are wired by hand with bare objects in place of the scene's badge,
    // panels and alarm.
    router->inbox = engine::GameObject::Create("inbox badge");
    auto* inbox = engine::GameObject::Create("inbox")->AddComponent<FriendsChatList>();
    inbox->chatPanel = engine::GameObject::Create("panel");
    inbox->loading = engine::GameObject::Create("loading");
    inbox->parentPanel = engine::GameObject::Create("rows")->transform();
    inbox->alarmDM = engine::GameObject::Create("alarm");
    w.h.RunFrames(1);
    w.Await(router->StartReceived());
    // The count is per conversation and not per message: two lines from the same friend give 1,
    // and likewise one row below.
    EXPECT_EQ(router->inboxSum, 1);
    inbox->ShowChatPanel();
    ASSERT_EQ(inbox->objectRequestList.size(), 1u);
    EXPECT_EQ(inbox->alarmDMSum, 1);
    auto* rowObject = inbox->objectRequestList[0]->object();
    ASSERT_NE(rowObject, nullptr);
    auto* row = rowObject->GetComponent<Chat::NewChatObj>();
    ASSERT_NE(row, nullptr);
    // The row learns who the sender is some time after it is created, so its userId is polled
    // before it is used.
    ASSERT_TRUE(w.h.RunUntil([&] { return !row->userId.empty(); }, 10));
    EXPECT_EQ(row->userId, a.userId);
    EXPECT_TRUE(row->newMessage->activeSelf());

    auto open = row->ShowMessage();
    // ShowMessage is started but not awaited at once: frames run until both bubbles are there, and
    // then the task is awaited to its end before the counts are checked.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return window->Bubbles().size() == 2; }));
    w.Await(std::move(open));
    std::vector<std::string> lines;
    for (auto* b : window->Bubbles()) lines.push_back(b->shownName + ": " + b->shownText);
    EXPECT_EQ(lines, (std::vector<std::string>{"Arash: salam", "Arash: kojaei?"}));
    EXPECT_EQ(router->inboxSum, 0);
    EXPECT_EQ(inbox->alarmDMSum, 0);
    EXPECT_TRUE(router->chatReceived.empty());
    // The history keeps the friend's username, not the display name "Arash" and not the user id.
    EXPECT_EQ(engine::Prefs::GetStringArray("historyDM"),
              std::vector<std::string>{w.server.UsernameOf(a.userId)});
    // Asks the server itself, which proves that the notification was deleted there and not merely
    // dropped from the local list.
    const auto left = w.Await(w.session->Client().ListNotificationsAsync(*w.session->Session, 100));
    EXPECT_TRUE(left.notifications.empty());
    w.Await(window->Leave());
}

}  // namespace
}  // namespace forest
