// The direct-message window against the stand-in server: the history page, live bubbles, the
// sender's name and avatar from the server's records, duplicates and other channels, a second
// conversation, sending with the line limit.
#include "chat/GlobalChat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/ChatFixture.h"
#include "core/DirectMessageBody.h"
#include "core/Loopback.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace forest {
namespace {

using chattest::Peer;
using json = nlohmann::json;

// Keeps the real link but fixes the own name and picture. The picture name is one the window
// doesn't know, so the fallback can be tested while the sent body still carries the original
// value.
class TestGlobalChat : public Chat::GlobalChat {
  protected:
    Link CurrentLink() override {
        Link link = GlobalChat::CurrentLink();
        link.ownName = "Ali";
        link.ownAvatar = "NoSuchPicture";
        return link;
    }
};

// A is the fixture's session and owns the window under test; B is a Peer that writes to it. The
// window is built from bare objects, with no scene.
struct Dm : loopback::Loopback {
    TestGlobalChat* chat = nullptr;
    std::unique_ptr<Peer> b;

    Dm() {
        Connect("dm-device-a-0001");
        server.SetDisplayName(userId, "Ali");
        b = std::make_unique<Peer>(*this, "dm-device-b-0001");
        // The names in the server's records are the ones the bubbles must show, whatever name a
        // message body claims.
        server.SetDisplayName(b->userId, "Bita");
        // Both sides get templates of the same shape, each with the three parts that a bubble
        // fills in. The names must match chatMessage and chatMessageOpp below.
        for (const char* name : {"dm.own", "dm.opp"})
            engine::Object::RegisterTemplate(name, [](engine::GameObject& root) {
                auto* bubble = root.AddComponent<Chat::GlobalMessage>();
                bubble->text = engine::GameObject::Create("text", root.transform())
                                   ->AddComponent<engine::RtlText>();
                bubble->playerName = engine::GameObject::Create("name", root.transform())
                                         ->AddComponent<engine::RtlText>();
                bubble->avatar = engine::GameObject::Create("avatar", root.transform())
                                     ->AddComponent<engine::Image>();
            });
        chat = engine::GameObject::Create("dm")->AddComponent<TestGlobalChat>();
        chat->chatMessage = "dm.own";
        chat->chatMessageOpp = "dm.opp";
        chat->chatParent =
            engine::GameObject::Create("list")->AddComponent<engine::RectTransform>();
        chat->lastMessage = engine::GameObject::Create("last")->AddComponent<engine::RtlText>();
        chat->input = engine::GameObject::Create("input")->AddComponent<engine::InputField>();
        h.RunFrames(1);
    }
    // The peer goes before the templates are cleared; member destruction would come too late for
    // that order.
    ~Dm() {
        b.reset();
        engine::Object::ClearTemplates();
    }
    // B writes into its direct channel with `to`.
    std::string ChannelOf(Peer& p, const std::string& to) {
        // A direct channel has one id for both ends, so the value B gets here can be compared with
        // the window's roomNameGet.
        return Await(p.socket->JoinChatAsync(to, 2, true, true)).id;
    }
    void Write(Peer& p, const std::string& channel, const std::string& content) {
        Await(p.socket->WriteChatMessageAsync(channel, content));
    }
    // The picture written here is "Boy-Red" while the tests expect "BoyJean", which shows that the
    // window doesn't take the sender's picture from the body.
    static std::string Body(const std::string& name, const std::string& text) {
        return DirectMessageBody{"Boy-Red", name, text}.ToJson();
    }
    // Bubbles as "name|text|avatar", top to bottom.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* m : chat->Bubbles())
            out.push_back(m->shownName + "|" + m->shownText + "|" + m->shownAvatar);
        return out;
    }
    float Y() const { return chat->chatParent->anchoredPosition().y; }
};

// 151 messages are written, 0 to 149 and then "hi". The newest 100 are 51 to 149, which is 99
// lines, plus "hi", so the top bubble is 51. The bodies claim the name Mallory, but the bubbles
// show Bita from the server's record.
TEST(DirectMessages, HistoryShowsTheNewest100OldestOnTopUnderTheSendersName) {
    Dm w;
    const std::string channel = w.ChannelOf(*w.b, w.userId);
    for (int i = 0; i < 150; ++i) w.Write(*w.b, channel, Dm::Body("Mallory", std::to_string(i)));
    w.Write(*w.b, channel, R"({"message":"hi"})");  // a chat-window line: text only
    w.Await(w.chat->JoinTheGlobalChat(w.b->userId));
    EXPECT_EQ(w.chat->roomNameGet, channel);
    const auto shown = w.Shown();
    ASSERT_EQ(shown.size(), 100u);
    EXPECT_EQ(shown.front(), "Bita|51|BoyJean");
    EXPECT_EQ(shown[shown.size() - 2], "Bita|149|BoyJean");
    EXPECT_EQ(shown.back(), "Bita|hi|BoyJean");
    EXPECT_EQ(w.chat->lastMessage->text(), "<noparse>Bita: hi</noparse>");
    EXPECT_EQ(w.Y(), Chat::GlobalChat::kHistoryEnd);
}

// With no history there is nothing to show as the last line and nothing to scroll to, so both keep
// their earlier values.
TEST(DirectMessages, EmptyConversationLeavesTheLastLineAndScroll) {
    Dm w;
    w.chat->lastMessage->SetText("earlier");
    w.Await(w.chat->JoinTheGlobalChat(w.b->userId));
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_EQ(w.chat->lastMessage->text(), "earlier");
    EXPECT_EQ(w.Y(), 0);
}

TEST(DirectMessages, LiveBubblesOncePerMessageAndOnlyOfTheOpenChannel) {
    Dm w;
    w.Await(w.chat->JoinTheGlobalChat(w.b->userId));
    const std::string channel = w.chat->roomNameGet;
    ASSERT_EQ(w.ChannelOf(*w.b, w.userId), channel);
    w.Write(*w.b, channel, Dm::Body("Bita", "one"));
    w.Write(*w.b, channel, Dm::Body("Bita", "two"));
    ASSERT_TRUE(chattest::Until(w.h, [&] { return w.Shown().size() == 2; }));
    // The history was empty, so scrolling starts at 0 and each live bubble adds one kLiveStep.
    EXPECT_EQ(w.Y(), 2 * Chat::GlobalChat::kLiveStep);
    const auto first = w.chat->Bubbles().front()->messageId;

    // One message object is reused for three cases that must add no bubble: a known messageId, a
    // body that is no JSON object, and a foreign channel. Each case gets a new id or channel, so
    // it isn't dropped for the reason of the case before.
    backend::ChannelMessage copy;  // the same message again, and one of another channel
    copy.channelId = channel;
    copy.messageId = first;
    copy.senderId = w.b->userId;
    copy.content = Dm::Body("Bita", "one");
    w.chat->ReceivedChannelMessage(copy);
    copy.messageId = "array-body";  // a body that is not an object
    copy.content = "[1,2]";
    w.chat->ReceivedChannelMessage(copy);
    copy.content = Dm::Body("Bita", "elsewhere");
    copy.channelId = "another-channel";
    copy.messageId = "other-1";
    w.chat->ReceivedChannelMessage(copy);
    backend::ChannelMessage removal = copy;  // removal of a message with no bubble
    // Set back to the open channel, because copy now names the foreign one and the removal would
    // otherwise be ignored for that reason.
    removal.channelId = channel;
    removal.code = 2;
    removal.messageId = "never-shown";
    w.chat->ReceivedChannelMessage(removal);
    // A few frames give a wrongly created bubble the time to appear before the list is compared.
    w.h.RunFrames(3);
    EXPECT_EQ(w.Shown(), (std::vector<std::string>{"Bita|one|BoyJean", "Bita|two|BoyJean"}));
    removal.messageId = first;
    w.chat->ReceivedChannelMessage(removal);
    w.h.RunFrames(3);
    EXPECT_EQ(w.Shown(), (std::vector<std::string>{"Bita|two|BoyJean"}));
}

TEST(DirectMessages, OwnLinesGoOutInTheBodyAndComeBackUnderTheOwnAccount) {
    Dm w;
    w.Await(w.chat->JoinTheGlobalChat(w.b->userId));
    const std::string channel = w.chat->roomNameGet;
    chattest::PeerChatManager* bChat = w.b->chat;
    // B has to be in the channel too, otherwise its socket would not receive A's line.
    w.Await(bChat->JoinChatWithUserAsync(w.userId));
    std::vector<std::string> received;
    auto token = w.b->socket->ReceivedChannelMessage.Add(
        [&received](const backend::ChannelMessage& m) { received.push_back(m.content); });
    w.chat->input->SetText("");
    w.Await(w.chat->SendMessageToChat());  // empty: nothing written
    // A line is cut at 256 characters, so 300 go in and 256 come out, both in the body sent and in
    // the bubble.
    w.chat->input->SetText(std::string(300, 'x'));
    w.Await(w.chat->SendMessageToChat());
    EXPECT_EQ(w.chat->input->text(), "");
    // The line reaches A's window and B's socket independently, so both are awaited.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return w.Shown().size() == 1 && !received.empty(); }));
    // The handler writes into the local vector by reference, so it is removed before that vector
    // goes away.
    w.b->socket->ReceivedChannelMessage.Remove(token);
    // Exactly one message arrived, which also proves that the earlier send with an empty input
    // wrote nothing.
    EXPECT_EQ(received.size(), 1u);
    const auto body = json::parse(received[0]);
    EXPECT_EQ(body["avatar"], "NoSuchPicture");
    EXPECT_EQ(body["name"], "Ali");
    EXPECT_EQ(body["message"], std::string(256, 'x'));
    EXPECT_EQ(w.Shown()[0], "Ali|" + std::string(256, 'x') + "|BoyJean");  // an unknown picture
}

// Both conversations have a stored line before the window opens, so each join must clear the
// other's bubbles and load its own history.
TEST(DirectMessages, ASecondConversationShowsOnlyItsOwn) {
    Dm w;
    Peer c(w, "dm-device-c-0001");
    w.Write(*w.b, w.ChannelOf(*w.b, w.userId), Dm::Body("Bita", "from b"));
    w.Write(c, w.ChannelOf(c, w.userId), Dm::Body("Cyrus", "from c"));
    w.Await(w.chat->JoinTheGlobalChat(w.b->userId));
    ASSERT_EQ(w.Shown().size(), 1u);
    const std::string first = w.chat->roomNameGet;
    w.Await(w.chat->JoinTheGlobalChat(c.userId));
    EXPECT_NE(w.chat->roomNameGet, first);
    ASSERT_EQ(w.Shown().size(), 1u);
    EXPECT_EQ(w.chat->Bubbles()[0]->shownText, "from c");
    // B's later lines no longer reach the window.
    w.Write(*w.b, first, Dm::Body("Bita", "late"));
    // The absence of a bubble can't be waited for, so a fixed 30 frames pass to let a stray one
    // show itself.
    w.h.RunFrames(30);
    EXPECT_EQ(w.Shown().size(), 1u);
    w.Await(w.chat->Leave());
    EXPECT_TRUE(w.Shown().empty());
}

}  // namespace
}  // namespace forest
