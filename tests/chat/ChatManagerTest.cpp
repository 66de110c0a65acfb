// The chat-channel layer: what each message code and content raises, the present users, and
// two players on the stand-in server writing, editing, removing and paging back.
#include "chat/ChatManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chat/ChatFixture.h"
#include "core/Loopback.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

using chattest::Peer;
using chattest::Recorder;

// The default content "{}" is readable and gives an empty text, so a test that only cares about
// the code can leave it out.
backend::ChannelMessage Message(int code, const std::string& content = "{}") {
    backend::ChannelMessage m;
    m.channelId = "chan";
    m.messageId = "m1";
    m.code = code;
    m.senderId = "u1";
    m.username = "Ava";
    m.content = content;
    m.createTime = "2025-03-05T07:08:09Z";
    return m;
}

struct CodeCase {
    int code;
    const char* raised;  // the recorder's line, or "" for none
};

class DispatchByCode : public testing::TestWithParam<CodeCase> {};

// The warm-up message makes the "chan" entry first, because a Recorder needs an existing channel
// to attach to. It is not in the recorded lines, as the recorder comes after it.
TEST_P(DispatchByCode, RaisesItsEvent) {
    testkit::Harness h;
    auto* chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
    chat->ReceiveMessage(Message(0, R"({"message":"warm-up"})"), false);
    auto channel = chat->Find("chan");
    ASSERT_TRUE(channel);
    Recorder r(*channel);
    chat->ReceiveMessage(Message(GetParam().code, R"({"message":"salam"})"), false);
    const std::string want = GetParam().raised;
    if (want.empty()) {
        EXPECT_TRUE(r.lines.empty());
    } else {
        EXPECT_EQ(r.lines, std::vector<std::string>{want});
    }
    // Both messages name the same channel, so the second must reuse the entry the first one made.
    EXPECT_EQ(chat->ChannelCount(), 1u);
}

// Code 0 is a new line, 1 an edit and 2 a removal. Codes 3 to 7 become system lines built from the
// username, so "salam" does not show in them. Codes 8, 9 and -1 raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, DispatchByCode,
    testing::Values(CodeCase{0, "new Ava: salam"}, CodeCase{1, "edit: salam"},
                    CodeCase{2, "removed"}, CodeCase{3, "system: Ava has joined"},
                    CodeCase{4, "system: Ava was added"}, CodeCase{5, "system: Ava has left"},
                    CodeCase{6, "system: Ava was kicked"}, CodeCase{7, "system: Ava was promoted"},
                    CodeCase{8, ""}, CodeCase{9, ""}, CodeCase{-1, ""}),
    [](const auto& info) {
        // A test name may not hold a minus sign, so -1 is spelled out.
        return info.param.code < 0 ? std::string("minus1")
                                   : "code" + std::to_string(info.param.code);
    });

// Raising no event is not the same as ignoring the message: the channel is registered before the
// code matters.
TEST(ChatManager, AnUnknownCodeStillMakesTheChannelEntry) {
    testkit::Harness h;
    auto* chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
    chat->ReceiveMessage(Message(8), false);
    EXPECT_TRUE(chat->Find("chan"));
}

struct ContentCase {
    const char* name;
    const char* content;
    // nullopt means the content is unreadable and the message is dropped. An empty string means it
    // was read and has no text, which still raises a line.
    std::optional<std::string> read;
};

class ContentReading : public testing::TestWithParam<ContentCase> {};

TEST_P(ContentReading, ReadsOrDrops) {
    EXPECT_EQ(ChatManager::ReadContent(GetParam().content), GetParam().read);
    // The same content live: a line is raised only for readable content, and a dropped one
    // leaves the next message its turn.
    testkit::Harness h;
    auto* chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
    // A join message makes the channel entry before the recorder attaches, so it leaves no line of
    // its own.
    chat->ReceiveMessage(Message(3), false);
    Recorder r(*chat->Find("chan"));
    chat->ReceiveMessage(Message(0, GetParam().content), false);
    chat->ReceiveMessage(Message(0, R"({"message":"next"})"), false);
    std::vector<std::string> want;
    // For "{}" the expected line is "new Ava: " with nothing after it, followed by "new Ava:
    // next". For "[1]" only the second line is left.
    if (GetParam().read) want.push_back("new Ava: " + *GetParam().read);
    want.push_back("new Ava: next");
    EXPECT_EQ(r.lines, want);
}

// Empty content and an empty object both read as empty text, but an object that has members and no
// "message" is dropped, and so is a message that is not a string. Extra members beside a string
// "message" do no harm.
INSTANTIATE_TEST_SUITE_P(
    Contents, ContentReading,
    testing::Values(
        ContentCase{"Empty", "", std::string()}, ContentCase{"EmptyObject", "{}", std::string()},
        ContentCase{"DirectMessageBody", R"({"avatar":"a1","name":"Ava","message":"hi"})",
                    std::string("hi")},
        ContentCase{"BareText", "salam", std::nullopt}, ContentCase{"Array", "[1]", std::nullopt},
        ContentCase{"NumberMessage", R"({"message":5})", std::nullopt},
        ContentCase{"NoMessageMember", R"({"name":"Ava"})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Quotes and backslashes are escaped on the way out, and the round trip has to give back Persian
// text and a line break unchanged.
TEST(ChatManager, WrittenContentIsOneMessageMemberWithTheTextEscaped) {
    EXPECT_EQ(ChatManager::WriteContent("a \"q\" \\ b"), R"({"message":"a \"q\" \\ b"})");
    EXPECT_EQ(ChatManager::ReadContent(ChatManager::WriteContent("سلام\n")), "سلام\n");
}

// Control characters and direction overrides are removed from what the player typed. Text made of
// nothing else comes out empty, which is the case the edit call later refuses to send.
TEST(ChatManager, OutgoingTextIsCleanedAndCapped) {
    EXPECT_EQ(ChatManager::Outgoing("a\x01\u202e"
                                    "b"),
              "ab");
    EXPECT_EQ(ChatManager::Outgoing("\x02\u202d"), "");
    const std::string longLine(3000, 'x');
    EXPECT_EQ(ChatManager::Outgoing(longLine).size(), PlayerText::kLineLimit);
    // Even the widest capped line stays far below the server's 4096-byte frame.
    std::string wide;
    // A quote takes two bytes once escaped, so n kept quotes make 2n + 14 bytes with the
    // {"message":""} wrapper around them.
    for (int i = 0; i < 1000; ++i) wide += "\"";
    EXPECT_LT(ChatManager::WriteContent(ChatManager::Outgoing(wide)).size(), 1024u);
}

// Users are told apart by id. A second join of the same id adds neither a record nor an event, and
// a leave for an id that is not present raises nothing.
TEST(ChatManager, PresenceKeepsOneRecordPerUserAndIgnoresAbsentLeaves) {
    testkit::Harness h;
    auto* chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
    // An empty presence report is enough to make the channel entry, so the recorder is in place
    // before the first join.
    chat->ReceiveChannelPresence("chan", {}, {});
    auto channel = chat->Find("chan");
    Recorder r(*channel);
    auto presence = [](const char* id, const char* name) {
        backend::UserPresence p;
        p.userId = id;
        p.username = name;
        p.sessionId = std::string(id) + "-s";
        return p;
    };
    chat->ReceiveChannelPresence("chan", {presence("u1", "Ava"), presence("u2", "Bita")}, {});
    // Ava is already present and Ghost never was, so this call must leave the two earlier lines as
    // they are.
    chat->ReceiveChannelPresence("chan", {presence("u1", "Ava")}, {presence("u9", "Ghost")});
    EXPECT_EQ(r.lines, (std::vector<std::string>{"joined Ava", "joined Bita"}));
    EXPECT_EQ(channel->ActiveUsersUsernames(), (std::vector<std::string>{"Ava", "Bita"}));
    chat->ReceiveChannelPresence("chan", {}, {presence("u1", "Ava")});
    EXPECT_EQ(r.lines.back(), "left Ava");
    EXPECT_EQ(channel->ActiveUsersUsernames(), std::vector<std::string>{"Bita"});
}

TEST(ChatManager, SystemLinesCarryACleanedCutName) {
    testkit::Harness h;
    auto* chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
    chat->ReceiveChannelPresence("chan", {}, {});
    Recorder r(*chat->Find("chan"));
    auto m = Message(3);
    // The direction override is dropped and the 40 letters are cut to 32, so a long or hostile
    // name cannot stretch or reorder a system line.
    m.username = "\u202e" + std::string(40, 'n');
    // The second argument marks the message as historical, which is what turns "system: " into
    // "old system: ".
    chat->ReceiveMessage(m, true);
    EXPECT_EQ(r.lines,
              std::vector<std::string>{"old system: " + std::string(32, 'n') + " has joined"});
}

// Two players on the stand-in server: A through the session manager, B on its own socket.
struct DirectChat : loopback::Loopback {
    ChatManager* chat = nullptr;
    std::unique_ptr<Peer> b;
    DirectChat() {
        Connect("chat-device-a-0001");
        chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
        h.RunFrames(1);  // Start: the session is connected, so the layer listens at once
        // Peer keeps a reference to this Loopback and uses its server and Await, so Connect has to
        // come first.
        b = std::make_unique<Peer>(*this, "chat-device-b-0001");
    }
    // Peer's destructor awaits its socket's close through this object, so it has to run while the
    // Loopback base is still alive.
    ~DirectChat() { b.reset(); }
};

TEST(ChatManagerLoopback, TwoPlayersWriteEditAndRemove) {
    DirectChat w;
    auto mine = w.Await(w.chat->JoinChatWithUserAsync(w.b->userId));
    ASSERT_TRUE(mine);
    // Joining again hands back the existing channel object, so recorders and the history cursor
    // stay attached to the one in use.
    EXPECT_EQ(w.Await(w.chat->JoinChatWithUserAsync(w.b->userId)), mine);  // same object
    auto theirs = w.Await(w.b->chat->JoinChatWithUserAsync(w.userId));
    ASSERT_TRUE(theirs);
    // Each side names the other user, yet both must arrive at the same channel id.
    EXPECT_EQ(theirs->Id, mine->Id);
    Recorder seen(*theirs);

    w.chat->SendNewMessage(mine->Id, "salam");
    // The message id is taken from B's event, as the edit and the removal below both need it.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return seen.ids.size() == 1; }));
    EXPECT_TRUE(w.Await(w.chat->EditMessageAsync(mine->Id, seen.ids[0], "salam!")));
    EXPECT_TRUE(w.Await(w.chat->RemoveMessageAsync(mine->Id, seen.ids[0])));
    // Changes() leaves out joins and leaves, whose timing would otherwise upset the count of
    // three.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return seen.Changes().size() == 3; }));
    const std::string a = w.server.UsernameOf(w.userId);
    EXPECT_EQ(seen.Changes(),
              (std::vector<std::string>{"new " + a + ": salam", "edit: salam!", "removed"}));

    // Only what the server accepted counts: B cannot edit A's line, an empty edit is not sent.
    EXPECT_FALSE(w.Await(w.b->chat->EditMessageAsync(theirs->Id, seen.ids[0], "mine now")));
    // The text is only a control character, so cleaning leaves it empty and the edit reports
    // false.
    EXPECT_FALSE(w.Await(w.chat->EditMessageAsync(mine->Id, seen.ids[0], "\x01")));

    // Leaving drops the local entry, so Find comes back empty. Leaving a channel that was never
    // joined counts as success too.
    EXPECT_TRUE(w.Await(w.b->chat->LeaveChatChannelAsync(theirs->Id)));
    EXPECT_FALSE(w.b->chat->Find(theirs->Id));
    EXPECT_TRUE(w.Await(w.b->chat->LeaveChatChannelAsync("never-joined")));
}

// With 25 lines and pages of ten, the loads bring 10, 10 and 5. The result tells whether more is
// left, so it is true, true, false, and the cursor is empty after the last page.
TEST(ChatManagerLoopback, HistoryPagesTenTenFiveThenStops) {
    DirectChat w;
    auto mine = w.Await(w.chat->JoinChatWithUserAsync(w.b->userId));
    ASSERT_TRUE(mine);
    Recorder own(*mine);
    for (int i = 0; i < 25; ++i) w.chat->SendNewMessage(mine->Id, "line " + std::to_string(i));
    // Waiting until A has all 25 back makes sure the server holds them before B starts paging.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return own.Messages().size() == 25; }));

    auto theirs = w.Await(w.b->chat->JoinChatWithUserAsync(w.userId));
    ASSERT_TRUE(theirs);
    Recorder page(*theirs);
    std::vector<std::size_t> sizes;
    std::vector<bool> more;
    for (int i = 0; i < 3; ++i) {
        // The recorder keeps growing over the three loads, so each page's size is the difference
        // from the count before it.
        const auto before = page.Messages().size();
        more.push_back(w.Await(w.b->chat->LoadChannelHistoryAsync(theirs)));
        sizes.push_back(page.Messages().size() - before);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5}));
    EXPECT_EQ(more, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(theirs->NextCursor.empty());
    const std::string a = w.server.UsernameOf(w.userId);
    EXPECT_EQ(page.Messages().front(), "old " + a + ": line 24");  // newest first
    EXPECT_EQ(page.Messages().back(), "old " + a + ": line 0");
}

TEST(ChatManagerLoopback, AFailedPageKeepsItsCursorAndAsksAgain) {
    DirectChat w;
    // This makes a local entry for an id the server has no channel for, so the history request
    // fails.
    w.chat->ReceiveChannelPresence("not-a-channel", {}, {});
    auto channel = w.chat->Find("not-a-channel");
    channel->NextCursor = "kept";
    // True here means there is still something to ask for. Returning false would end the paging
    // after one failed request.
    EXPECT_TRUE(w.Await(w.chat->LoadChannelHistoryAsync(channel)));
    EXPECT_EQ(channel->NextCursor, "kept");
}

// Two unreadable messages and one malformed frame come before a good line, so that line only
// appears if none of them blocks the queue or closes the connection.
TEST(ChatManagerLoopback, UnreadableLinesAndFramesAreDroppedAndTheQueueGoesOn) {
    DirectChat w;
    auto mine = w.Await(w.chat->JoinChatWithUserAsync(w.b->userId));
    auto theirs = w.Await(w.b->chat->JoinChatWithUserAsync(w.userId));
    ASSERT_TRUE(mine && theirs);
    Recorder seen(*mine);
    // B's raw socket writes content this layer never writes; the server takes any object.
    w.Await(w.b->socket->WriteChatMessageAsync(theirs->Id, R"({"message":5})"));
    w.server.SendMalformedFrame(w.userId);
    w.Await(w.b->socket->WriteChatMessageAsync(theirs->Id, R"({"name":"only"})"));
    w.b->chat->SendNewMessage(theirs->Id, "good");
    ASSERT_TRUE(chattest::Until(w.h, [&] { return !seen.Messages().empty(); }));
    // A few more frames give a wrongly accepted line time to show up before the exact comparison.
    w.h.RunFrames(5);
    const std::string b = w.server.UsernameOf(w.b->userId);
    EXPECT_EQ(seen.Messages(), std::vector<std::string>{"new " + b + ": good"});
}

TEST(ChatManagerLoopback, AGroupJoinListsThePresentUsers) {
    DirectChat w;
    const auto clan = w.server.CreateGroup(w.b->userId, "Oak");
    w.Await(w.session->Client().JoinGroupAsync(*w.session->Session, clan));
    // B joins the group channel before A does, so that A's join has someone to list.
    auto theirs = w.Await(w.b->chat->JoinChatWithGroupAsync(clan));
    ASSERT_TRUE(theirs);
    auto mine = w.Await(w.chat->JoinChatWithGroupAsync(clan));
    ASSERT_TRUE(mine);
    // The join lists B; A's own arrival comes as a presence event, to both.
    const std::vector<std::string> both{w.server.UsernameOf(w.b->userId),
                                        w.server.UsernameOf(w.userId)};
    // The joining user is not yet in the list when the join returns, so both sides wait for the
    // count to reach two. B comes first in both lists, as the earlier arrival.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return mine->ActiveUsersUsernames().size() == 2; }));
    EXPECT_EQ(mine->ActiveUsersUsernames(), both);
    ASSERT_TRUE(chattest::Until(w.h, [&] { return theirs->ActiveUsersUsernames().size() == 2; }));
    EXPECT_EQ(theirs->ActiveUsersUsernames(), both);
    // A refused join gives an empty result and does not throw.
    EXPECT_FALSE(w.Await(w.b->chat->JoinChatWithGroupAsync("no-such-group")));
}

}  // namespace
}  // namespace forest
