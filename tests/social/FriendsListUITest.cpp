// The tabbed friends screen against the stand-in server: every edge in its state's tab with its
// look, selection, row actions and reloads, the add field, the chat with a friend, and start-up
// before login.
#include "social/FriendsListUI.h"

#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "social/SocialLinks.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

class ChatRecord final : public SocialLinks {
  public:
    bool joinable = true;
    std::vector<std::string> joined;
    std::shared_ptr<SocialChatChannel> opened;
    void StartParty(const std::string&) override {}
    void JoinTheGlobalChat(const std::string&) override {}
    engine::Task<std::shared_ptr<SocialChatChannel>> JoinChatWithUserAsync(
        const std::string& userId) override {
        // Recorded before the joinable check, so refused attempts are listed as well.
        joined.push_back(userId);
        // A null channel is how a failed join is reported to the screen.
        if (!joinable) co_return nullptr;
        auto channel = std::make_shared<SocialChatChannel>();
        // The channel name stays unset here, so a title found later must come from the screen.
        channel->Id = "4." + userId;
        co_return channel;
    }
    void SetChatChannel(std::shared_ptr<SocialChatChannel> channel) override {
        opened = std::move(channel);
    }
};

// Sets the active state before the button is added, so a hidden control starts out hidden.
engine::Button* ButtonChild(engine::GameObject& root, const char* name, bool shown = true) {
    auto* go = Child(root, name);
    go->SetActive(shown);
    return go->AddComponent<engine::Button>();
}

struct ScreenWorld : loopback::Loopback {
    ChatRecord chat;
    FriendsListUI* screen = nullptr;
    MenuManagerUI* pages = nullptr;

    ScreenWorld() {
        SocialLinks::Slot() = [this]() -> SocialLinks* { return &chat; };
        // The function runs on the root of a row being made from the template. It captures
        // nothing, so it stays usable after this world is gone.
        engine::Object::RegisterTemplate("friendPanel", [](engine::GameObject& root) {
            auto* row = root.AddComponent<FriendPanel>();
            row->_friendButton = ButtonChild(root, "Head");
            // Hidden in the template: only the states that need them show them.
            row->_removeFriendButton = ButtonChild(root, "Remove", false);
            row->_acceptInviteButton = ButtonChild(root, "Accept", false);
            row->_blockFriendButton = ButtonChild(root, "Block");
            row->_startChatButton = ButtonChild(root, "Chat");
            row->_nicknameText = Child(root, "Name")->AddComponent<engine::RtlText>();
            row->_removeFriendButtonText =
                row->_removeFriendButton->gameObject()->AddComponent<engine::RtlText>();
            // These two labels are the starting texts: a friend or sent row keeps them, and the
            // other states replace one or both.
            row->_removeFriendButtonText->SetText("remove");
            row->_blockFriendButtonText =
                row->_blockFriendButton->gameObject()->AddComponent<engine::RtlText>();
            row->_blockFriendButtonText->SetText("Block Friend");
            auto* bottom = Child(root, "Bottom");
            row->_bottomPanel = bottom->AddComponent<engine::RectTransform>();
            // A non-zero height makes a collapse visible: closing at once must bring 120 to 0 and
            // leave the width of 300.
            row->_bottomPanel->SetSizeDelta({300, 120});
        });
    }
    // The slot's function points into this world and must not outlive it.
    ~ScreenWorld() { SocialLinks::Slot() = nullptr; }

    void MakeScreen() {
        auto* go = engine::GameObject::Create("screen");
        auto* pageRoot = Child(*go, "Pages");
        pages = pageRoot->AddComponent<MenuManagerUI>();
        // One page for each of the four tab containers below; a tab turns to its page by index.
        for (int i = 0; i < 4; ++i) {
            auto* page = Child(*pageRoot, "Page");
            pages->currentPage.emplace_back(page);
            pages->cg.emplace_back(page->AddComponent<engine::CanvasGroup>());
        }
        screen = go->AddComponent<FriendsListUI>();
        // Must equal the name given to RegisterTemplate in the constructor.
        screen->rowTemplate = "friendPanel";
        screen->menuManagerUI = pages;
        screen->_friendsContent = Child(*go, "Friends")->transform();
        screen->_sentInvitesContent = Child(*go, "Sent")->transform();
        screen->_receivedInvitesContent = Child(*go, "Received")->transform();
        screen->_bannedUsersContent = Child(*go, "Banned")->transform();
        auto* searcher = Child(*go, "Add")->AddComponent<UsernameSearcher>();
        searcher->_inputField = Child(*go, "Field")->AddComponent<engine::InputField>();
        screen->_usernameSearcher = searcher;
        // The first frame runs only after every reference above is set.
        h.RunFrames(1);
    }
    // Waits for the pending tasks to reach zero, then runs one more frame. The wait's result is
    // not checked, so a task that never ends shows up as a failed expectation in the test.
    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        h.RunFrames(1);
    }
    static std::vector<FriendPanel*> Rows(const engine::Ref<engine::Transform>& container) {
        std::vector<FriendPanel*> rows;
        for (int i = 0; i < container->childCount(); ++i) {
            auto* go = container->GetChild(i)->gameObject();
            // A row destroyed in the current frame can still be among the children, so it is
            // skipped to keep the counts right.
            if (!go->IsDestroyed()) rows.push_back(go->GetComponent<FriendPanel>());
        }
        return rows;
    }
    // Lets a test act as another account without changing the screen's own session.
    backend::Session PeerSession(const std::string& id) {
        return backend::Session::Restore(server.IssueToken(id));
    }
};

// Makes one relation of each kind from the server's side, then compares the four tabs with a table
// and works through the row buttons. The relations must exist before MakeScreen, whose first
// listing is the one checked.
TEST(FriendsListUI, EveryEdgeGoesToItsStatesTabWithItsLook) {
    ScreenWorld w;
    w.Connect();
    auto& client = w.session->Client();
    const auto me = *w.session->Session;
    const auto mutual = w.server.CreateDeviceAccount("tab-device-0001", "mutual_one");
    const auto asked = w.server.CreateDeviceAccount("tab-device-0002", "asked_one");
    const auto asker = w.server.CreateDeviceAccount("tab-device-0003", "asker_one");
    const auto blocked = w.server.CreateDeviceAccount("tab-device-0004", "blocked_one");
    w.Await(client.AddFriendsAsync(me, {mutual}));
    // The second request, in the opposite direction, turns an invitation into a friendship; asked
    // and asker below get one direction each and stay invitations.
    w.Await(client.AddFriendsAsync(w.PeerSession(mutual), {w.userId}));
    w.Await(client.AddFriendsAsync(me, {asked}));
    w.Await(client.AddFriendsAsync(w.PeerSession(asker), {w.userId}));
    w.Await(client.BlockFriendsAsync(me, {blocked}));
    w.MakeScreen();  // connected: loads at once
    w.Settle();
    ASSERT_TRUE(w.screen->initialised());

    struct Case {
        const char* name;
        engine::Ref<engine::Transform> container;
        const char* username;
        bool removeShown;
        const char* removeLabel;
        bool acceptShown;
        const char* blockLabel;
        bool blockedFlag;
    };
    // Taking "received" as the example: its remove button is shown and reads "reject", accept is
    // shown too, and the block label keeps the template's text. The friend row's remove label is
    // still "remove" although its button is hidden.
    const Case cases[] = {
        {.name = "friend",
         .container = w.screen->_friendsContent,
         .username = "mutual_one",
         .removeShown = false,
         .removeLabel = "remove",
         .acceptShown = false,
         .blockLabel = "Block Friend",
         .blockedFlag = false},
        {.name = "sent",
         .container = w.screen->_sentInvitesContent,
         .username = "asked_one",
         .removeShown = true,
         .removeLabel = "remove",
         .acceptShown = false,
         .blockLabel = "Block Friend",
         .blockedFlag = false},
        {.name = "received",
         .container = w.screen->_receivedInvitesContent,
         .username = "asker_one",
         .removeShown = true,
         .removeLabel = "reject",
         .acceptShown = true,
         .blockLabel = "Block Friend",
         .blockedFlag = false},
        {.name = "blocked",
         .container = w.screen->_bannedUsersContent,
         .username = "blocked_one",
         .removeShown = true,
         .removeLabel = "unblock",
         .acceptShown = false,
         .blockLabel = "Unblock Friend",
         .blockedFlag = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = ScreenWorld::Rows(c.container);
        // ASSERT, because rows[0] is read next; exactly one also shows that no relation landed in
        // two tabs.
        ASSERT_EQ(rows.size(), 1u);
        const auto* row = rows[0];
        EXPECT_EQ(row->_nicknameText->text(), engine::RtlText::EscapeTags(c.username));
        EXPECT_EQ(row->_removeFriendButton->gameObject()->activeSelf(), c.removeShown);
        EXPECT_EQ(row->_removeFriendButtonText->text(), c.removeLabel);
        EXPECT_EQ(row->_acceptInviteButton->gameObject()->activeSelf(), c.acceptShown);
        EXPECT_EQ(row->_blockFriendButtonText->text(), c.blockLabel);
        EXPECT_EQ(row->_blocked, c.blockedFlag);
    }

    // Accepting the received invitation reloads: the asker moves to the friends tab.
    ScreenWorld::Rows(w.screen->_receivedInvitesContent)[0]->_acceptInviteButton->Press();
    w.Settle();
    // Two rows: mutual_one from before and asker_one, now accepted.
    EXPECT_EQ(ScreenWorld::Rows(w.screen->_friendsContent).size(), 2u);
    EXPECT_TRUE(ScreenWorld::Rows(w.screen->_receivedInvitesContent).empty());

    // Both buttons of a blocked row remove the relation.
    ScreenWorld::Rows(w.screen->_bannedUsersContent)[0]->_blockFriendButton->Press();
    w.Settle();
    EXPECT_TRUE(ScreenWorld::Rows(w.screen->_bannedUsersContent).empty());
    // The first press removed the relation, so the user is blocked again to try the other button.
    w.Await(client.BlockFriendsAsync(me, {blocked}));
    // The block went through the client and not the screen, so the list has to be reloaded by
    // hand.
    w.Await(w.screen->ActualizeFriendsList());
    ScreenWorld::Rows(w.screen->_bannedUsersContent)[0]->_removeFriendButton->Press();
    w.Settle();
    EXPECT_TRUE(ScreenWorld::Rows(w.screen->_bannedUsersContent).empty());

    // A tab button reloads and turns its page at once.
    w.screen->ReceivedInvitesTabButtonClicked();
    // No frame has run since the click, so the page is only being entered; currentPageIndex is
    // checked after a second, when the turn is over.
    EXPECT_EQ(w.pages->enteringPage(), 2);
    w.Settle();
    w.h.RunFor(1);
    EXPECT_EQ(w.pages->currentPageIndex, 2);
}

// Feeds a hand-made list straight to the screen. States 0, 4, 0 must give one row: the walk stops
// at odd_one, and "third" is not added although its own state is valid.
TEST(FriendsListUI, AWrongStateEndsTheWalkAndNamesItsRecord) {
    ScreenWorld w;
    w.Connect();
    w.MakeScreen();
    w.Settle();
    backend::FriendList list;
    for (auto [name, state] : {std::pair{"first", 0}, {"odd_one", 4}, {"third", 0}}) {
        backend::Friend f;
        f.user.id = name;
        f.user.username = name;
        f.state = state;
        list.friends.push_back(f);
    }
    // Made before the refresh so that the line it logs is caught.
    LogLines log;
    w.screen->RefreshFriendsListUI(list);
    EXPECT_EQ(ScreenWorld::Rows(w.screen->_friendsContent).size(), 1u);
    EXPECT_TRUE(log.Has("Wrong friend state value: \"4\" in odd_one!"));
}

TEST(FriendsListUI, SelectingBCollapsesAAtOnceAndBTogglesAgain) {
    ScreenWorld w;
    w.Connect();
    w.MakeScreen();
    w.Settle();  // the screen's own listing first, so it cannot refill the rows below
    backend::FriendList list;
    for (const char* name : {"row_a", "row_b"}) {
        backend::Friend f;
        f.user.id = f.user.username = name;
        // The state keeps its default, which puts both rows in the friends tab.
        list.friends.push_back(f);
    }
    w.screen->RefreshFriendsListUI(list);
    w.h.RunFrames(1);
    const auto rows = ScreenWorld::Rows(w.screen->_friendsContent);
    ASSERT_EQ(rows.size(), 2u);
    FriendPanel* a = rows[0];
    FriendPanel* b = rows[1];
    // No frame runs from here to the end, so each check sees what the presses alone did.
    a->_friendButton->Press();
    EXPECT_TRUE(a->_panelOpened);
    EXPECT_EQ(w.screen->_selectedFriendPanel.TryGet(), a);
    b->_friendButton->Press();
    EXPECT_FALSE(a->_panelOpened);
    EXPECT_EQ(a->_bottomPanel->sizeDelta().y, 0);
    EXPECT_EQ(a->_bottomPanel->sizeDelta().x, 300);
    EXPECT_TRUE(b->_panelOpened);
    EXPECT_EQ(w.screen->_selectedFriendPanel.TryGet(), b);
    b->_friendButton->Press();
    EXPECT_FALSE(b->_panelOpened);
    // Closing a row does not clear the selection: B stays selected while closed.
    EXPECT_EQ(w.screen->_selectedFriendPanel.TryGet(), b);
    EXPECT_EQ(b->_bottomPanel->sizeDelta().y, 120);  // closed by its animation, not at once
}

TEST(FriendsListUI, AddSendsTheFieldAsTypedAndChatOpensTitledByUsername) {
    ScreenWorld w;
    w.Connect();
    w.MakeScreen();
    w.Settle();
    LogLines log;
    // Drops the requests counted while connecting and loading, so the count below belongs to this
    // add alone.
    w.server.ResetCounters();
    w.Await(w.screen->AddFriend());  // the empty field goes as it is; the server refuses it
    EXPECT_TRUE(log.Has("friend adding error"));
    EXPECT_EQ(w.server.RequestCount("/v2/friend"), 1u);

    const auto other = w.server.CreateDeviceAccount("chat-device-0001", "chatty");
    // Fills the field without raising its change event; AddFriend has to read the text itself.
    w.screen->_usernameSearcher->_inputField->SetTextWithoutNotify("chatty");
    w.Await(w.screen->AddFriend());
    EXPECT_TRUE(log.Has("friend added"));
    w.Settle();
    const auto sent = ScreenWorld::Rows(w.screen->_sentInvitesContent);
    ASSERT_EQ(sent.size(), 1u);

    sent[0]->_startChatButton->Press();
    w.Settle();
    ASSERT_TRUE(w.chat.opened);
    // The chat is joined by user id, while its title is the username.
    EXPECT_EQ(w.chat.joined, std::vector<std::string>{other});
    EXPECT_EQ(w.chat.opened->ChannelName, "chatty");

    w.chat.joinable = false;
    // Forgets the first channel, so a channel found after the refused join could only be a new
    // one.
    w.chat.opened.reset();
    sent[0]->_startChatButton->Press();
    w.Settle();
    EXPECT_FALSE(w.chat.opened);
    EXPECT_TRUE(log.Has("Couldn't start chat with user"));
}

// Takes the screen through three stages: no session, a connection whose listing fails, and a good
// one. Only the last may mark it initialised, and the failed one must not leave a second handler
// behind.
TEST(FriendsListUI, MadeBeforeLoginLoadsOnConnectionAndRetriesAFailedLoad) {
    ScreenWorld w;
    w.MakeScreen();
    EXPECT_FALSE(w.screen->initialised());
    // A connection whose listing fails leaves the screen waiting for the next one.
    w.session->Session = backend::Session::Restore(
        w.server.IssueToken(w.server.CreateDeviceAccount("late-device-0001", "late_one")));
    // The restart makes the server forget the token just issued, so the listing that the event
    // starts is refused.
    w.server.SimulateRestart();
    w.session->OnConnectionSuccess.Raise();
    w.Settle();
    EXPECT_FALSE(w.screen->initialised());
    // Logs in to the same account again, this time with a token the server knows.
    w.Connect("late-device-0001");
    w.session->OnConnectionSuccess.Raise();
    w.Settle();
    EXPECT_TRUE(w.screen->initialised());
    // Attached once: Return on the field sends one request.
    w.server.ResetCounters();
    w.screen->_usernameSearcher->OnSubmit.Raise();
    w.Settle();
    // The screen has now seen two connection events; a handler attached at each would send two
    // requests.
    EXPECT_EQ(w.server.RequestCount("/v2/friend"), 1u);
}

}  // namespace
}  // namespace forest::social
