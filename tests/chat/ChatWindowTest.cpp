// The chat window on its scene: rows, names, dates, the edit and remove offers, edit mode,
// binding, the clan name list, hostile text; and two players' windows over the stand-in server.
#include "chat/ChatChannelUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/ChatWindow.h"
#include "chat/ChatFixture.h"
#include "core/Loopback.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "testkit/Harness.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

using chattest::PeerChatManager;

// A label's text as typed: the escape markup around player text taken off.
std::string Plain(const engine::RtlText& label) {
    // This is a copy, so the label keeps its markup and a test can still check the raw text.
    std::string t = label.text();
    // Each search starts again from the beginning, so a tag that forms when an inner one is cut
    // goes too: "<no<noparse>parse>" first becomes "<noparse>" and then nothing. Tags that a
    // player typed would vanish as well, so a test about those has to read text() itself.
    for (const std::string tag : {"<noparse>", "</noparse>"})
        for (auto at = t.find(tag); at != std::string::npos; at = t.find(tag))
            t.erase(at, tag.size());
    return t;
}

// A window on a layer with no server: every server call fails, as a lapsed link would.
struct Window {
    // Declared first, so it is built before the scene objects and destroyed after the other
    // members. The two plain pointers below are never deleted here.
    testkit::Harness h;
    PeerChatManager* chat = nullptr;
    ChatChannelUI* ui = nullptr;
    // Kept by the fixture as well as by the window, so a test can go on feeding this channel after
    // the window has moved to another one.
    std::shared_ptr<ChatChannel> channel;

    // The flag chooses the window type: with true the result can be cast to ChatChannelClanUI. The
    // name is set before the channel is bound, since binding is what puts it in the title.
    explicit Window(bool clan = false) {
        chat = engine::GameObject::Create("chat")->AddComponent<PeerChatManager>();
        chat->link.ownUserId = "me";
        ui = chatscene::BuildChatWindow(nullptr, clan);
        ui->chatManager = chat;
        chat->ReceiveChannelPresence("chan", {}, {});
        channel = chat->Find("chan");
        channel->ChannelName = "Bita";
        ui->SetChatChannel(channel);
        // Binding starts a history load, which fails here for want of a server. Waiting for it to
        // end keeps its error line out of a LogCapture that the test makes afterwards.
        Settle();
    }
    ~Window() { engine::Object::ClearTemplates(); }
    // Runs frames until no engine task is pending, with a limit of 5, then one frame more so that
    // work left for the next frame is done before a test looks at the rows.
    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 5);
        h.RunFrames(1);
    }
    void Say(const std::string& id, const std::string& user, const std::string& text,
             bool historical = false, const std::string& date = "2025-03-05T07:08:09Z") {
        // "me" stays as it is and so matches ownUserId, while any other name gets a prefix: "Ava"
        // sends as "id-Ava". Two lines with the same name therefore come from the same sender.
        channel->ChatMessage(id, user == "me" ? "me" : "id-" + user, user, text, date, historical);
    }
    // Rows below the fixed first child, top to bottom: "name|text", "-|text" for a hidden name,
    // "*text" for a system line.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        auto* content = ui->_content.Get();
        // Counting starts at 1 because child 0 is the load-more button and not a message.
        for (int i = 1; i < content->childCount(); ++i) {
            auto* go = content->GetChild(i)->gameObject();
            // Rows are told apart by their component and not by their words, so a message that
            // reads like a system line is still listed as a user's. A child with neither component
            // is left out.
            if (auto* row = go->GetComponent<ChatMessageUI>()) {
                const bool shown = row->_usernameText->enabled();
                rows.push_back((shown ? Plain(*row->_usernameText) : "-") + "|" +
                               Plain(*row->_contentText));
            } else if (auto* line = go->GetComponent<ChatServerMessageUI>()) {
                rows.push_back("*" + Plain(*line->_contentText));
            }
        }
        return rows;
    }
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b->gameObject()->activeSelf();
    }
};

// One run of events and the rows it must leave. Event number i gets the id "m" plus i, and a
// message also gets the text "t" plus that id. System lines use up a number too, which is why the
// second Ava in SystemLineBetween reads "tm2".
struct NameCase {
    const char* name;
    std::vector<const char*> events;  // "live Ava", "old Ava", "system"
    std::vector<std::string> rows;
};

class NameHiding : public testing::TestWithParam<NameCase> {};

TEST_P(NameHiding, ALiveRunHidesRepeatedNames) {
    Window w;
    int n = 0;
    // For "old Bita" as the second event the id is "m1", the name is what follows the space, the
    // text is "tm1" and the message is historical. The search with position 0 matches "old" only
    // at the very start, so a name containing it would not count.
    for (const std::string e : GetParam().events) {
        std::string id = "m";  // appended, not "m" + ...: GCC 12 warns falsely on that temporary
        id += std::to_string(n++);
        if (e == "system")
            w.channel->JoinedGroup(id, "Cyrus", false);
        else
            w.Say(id, e.substr(e.find(' ') + 1), "t" + id, e.rfind("old", 0) == 0);
    }
    EXPECT_EQ(w.Rows(), GetParam().rows);
}

// A second live line from the same sender loses its name, as in TwoLive. A system line or another
// sender in between brings the name back, and history rows keep theirs even when the sender
// repeats. In HistoryAboveLive the old row arrives second yet ends up above the live one, while
// the system line goes to the bottom.
INSTANTIATE_TEST_SUITE_P(
    Runs, NameHiding,
    testing::Values(
        NameCase{"TwoLive", {"live Ava", "live Ava"}, {"Ava|tm0", "-|tm1"}},
        NameCase{"SystemLineBetween",
                 {"live Ava", "system", "live Ava"},
                 {"Ava|tm0", "*Cyrus has joined", "Ava|tm2"}},
        NameCase{"AnotherSenderBetween",
                 {"live Ava", "live Bita", "live Ava"},
                 {"Ava|tm0", "Bita|tm1", "Ava|tm2"}},
        // A page lists newest first; each row goes to the top, under the fixed first child.
        NameCase{"HistoryAlwaysNamed", {"old Ava", "old Ava"}, {"Ava|tm1", "Ava|tm0"}},
        NameCase{"HistoryAboveLive",
                 {"live Ava", "old Bita", "system"},
                 {"Bita|tm1", "Ava|tm0", "*Cyrus has joined"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored timestamp and the text a row must show for it.
struct DateCase {
    const char* name;
    const char* text;
    const char* shown;
};

class Dates : public testing::TestWithParam<DateCase> {};

TEST_P(Dates, LocalTimeInTheRowFormat) {
    testkit::Harness h;
    engine::Time::SetVirtualUtcOffset(std::chrono::seconds(12600));  // +03:30
    EXPECT_EQ(ChatMessageUI::FormatDate(GetParam().text), GetParam().shown);
}

// 07:08 UTC plus 3:30 is 10:38; seconds and fractions are dropped. In OffsetAcrossTheYear 23:59 at
// +01:00 is 22:59 UTC, and 3:30 more gives 2:29 on 1 January, so day, month and year all roll
// over. A text without a zone is taken as local already and is not shifted. A day that does not
// exist or a malformed zone gives the question marks, never a partly read date.
INSTANTIATE_TEST_SUITE_P(
    Texts, Dates,
    testing::Values(DateCase{"Utc", "2025-03-05T07:08:09Z", "3.5.25 10:38"},
                    DateCase{"Fraction", "2025-03-05T07:08:09.123456Z", "3.5.25 10:38"},
                    DateCase{"OffsetAcrossTheYear", "2025-12-31T23:59:00+01:00", "1.1.26 2:29"},
                    DateCase{"NoZoneIsLocal", "2025-03-05T07:08:09", "3.5.25 7:08"},
                    DateCase{"Bad", "bad", "?.?.?? ?:??"}, DateCase{"Empty", "", "?.?.?? ?:??"},
                    DateCase{"NoSuchDay", "2025-02-30T07:08:09Z", "?.?.?? ?:??"},
                    DateCase{"BadZone", "2025-03-05T07:08:09+5", "?.?.?? ?:??"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatWindow, AClickOffersEditAndRemoveForFiveSecondsFromTheFirstClick) {
    Window w;
    w.Say("m1", "me", "mine");
    w.Say("m2", "Ava", "theirs");
    auto* own = w.ui->Row("m1");
    auto* other = w.ui->Row("m2");
    // The row of another sender takes the click but offers nothing, because its sender id is not
    // the manager's own id.
    other->OnRowClicked();
    EXPECT_FALSE(Window::Shown(other->_editButton));
    own->OnRowClicked();
    EXPECT_TRUE(Window::Shown(own->_editButton) && Window::Shown(own->_removeButton));
    w.h.RunFor(3);
    // This click comes at 3 s and must not restart the count. The buttons are still there at 4.5 s
    // and gone at 5.2 s; with a restart they would stay until 8 s.
    own->OnRowClicked();
    w.h.RunFor(1.5);
    EXPECT_TRUE(Window::Shown(own->_editButton));
    w.h.RunFor(0.7);  // 5.2 s after the first click, 2.2 s after the second
    EXPECT_FALSE(Window::Shown(own->_editButton) || Window::Shown(own->_removeButton));

    // A removed row reads "message removed" and offers nothing any more.
    w.channel->ChatRemove("m1");
    own->OnRowClicked();
    EXPECT_FALSE(Window::Shown(own->_editButton));
    // Removal replaces the text but keeps the row and its name, so the rows around it stay where
    // they are.
    EXPECT_EQ(w.Rows(), (std::vector<std::string>{"me|message removed", "Ava|theirs"}));
}

TEST(ChatWindow, EditModeAndItsWaysOut) {
    Window w;
    enginetest::LogCapture log;
    w.Say("m1", "me", "first");
    w.Say("m2", "me", "second");
    auto* input = w.ui->_chatInputField.Get();
    w.ui->Row("m1")->OnEditButtonClicked();
    w.ui->Row("m2")->OnEditButtonClicked();  // moves the selection
    // Only one row can be selected: picking "m2" has to give "m1" its white back, or two rows
    // would look as if they were being edited.
    EXPECT_EQ(w.ui->Row("m1")->_panelImage->color(), engine::Color::White());
    EXPECT_EQ(w.ui->Row("m2")->_panelImage->color(), engine::Color(0.6f, 0.6f, 0.6f, 1));
    EXPECT_EQ(input->text(), "second");
    // The send button gives way to the edit and cancel buttons, so in edit mode the input's text
    // cannot go out as a new message through it.
    EXPECT_FALSE(Window::Shown(w.ui->_sendMessageButton));
    EXPECT_TRUE(Window::Shown(w.ui->_editMessageButton) &&
                Window::Shown(w.ui->_cancelEditMessageButton));

    input->SetTextWithoutNotify("");
    auto empty = w.ui->SendEditRequestAsync();
    // No frame has run since the call, so an empty input must end the task before it waits for
    // anything.
    ASSERT_TRUE(empty.IsCompleted());
    EXPECT_FALSE(log.Contains("Message edit error"));  // an empty input sends nothing
    EXPECT_TRUE(w.ui->editing());

    input->SetTextWithoutNotify("second!");
    auto refused = w.ui->SendEditRequestAsync();
    w.h.RunUntil([&] { return refused.IsCompleted(); });
    EXPECT_TRUE(log.Contains("Message edit error"));  // no server: refused, edit mode stays
    EXPECT_TRUE(w.ui->editing());
    // The typed text survives a refusal, so the player can submit it again without retyping.
    EXPECT_EQ(input->text(), "second!");

    // Cancelling undoes all that entering did: the mode, the buttons, the row's colour and the
    // text in the input.
    w.ui->CancelEditing();
    EXPECT_FALSE(w.ui->editing());
    EXPECT_TRUE(Window::Shown(w.ui->_sendMessageButton));
    EXPECT_FALSE(Window::Shown(w.ui->_editMessageButton));
    EXPECT_EQ(w.ui->Row("m2")->_panelImage->color(), engine::Color::White());
    EXPECT_EQ(input->text(), "");

    // Closed in edit mode, the window opens again in send mode.
    w.ui->Row("m1")->OnEditButtonClicked();
    // CancelEditing is not called this time; hiding and showing the window has to end edit mode by
    // itself.
    w.ui->gameObject()->SetActive(false);
    w.ui->gameObject()->SetActive(true);
    EXPECT_FALSE(w.ui->editing());
    EXPECT_TRUE(Window::Shown(w.ui->_sendMessageButton));
}

TEST(ChatWindow, BindingTheShownChannelAgainLoadsNothing) {
    Window w;
    // Capturing starts after the constructor has settled, so the error of the first load is not in
    // this log. With no server a load that is tried logs an error, so a log without one shows that
    // none was started.
    enginetest::LogCapture log;
    w.ui->SetChatChannel(w.channel);
    w.Settle();
    EXPECT_FALSE(log.Contains("Error while loading channel history"));
    // Another channel moves the subscriptions: the old one no longer reaches the window.
    w.chat->ReceiveChannelPresence("other", {}, {});
    auto other = w.chat->Find("other");
    other->ChannelName = "Cyrus";
    w.ui->SetChatChannel(other);
    w.Settle();
    EXPECT_TRUE(log.Contains("Error while loading channel history"));
    EXPECT_TRUE(w.ui->_loadMoreHistoryButton->interactable());  // a failed page may be retried
    // If the window still listened to the old channel, this would add a row for Ava and the
    // comparison below would fail.
    w.Say("m1", "Ava", "to the old channel");
    // The empty date does not keep the row out; FormatDate gives its question marks for such a
    // text.
    other->ChatMessage("m2", "id-Cyrus", "Cyrus", "here", "", false);
    EXPECT_EQ(w.Rows(), std::vector<std::string>{"Cyrus|here"});
    EXPECT_EQ(Plain(*w.ui->_chatNameText), "Cyrus");
}

TEST(ChatWindow, OneRowPerMessageAndUnknownIdsIgnored) {
    Window w;
    w.Say("m1", "Ava", "hello");
    // The id decides, not the way the message came: a row for "m1" exists, so the historical copy
    // adds none.
    w.Say("m1", "Ava", "hello", true);  // live, then again in a page
    // An update or a removal for an id without a row must change nothing, and it must not create a
    // row either.
    w.channel->ChatUpdate("nope", "x", "");
    w.channel->ChatRemove("nope");
    EXPECT_EQ(w.Rows(), std::vector<std::string>{"Ava|hello"});
}

TEST(ChatWindow, CloseLeavesClearsEveryRowAndHides) {
    Window w;
    enginetest::LogCapture log;
    w.Say("m1", "Ava", "hello");
    w.channel->JoinedGroup("s1", "Cyrus", false);
    // Leaving fails here because there is no server. The failure is logged, but the rows are still
    // cleared and the window still hides, so a lost link cannot keep it open.
    auto close = w.ui->CloseChannelUI();
    w.h.RunUntil([&] { return close.IsCompleted(); });
    EXPECT_TRUE(log.Contains("Error occurred when leaving chat."));
    EXPECT_TRUE(w.Rows().empty());
    EXPECT_FALSE(w.ui->gameObject()->activeSelf());
    // Closing hides the window but does not unbind it: the same channel object is still set.
    EXPECT_EQ(w.ui->chatChannel(), w.channel);
}

TEST(ChatWindow, ReturnSendsOrSubmitsTheEdit) {
    Window w;
    enginetest::LogCapture log;
    w.Say("m1", "me", "mine");
    auto* input = w.ui->_chatInputField.Get();
    input->SetTextWithoutNotify("hi");
    // The handler is given text without a key press, and it must then leave the input as it was.
    w.ui->SendMessageIfReturnButton("hi");  // no Return this frame
    EXPECT_EQ(input->text(), "hi");
    // The key is set before the frame runs, because the press is seen in the frame that follows.
    engine::Input::SetKey(engine::KeyCode::Return, true);
    w.h.RunFrame();  // Return went down in this frame
    w.ui->SendMessageIfReturnButton("hi");
    EXPECT_TRUE(log.Contains("Sending message: hi"));
    // The input is emptied on sending, without waiting for a reply; no frame has run since the
    // call.
    EXPECT_EQ(input->text(), "");
    w.ui->Row("m1")->OnEditButtonClicked();
    // Still the same frame, so Return still counts as just pressed. The row is now being edited,
    // so the same handler has to submit the edit.
    w.ui->SendMessageIfReturnButton("mine");
    engine::Input::SetKey(engine::KeyCode::Return, false);
    w.Settle();
    EXPECT_TRUE(log.Contains("Message edit error"));
    // Together with the edit error above, this shows that Return in edit mode does one thing and
    // does not also send the text as a new message.
    EXPECT_FALSE(log.Contains("Sending message: mine"));
}

TEST(ChatWindow, HostileTextShowsAsTyped) {
    Window w;
    const std::string forged = "<color=#f00>x</color><sprite=1>";
    w.Say("m1", forged, forged);
    // The name carries a direction override and a control character, and the text has two bytes
    // that are not valid UTF-8. Each bad byte turns into U+FFFD, while the override and control
    // characters are dropped, which leaves "Ava" and a text ending in "utf8 !".
    w.Say("m2", "\u202eAva\x01", "bad \xff\xfe utf8 \u202d\x07!");
    auto* row = w.ui->Row("m1");
    EXPECT_EQ(Plain(*row->_contentText), forged);
    // An empty list means that "<sprite=1>" was kept as letters and not turned into a picture.
    EXPECT_TRUE(row->_contentText->sprites().empty());
    EXPECT_EQ(Plain(*row->_usernameText), forged);
    EXPECT_EQ(w.Rows()[1], "Ava|bad \uFFFD\uFFFD utf8 !");
    // A name that ends in a system line's words is still a user's row, never a system line.
    w.Say("m3", "x", "Bita has joined");
    EXPECT_EQ(w.Rows()[2], "x|Bita has joined");
    // The field stops typing at the limit that also applies to outgoing text, so a player does not
    // lose the end of a line on sending.
    EXPECT_EQ(w.ui->_chatInputField->characterLimit, int(PlayerText::kLineLimit));
}

TEST(ChatClanWindow, PresentNamesOneLabelEach) {
    Window w(true);
    auto* clan = dynamic_cast<ChatChannelClanUI*>(w.ui);
    // Stops the test here if the window is of another type, since the null pointer would be used
    // right below.
    ASSERT_TRUE(clan);
    w.channel->JoinedChannel("u1", "Ava");
    w.channel->JoinedChannel("u2", "Bita");
    w.channel->JoinedChannel("u3", "Ava");  // another user of the same name
    // The list has one label per name, not per user, so the two users called Ava share one.
    EXPECT_EQ(clan->ListedUsernames(), (std::vector<std::string>{"Ava", "Bita"}));
    w.channel->LeftChannel("u2");
    // "u9" never joined, so its leaving must not disturb the list.
    w.channel->LeftChannel("u9");
    EXPECT_EQ(clan->ListedUsernames(), std::vector<std::string>{"Ava"});

    // A new channel starts its list from its present users.
    w.chat->ReceiveChannelPresence("clan2", {}, {});
    auto next = w.chat->Find("clan2");
    // This user joins before the channel is bound, so the window cannot hear of it as an event and
    // has to read it from the channel.
    next->JoinedChannel("u4", "<b>Dara</b>");
    clan->SetChatChannel(next);
    EXPECT_EQ(clan->ListedUsernames().size(), 1u);
    // Reads the raw text instead of using Plain, because the escape around the name is the very
    // thing to check. Child 0 is already a name: this panel has no fixed first child.
    EXPECT_EQ(clan->_activeUsersListPanel->GetChild(0)
                  ->gameObject()
                  ->GetComponent<engine::RtlText>()
                  ->text(),
              "<noparse><b>Dara</b></noparse>");
    w.channel->JoinedChannel("u5", "Late");  // the old channel reaches the list no more
    EXPECT_EQ(clan->ListedUsernames().size(), 1u);
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

// Two friends, each with the direct-message window open on the other.
struct TwoWindows : loopback::Loopback {
    ChatManager* chat = nullptr;
    // Built with a reference to this object, so it must not outlive the loopback base. The
    // destructor drops it first for that reason.
    std::unique_ptr<chattest::Peer> b;
    ChatChannelUI* mine = nullptr;
    ChatChannelUI* theirs = nullptr;

    TwoWindows() {
        Connect("chat-window-device-a1");
        chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
        h.RunFrames(1);
        b = std::make_unique<chattest::Peer>(*this, "chat-window-device-b1");
        mine = chatscene::BuildChatWindow(nullptr, false);
        theirs = chatscene::BuildChatWindow(nullptr, false);
        // Both windows are built alike; this line makes the second one act for the peer and not
        // for the first player.
        theirs->chatManager = b->chat;
    }
    ~TwoWindows() {
        b.reset();
        engine::Object::ClearTemplates();
    }
    // Joins the direct chat, names it after the other user and binds it, then waits so that the
    // first page of history is in. A failed assertion leaves only this helper, not the test that
    // called it.
    void Open(ChatChannelUI* window, ChatManager* layer, const std::string& other) {
        auto channel = Await(layer->JoinChatWithUserAsync(other));
        ASSERT_TRUE(channel);
        channel->ChannelName = server.UsernameOf(other);
        window->SetChatChannel(channel);
        Settle();
    }
    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        h.RunFrames(2);
    }
    static std::vector<std::string> Texts(ChatChannelUI* window) {
        std::vector<std::string> texts;
        auto* content = window->_content.Get();
        // Takes only user messages, so a system line such as a join does not upset the counts the
        // tests wait for.
        for (int i = 1; i < content->childCount(); ++i)
            if (auto* row = content->GetChild(i)->gameObject()->GetComponent<ChatMessageUI>())
                texts.push_back(Plain(*row->_contentText));
        return texts;
    }
};

TEST(ChatWindowLoopback, BothSeeTheLineItsEditAndItsRemoval) {
    TwoWindows w;
    w.Open(w.mine, w.chat, w.b->userId);
    w.Open(w.theirs, w.b->chat, w.userId);
    auto* input = w.mine->_chatInputField.Get();
    input->SetTextWithoutNotify("salam");
    w.mine->SendMessage();
    ASSERT_TRUE(chattest::Until(w.h, [&] { return TwoWindows::Texts(w.theirs).size() == 1; }));
    // The sender's own row is waited for as well, since it need not be there right after
    // SendMessage returns.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return TwoWindows::Texts(w.mine).size() == 1; }));
    EXPECT_EQ(TwoWindows::Texts(w.mine), std::vector<std::string>{"salam"});
    EXPECT_EQ(TwoWindows::Texts(w.theirs), std::vector<std::string>{"salam"});

    // A's row is its own (editable), B's is not.
    auto* content = w.mine->_content.Get();
    // Child 0 is the load-more button, so child 1 is the line just sent.
    auto* row = content->GetChild(1)->gameObject()->GetComponent<ChatMessageUI>();
    auto* other =
        w.theirs->_content.Get()->GetChild(1)->gameObject()->GetComponent<ChatMessageUI>();
    other->OnRowClicked();
    EXPECT_FALSE(other->_editButton->gameObject()->activeSelf());
    row->OnRowClicked();
    row->OnEditButtonClicked();
    input->SetTextWithoutNotify("salam, khubi?");
    auto edit = w.mine->SendEditRequestAsync();
    ASSERT_TRUE(chattest::Until(w.h, [&] { return edit.IsCompleted(); }));
    // An accepted edit ends edit mode, unlike a refused one, which keeps the mode and the text.
    EXPECT_FALSE(w.mine->editing());
    // The finished task speaks only for the sender's side; the change reaches the other window on
    // its own, so it is polled for.
    ASSERT_TRUE(chattest::Until(w.h, [&] {
        return TwoWindows::Texts(w.theirs) == std::vector<std::string>{"salam, khubi?"};
    }));

    row->OnRemoveButtonClicked();
    ASSERT_TRUE(chattest::Until(w.h, [&] {
        return TwoWindows::Texts(w.theirs) == std::vector<std::string>{"message removed"};
    }));
    ASSERT_TRUE(chattest::Until(w.h, [&] {
        return TwoWindows::Texts(w.mine) == std::vector<std::string>{"message removed"};
    }));

    // Over-long text goes out capped, so it never reaches the server's frame limit.
    input->SetTextWithoutNotify(std::string(5000, 'z'));
    w.mine->SendMessage();
    ASSERT_TRUE(chattest::Until(w.h, [&] { return TwoWindows::Texts(w.theirs).size() == 2; }));
    // Of the 5000 letters exactly kLineLimit arrive: the text is cut, not refused or split into
    // more messages.
    EXPECT_EQ(TwoWindows::Texts(w.theirs)[1], std::string(PlayerText::kLineLimit, 'z'));
    EXPECT_TRUE(w.b->socket->IsConnected());
}

TEST(ChatWindowLoopback, StoredMessagesPageInTensThenLoadMoreStaysOff) {
    TwoWindows w;
    auto channel = w.Await(w.chat->JoinChatWithUserAsync(w.b->userId));
    ASSERT_TRUE(channel);
    int acked = 0;
    // Counts the sender's own messages as they come back. The handler takes any arguments because
    // only the number matters.
    channel->OnChatMessage.Add([&](auto&&...) { ++acked; });
    for (int i = 0; i < 25; ++i) {
        std::string text = "n";
        text += std::to_string(i);
        w.chat->SendNewMessage(channel->Id, text);
    }
    // The other window opens only after all 25 are acknowledged. If some were still on their way,
    // they could arrive live and the page sizes below would vary.
    ASSERT_TRUE(chattest::Until(w.h, [&] { return acked == 25; }));

    // Opening loads the newest ten, n15 to n24. The next page brings n5 to n14 and the third the
    // last five, so the counts go 10, 20, 25, and the button goes off once nothing is left.
    w.Open(w.theirs, w.b->chat, w.userId);
    auto* more = w.theirs->_loadMoreHistoryButton.Get();
    EXPECT_EQ(TwoWindows::Texts(w.theirs).size(), 10u);
    EXPECT_TRUE(more->interactable());
    w.Await(w.theirs->LoadHistoryAsync());
    EXPECT_EQ(TwoWindows::Texts(w.theirs).size(), 20u);
    EXPECT_TRUE(more->interactable());
    w.Await(w.theirs->LoadHistoryAsync());
    const auto texts = TwoWindows::Texts(w.theirs);
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_FALSE(more->interactable());
    // Oldest at the top, right under the load-more button.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(texts[std::size_t(i)], "n" + std::to_string(i));
    EXPECT_EQ(w.theirs->_content->GetChild(0), more->transform());
}

}  // namespace
}  // namespace forest
