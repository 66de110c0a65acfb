// The clan screen and the creation form on their scene, against the stand-in server: two
// players found, find, join, promote, refuse, delete and chat; who may manage whom; an idle
// screen stays quiet.
#include "chat/ClanPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/ClanScreen.h"
#include "chat/ChatFixture.h"
#include "core/Loopback.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "testkit/server/ClanSeed.h"
#include "ui/LoadingMenuFunction.h"

namespace forest {
namespace {

using S = ClanUserState;

// One pair of the rank table: the player who acts has state local, the row acted on has state row,
// and can is the expected answer.
struct ManageCase {
    S local, row;
    bool can;
};

// The table spells out the eight pairs in which the acting player is a superadmin or an admin. The
// nested loop adds the three states without rights against the same four rows, 12 more pairs that
// must all be refused.
TEST(ClanUserEntry, WhoMayManageWhom) {
    const S rows[] = {S::Superadmin, S::Admin, S::Member, S::JoinRequest};
    // A superadmin may manage each of the four row states, another superadmin included. An admin
    // may manage only ranks below its own, so Admin on Admin is false while Admin on Member is
    // true.
    const ManageCase cases[] = {
        {.local = S::Superadmin, .row = S::Superadmin, .can = true},
        {.local = S::Superadmin, .row = S::Admin, .can = true},
        {.local = S::Superadmin, .row = S::Member, .can = true},
        {.local = S::Superadmin, .row = S::JoinRequest, .can = true},
        {.local = S::Admin, .row = S::Superadmin, .can = false},
        {.local = S::Admin, .row = S::Admin, .can = false},
        {.local = S::Admin, .row = S::Member, .can = true},
        {.local = S::Admin, .row = S::JoinRequest, .can = true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClanUserEntry::CanManageUser(c.local, c.row), c.can)
            << int(c.local) << " on " << int(c.row);
    for (S local : {S::Member, S::JoinRequest, S::None})
        for (S row : rows) EXPECT_FALSE(ClanUserEntry::CanManageUser(local, row)) << int(local);
}

// One player's clan screen on the stand-in server.
struct Screen {
    clanscene::ClanScreen s;
    ClanLink link;
    // Without own, the panel and the form keep the link they were built with, which is how A's
    // screen runs on the fixture's session. With own, both are redirected to the given player. The
    // stored lambda captures this, so a Screen must stay at one address; Clans therefore holds its
    // screens by unique_ptr.
    Screen(engine::Transform* parent, std::optional<ClanLink> own) {
        s = clanscene::BuildClanScreen(parent);
        if (own) {
            link = *own;
            // The lambda is a coroutine, so its captured this lives in the stored callable and not
            // in the coroutine frame. The callable has to outlive any task it has started.
            s.panel->link = [this]() -> engine::Task<ClanLink> { co_return link; };
            // Panel and form read the same Screen::link, so a clan is created as the same player
            // who views the panel.
            s.creation->link = s.panel->link;
        }
    }
    ClanPanel& p() const { return *s.panel; }
    std::string Title() const { return p()._clanDisplayName->text(); }
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b->gameObject()->activeSelf();
    }
    // References that no longer resolve are skipped, so the size of the result counts live rows.
    std::vector<ClanUserEntry*> Members() const {
        std::vector<ClanUserEntry*> rows;
        for (auto& r : p()._clanMembers)
            if (auto* e = r.TryGet()) rows.push_back(e);
        return rows;
    }
    // Returns null when the user has no row, so callers check the pointer before they use it.
    ClanUserEntry* Member(const std::string& userId) const {
        for (auto* e : Members())
            if (e->user().id == userId) return e;
        return nullptr;
    }
    // Gives one entry per child of the list, in display order, so the size is the number of
    // results shown.
    std::vector<ClanSearchResult*> Results() const {
        std::vector<ClanSearchResult*> rows;
        auto* list = p()._clanSearchList.Get();
        for (int i = 0; i < list->childCount(); ++i)
            rows.push_back(list->GetChild(i)->gameObject()->GetComponent<ClanSearchResult>());
        return rows;
    }
};

// Two players on one server: A is the fixture's own session, seen through mine, and B is a Peer,
// seen through theirs. The constructor leaves both screens unset, so a test can prepare clans on
// the server before it calls OpenBoth.
struct Clans : loopback::Loopback {
    std::unique_ptr<chattest::Peer> b;
    std::unique_ptr<Screen> mine, theirs;
    engine::Text* notice = nullptr;
    ChatManager* chat = nullptr;

    // Connect has to come first because it provides the session and the userId that the account is
    // filled with. The notice text is attached to the loading menu before the first frame runs,
    // and tests read the menu's messages from it.
    Clans() {
        Connect("clan-device-a-000001");
        session->Account = backend::Account{};
        session->Account->user.id = userId;
        chat = engine::GameObject::Create("chat")->AddComponent<ChatManager>();
        auto* loading = engine::GameObject::Create("loading")->AddComponent<LoadingMenuFunction>();
        notice = engine::GameObject::Create("notice")->AddComponent<engine::Text>();
        loading->m_Text = notice;
        h.RunFrames(1);
        b = std::make_unique<chattest::Peer>(*this, "clan-device-b-000001");
    }
    // Resetting by hand gets the screens and the peer out of the way before the templates are
    // cleared; left to member destruction, they would go after this body. The screens go before b
    // because theirs holds a raw pointer to b's client.
    ~Clans() {
        mine.reset();
        theirs.reset();
        b.reset();
        engine::Object::ClearTemplates();
    }
    // B's panel gets b's chat manager after it is built but before Settle runs the first frame. On
    // return the start-up loading is over, including the first search with an empty text.
    void OpenBoth() {
        mine = std::make_unique<Screen>(nullptr, std::nullopt);
        theirs = std::make_unique<Screen>(
            nullptr, ClanLink{b->client.get(), b->chat->link.session, b->userId});
        theirs->p().chatManager = b->chat;
        Settle();
    }
    // One frame lets new work begin, then frames run until no task is pending, and 30 more let the
    // fades finish. The result of RunUntil is not checked, so work that never ends shows up in the
    // expectations that follow.
    void Settle() {
        h.RunFrames(1);
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        h.RunFrames(30);  // page fades end
    }
    // Awaits the task and then settles, so that follow-up work and page changes it set off are
    // also over before the caller checks anything.
    template <class T>
    void Run(engine::Task<T> t) {
        Await(std::move(t));
        Settle();
    }
    std::string Name(const std::string& id) const { return server.UsernameOf(id); }
};

// One continuous story in which each step builds on the state left by the one before, so steps
// can't be reordered or taken out alone.
TEST(ClanPanelLoopback, FoundFindJoinPromoteRefuseDelete) {
    Clans w;
    w.OpenBoth();
    auto& a = *w.mine;
    auto& b = *w.theirs;
    EXPECT_EQ(a.Title(), "Clan Panel");
    EXPECT_FALSE(a.p().DisplayedClan);

    // A founds Oak from the form: page 1, A's details with the delete button.
    a.p().NewGroup();
    a.s.creation->_clanName->SetTextWithoutNotify("Oak");
    w.Settle();
    EXPECT_EQ(a.s.pages->currentPageIndex, 4);
    a.s.creation->_doneButton->onClick.Invoke();
    w.Settle();
    EXPECT_EQ(a.s.pages->currentPageIndex, 1);
    ASSERT_TRUE(a.p().DisplayedClan);
    EXPECT_EQ(a.p().DisplayedClan->name, "Oak");
    // The name is wrapped in noparse so that markup inside a clan name is shown as plain
    // characters.
    EXPECT_EQ(a.Title(), "<noparse>Oak</noparse>");
    EXPECT_TRUE(Screen::Shown(a.p()._removeClanButton) && Screen::Shown(a.p()._leaveClanButton));
    EXPECT_FALSE(Screen::Shown(a.p()._joinClanButton));
    auto* founder = a.Member(w.userId);
    ASSERT_TRUE(founder);
    EXPECT_EQ(founder->state(), S::Superadmin);
    EXPECT_EQ(founder->_rankImage->sprite(), founder->_superadminRankSprite);
    EXPECT_EQ(founder->_usernameText->color(), engine::Color(0, 1, 0, 1));
    // CanManageUser would answer true for a superadmin on a superadmin, yet the kick button stays
    // hidden here: a player's own row offers no kick.
    EXPECT_FALSE(founder->_kickButton->gameObject()->activeSelf());

    // B finds it by its first letters and opens it; opening does not join.
    b.p()._clanSearchInput->SetTextWithoutNotify("Oa");
    w.Run(b.p().SearchClan());
    ASSERT_EQ(b.Results().size(), 1u);
    b.Results()[0]->_joinClanButton->onClick.Invoke();
    w.Settle();
    ASSERT_TRUE(b.p().DisplayedClan);
    // The tabs are switched by their alpha. Exact comparison with 1 and 0 works because Settle has
    // let the fade run out.
    EXPECT_EQ(b.p()._detailsTab->alpha, 1.0f);
    EXPECT_EQ(b.p()._searchTab->alpha, 0.0f);
    EXPECT_TRUE(Screen::Shown(b.p()._joinClanButton));
    EXPECT_FALSE(Screen::Shown(b.p()._chatButton));
    w.Run(b.p().JoinClan());
    EXPECT_FALSE(Screen::Shown(b.p()._joinClanButton));
    EXPECT_TRUE(Screen::Shown(b.p()._leaveClanButton) && Screen::Shown(b.p()._chatButton));
    EXPECT_FALSE(Screen::Shown(b.p()._removeClanButton));
    EXPECT_EQ(b.Members().size(), 2u);

    // A second join of another clan only warns.
    {
        enginetest::LogCapture log;
        // Pine is founded by a third account, so B has no tie to it and the refusal can only come
        // from B's membership in Oak.
        const auto pine =
            w.server.CreateGroup(w.server.CreateDeviceAccount("pine-founder-device"), "Pine");
        backend::Group other;
        other.id = pine;
        other.name = "Pine";
        w.Run(b.p().ShowClanDetails(other));
        w.Run(b.p().JoinClan());
        EXPECT_TRUE(log.Contains("Cannot join more then one clan. Leave current clan first."));
        // Brings Oak back as the displayed clan after the detour to Pine; the later steps on B's
        // panel continue from there.
        w.Run(b.p().ShowMyClanDetails());
        EXPECT_EQ(b.p().DisplayedClan->name, "Oak");
    }

    // B may not found a second clan.
    w.Run(b.s.creation->CreateClan([](backend::Group) { ADD_FAILURE() << "created"; }));
    // The refusal reaches the player through the loading menu's text, and the callback must not
    // run, which ADD_FAILURE would report.
    EXPECT_EQ(w.notice->text(), "User is already a member of a clan. Leave current clan first");

    // A promotes B: the admin sprite. B, an admin now, still cannot touch A.
    w.Run(a.p().UpdateUserListAsync());
    // A's list was filled before B joined, so it is fetched again; otherwise there would be no row
    // for B to look up.
    auto* bRow = a.Member(w.b->userId);
    ASSERT_TRUE(bRow);
    EXPECT_TRUE(bRow->_promoteButton->gameObject()->activeSelf());
    bRow->_promoteButton->onClick.Invoke();
    // The click returns before the promotion is done, so the state is polled. The row is looked up
    // afresh each time, since a refreshed list may have replaced bRow or may lack the row for a
    // moment.
    ASSERT_TRUE(chattest::Until(w.h, [&] {
        auto* row = a.Member(w.b->userId);
        return row && row->state() == S::Admin;
    }));
    EXPECT_EQ(a.Member(w.b->userId)->state(), S::Admin);
    EXPECT_EQ(a.Member(w.b->userId)->_rankImage->sprite(), a.Member(w.b->userId)->_adminRankSprite);
    // B's panel has to fetch the list again to learn B's new rank. As an admin looking at a
    // superadmin, B still gets no kick button.
    w.Run(b.p().UpdateUserListAsync());
    EXPECT_FALSE(b.Member(w.userId)->_kickButton->gameObject()->activeSelf());

    // A deletes the clan: A is clanless at once, B on its next refresh.
    w.Run(a.p().DeleteClan());
    EXPECT_EQ(a.Title(), "Clan Panel");
    EXPECT_FALSE(Screen::Shown(a.p()._removeClanButton));
    w.Run(b.p().RefreshClanMenu());
    EXPECT_EQ(b.Title(), "Clan Panel");
}

// The counters are reset after the screens have settled, so start-up requests don't count and a
// single request during the idle stretch fails the test.
TEST(ClanPanelLoopback, AnIdleScreenSendsNothing) {
    Clans w;
    w.OpenBoth();
    w.Settle();
    w.server.ResetCounters();
    w.h.RunFor(60);
    EXPECT_EQ(w.server.TotalRequestCount(), 0u);
    EXPECT_EQ(w.mine->Title(), "Clan Panel");
}

// Membership is set up on the server before the screens open, so A's panel has to discover the
// clan by itself at start.
TEST(ClanPanelLoopback, ClanChatOpensForMembersOnly) {
    Clans w;
    const auto oak = w.server.CreateGroup(w.b->userId, "Oak");
    w.Await(w.session->Client().JoinGroupAsync(*w.session->Session, oak));
    w.OpenBoth();
    // A's own clan is found at start and shown.
    ASSERT_TRUE(w.mine->p().DisplayedClan);
    EXPECT_EQ(w.mine->p()._clanName, "Oak");
    w.Run(w.mine->p().StartChat());
    auto* window = w.mine->p()._chatChannelClanUI.Get();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(window->chatChannel()->ChannelName, "Oak");
    // Closing the window first makes the last check meaningful: it then shows that the refused
    // StartChat did not open it again.
    w.Run(window->CloseChannelUI());

    w.Run(w.mine->p().LeaveClan());
    // Because the name stays set, an empty name can't be what stops the second StartChat; the
    // refusal has to come from the lost membership.
    EXPECT_EQ(w.mine->p()._clanName, "Oak");  // kept after leaving
    enginetest::LogCapture log;
    w.Run(w.mine->p().StartChat());
    EXPECT_TRUE(log.Contains("Couldn't start chat with clan"));
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

// Seven clans exist but a page holds five, so the opening search lists 5 of 7.
TEST(ClanPanelLoopback, SearchesListUpToAPageAndSayWhenNothingMatches) {
    Clans w;
    for (const char* name : {"Ash", "Birch", "Cedar", "Elm", "Fir", "Oak", "Pine"})
        w.server.CreateGroup(w.b->userId, name);
    w.OpenBoth();
    EXPECT_EQ(w.mine->Results().size(), 5u);  // the first, empty search
    enginetest::LogCapture log;
    w.mine->p()._clanSearchInput->SetTextWithoutNotify("Zz");
    w.Run(w.mine->p().SearchClan());
    EXPECT_TRUE(w.mine->Results().empty());
    EXPECT_TRUE(log.Contains("No clans found"));
}

// At most one row is open. Selecting rows[0] and then rows[1] closes the first and opens the
// second; selecting rows[1] again closes it and leaves no selected member.
TEST(ClanPanelLoopback, SelectingARowTwiceOpensThenClosesIt) {
    Clans w;
    const auto oak = w.server.CreateGroup(w.b->userId, "Oak");
    w.Await(w.session->Client().JoinGroupAsync(*w.session->Session, oak));
    w.OpenBoth();
    auto rows = w.mine->Members();
    ASSERT_EQ(rows.size(), 2u);
    w.mine->p().OnUserSelected(rows[0]);
    EXPECT_TRUE(rows[0]->_isShown);
    w.mine->p().OnUserSelected(rows[1]);
    EXPECT_FALSE(rows[0]->_isShown);
    EXPECT_TRUE(rows[1]->_isShown);
    w.mine->p().OnUserSelected(rows[1]);
    EXPECT_FALSE(rows[1]->_isShown);
    EXPECT_FALSE(w.mine->p()._selectedMember);
}

// Showing the form twice must replace the callback instead of adding a second one, so a successful
// creation leaves first at 0 and second at 1.
TEST(ClanCreationLoopback, OnlyTheLatestBindingRunsAndAnEmptyNameGoesOut) {
    Clans w;
    w.OpenBoth();
    auto* form = w.mine->s.creation;
    int first = 0, second = 0;
    form->ShowCreationPanel([&](backend::Group) { ++first; });
    form->ShowCreationPanel([&](backend::Group) { ++second; });
    // No frame has run since the form was requested, so page 4 may still be on its way in; either
    // state is accepted.
    EXPECT_EQ(w.mine->s.pages->enteringPage() == 4 || w.mine->s.pages->currentPageIndex == 4, true);
    {
        enginetest::LogCapture log;
        form->_clanName->SetTextWithoutNotify("");
        form->_doneButton->onClick.Invoke();
        w.Settle();
        // The form does not stop an empty name itself. It sends the request, the server answers
        // 400, and neither callback runs.
        EXPECT_TRUE(log.Contains("when creating clan with code 400: Group name must be set."));
        EXPECT_EQ(first + second, 0);
    }
    // The failed attempt keeps the form usable: the same binding is still in force, so a valid
    // name now runs second once.
    form->_clanName->SetTextWithoutNotify("Elm");
    form->_doneButton->onClick.Invoke();
    w.Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(w.mine->s.pages->currentPageIndex, 1);
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

// Checks the seed file through the same calls the game uses: the count of clans, then one member's
// own clan, rank and fellow members.
TEST(ClanSeedLoopback, SixOpenClansWithTheirMembersForPlay) {
    Clans w;
    EXPECT_EQ(
        testkit::SeedClans(w.server, std::string(FOREST_ASSETS_DIR) + "/devserver/clans.json"), 6u);
    w.OpenBoth();
    EXPECT_EQ(w.mine->Results().size(), 5u);  // the empty first search fills one page
    const auto member = w.server.UserIdByUsername("baran_sabz");
    ASSERT_FALSE(member.empty());
    // The session is made from a token issued by the server, so this member needs no login. The
    // calls below go through A's client, but the session passed in decides whose clan is found.
    const auto session = backend::Session::Restore(w.server.IssueToken(member));
    const auto clan = w.Await(ClanManager::OwnClanAsync(w.session->Client(), session));
    ASSERT_TRUE(clan);
    EXPECT_EQ(clan->group.name, "Oak Guard");
    EXPECT_EQ(clan->state, int(S::Member));
    const auto members =
        w.Await(ClanManager::MembersAsync(w.session->Client(), session, clan->group));
    ASSERT_TRUE(members);
    EXPECT_EQ(members->size(), 4u);
    // A file that can't be opened yields 0 clans instead of an exception.
    EXPECT_EQ(testkit::SeedClans(w.server, "/no/such/file.json"), 0u);
}

}  // namespace
}  // namespace forest
