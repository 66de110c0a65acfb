// The global board panel against the stand-in server: the three views, the page buttons, the own
// row, the clan tab on show, and the profile button; friends, clans and the profile popup are
// recording stand-ins.
#include "app/scenes/LeaderboardPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Loopback.h"
#include "engine/CanvasGroup.h"
#include "engine/Transform.h"
#include "liveops/LeaderboardManager.h"

namespace forest {
namespace {

// PanelWorld registers the row builder under this name and gives the same name to the panel's
// rowTemplate; the two must match, or the rows lack the labels that Rows reads.
constexpr const char* kEntryTemplate = "global board test row";

// Answers at once from the two optionals, so a test sets them before the click that asks; an empty
// one plays a player without a friend list or a clan. The two vectors grow in call order, which
// lets a test check the count or the latest call.
struct SocialStandIn : LeaderboardSocial {
    std::optional<backend::FriendList> friends;
    std::optional<backend::UserGroup> clan;
    std::vector<std::string> profiles;
    std::vector<int> clanStates;

    engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(int state) override {
        // Checked on every friends load, whichever test caused it: the panel has to ask with state
        // 0.
        EXPECT_EQ(state, 0);
        return engine::FromResult(friends);
    }
    engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(int state, int,
                                                                     std::string) override {
        clanStates.push_back(state);
        return engine::FromResult(clan);
    }
    void ShowProfile(const std::string& userId) override { profiles.push_back(userId); }
};

engine::RtlText* Label(engine::GameObject& parent) {
    auto* go = engine::GameObject::Create("label");
    go->transform()->SetParent(parent.transform());
    return go->AddComponent<engine::RtlText>();
}

engine::Button* NewButton(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Button>();
}

// Builds the server data in the constructor and the panel only in Open, so a test can choose the
// page size and still change the social answers before it clicks.
struct PanelWorld : loopback::Loopback {
    SocialStandIn social;
    LeaderboardPanel* panel = nullptr;
    std::vector<std::string> players;  // by descending score

    PanelWorld() {
        // The slot keeps a function that captures this world, so the world must outlive every
        // lookup through it.
        LeaderboardSocial::Slot() = [this] { return &social; };
        engine::Object::RegisterTemplate(kEntryTemplate, [](engine::GameObject& root) {
            auto* e = root.AddComponent<LeaderboardEntry>();
            e->_rank = Label(root);
            e->_username = Label(root);
            e->_score = Label(root);
            e->_profile = NewButton("profile");
            e->_profile->transform()->SetParent(root.transform());
        });
        Connect();
        session->Account = backend::Account{};
        session->Account->user.id = userId;
        server.CreateLeaderboard("global");
        // Scores run 100, 99, 98, 97 and the own one is 1, so the order is fixed and the player
        // comes last. Five records at two a page make pages of 2, 2 and 1.
        for (int i = 0; i < 4; ++i) {
            players.push_back(server.CreateDeviceAccount("global-device-" + std::to_string(i),
                                                         "player" + std::to_string(i)));
            server.WriteLeaderboardRecord("global", players.back(), 100 - i);
        }
        server.WriteLeaderboardRecord("global", userId, 1);
    }
    ~PanelWorld() {
        LeaderboardSocial::Slot() = nullptr;
        engine::Object::ClearTemplates();
    }

    // The panel starts on a connected session: its first fill runs at once.
    void Open(int perPage) {
        auto* go = engine::GameObject::Create("global panel");
        go->AddComponent<engine::CanvasGroup>();
        panel = go->AddComponent<LeaderboardPanel>();
        // All fields are wired before Settle, because its first frame starts the panel and the
        // first fill already needs them.
        panel->canvasGroup = go->GetComponent<engine::CanvasGroup>();
        panel->rowTemplate = kEntryTemplate;
        panel->_recordsPerPage = perPage;
        panel->_userList = engine::GameObject::Create("rows")->transform();
        panel->_showGlobal = NewButton("global tab");
        panel->_showClan = NewButton("clan tab");
        panel->_showFriends = NewButton("friends tab");
        panel->_nextPageButton = NewButton("next");
        panel->_prevPageButton = NewButton("prev");
        Settle();
    }
    // Order matters: a frame to start what is new, then a wait until no task is pending, then two
    // frames for whatever the finished tasks left to a later frame. Reading the rows sooner could
    // catch a half-done fill.
    void Settle() {
        h.RunFrames(1);  // a new panel starts here
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        h.RunFrames(2);
    }
    // Joins the three labels of a row with blanks, so the dot in "1. " comes from the panel's own
    // rank text. Expects a LeaderboardEntry on every child of the list.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        auto* list = panel->_userList.Get();
        for (int i = 0; i < list->childCount(); ++i) {
            auto* e = list->GetChild(i)->gameObject()->GetComponent<LeaderboardEntry>();
            rows.push_back(e->_rank->text() + " " + e->_username->text() + " " + e->_score->text());
        }
        return rows;
    }
    // The index must be below the row count. Look the row up again after a Click, since that may
    // refill the list.
    LeaderboardEntry* Entry(int i) const {
        return panel->_userList->GetChild(i)->gameObject()->GetComponent<LeaderboardEntry>();
    }
    // Calls the listeners directly without looking at interactable, so the tests check that flag
    // separately.
    void Click(const engine::Ref<engine::Button>& b) {
        b->onClick.Invoke();
        Settle();
    }
    // Goes through the same escaping as the names on the panel, so the expected text holds
    // whatever form the escaping takes.
    std::string Name(int i) const {
        return engine::RtlText::EscapeTags("player" + std::to_string(i));
    }
};

TEST(GlobalBoardPanel, PagesNumberFromOneAndMarkTheOwnRow) {
    PanelWorld w;
    w.Open(2);
    EXPECT_EQ(w.Rows(),
              (std::vector<std::string>{"1. " + w.Name(0) + " 100", "2. " + w.Name(1) + " 99"}));
    EXPECT_FALSE(w.panel->_prevPageButton->interactable());
    EXPECT_TRUE(w.panel->_nextPageButton->interactable());
    // The tab of the current view is the disabled one; the other two stay open to a click.
    EXPECT_FALSE(w.panel->_showGlobal->interactable());
    EXPECT_TRUE(w.panel->_showClan->interactable());
    EXPECT_TRUE(w.panel->_showFriends->interactable());
    w.Click(w.panel->_nextPageButton);
    // Numbering starts again on each page: the third best player reads "1." here, not "3.".
    EXPECT_EQ(w.Rows(),
              (std::vector<std::string>{"1. " + w.Name(2) + " 98", "2. " + w.Name(3) + " 97"}));
    EXPECT_TRUE(w.panel->_prevPageButton->interactable());
    w.Click(w.panel->_nextPageButton);
    // Asserted, not just expected, because Entry(0) below needs the row to exist.
    ASSERT_EQ(w.Rows().size(), 1u);
    // Only the own row says so.
    EXPECT_NE(w.Entry(0)->_username->text().find(" (You)"), std::string::npos);
    w.Click(w.panel->_prevPageButton);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(w.Entry(i)->_username->text().find("(You)"), std::string::npos);
}

TEST(GlobalBoardPanel, FriendsViewListsTheFriendsAndThePlayer) {
    PanelWorld w;
    w.Open(100);
    backend::FriendList friends;
    friends.friends.emplace_back().user.id = w.players[2];
    w.social.friends = friends;
    w.Click(w.panel->_showFriends);
    const auto rows = w.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(w.panel->_showFriends->interactable());
    EXPECT_TRUE(w.panel->_showGlobal->interactable());
    // No friend list: nothing changes.
    w.social.friends.reset();
    // Going back to the global view first makes the refusal visible: the five global rows stay and
    // the global tab remains the disabled one, so the view has not switched.
    w.Click(w.panel->_showGlobal);
    w.Click(w.panel->_showFriends);
    EXPECT_EQ(w.Rows().size(), 5u);
    EXPECT_FALSE(w.panel->_showGlobal->interactable());
}

TEST(GlobalBoardPanel, ShowWithoutAClanHidesTheTab) {
    struct Case {
        const char* name;
        bool clanViewCurrent;
        std::size_t rowsAfter;
    };
    const Case cases[] = {{"friends view current: everybody loaded", false, 5},
                          {"clan view current: its rows kept", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld w;
        w.Open(100);
        // The creator is the group's only member here, which is why the clan view lists a single
        // record.
        const auto groupId = w.server.CreateGroup(w.players[0], "Clan One");
        backend::UserGroup clan;
        clan.group.id = groupId;
        clan.state = 0;
        if (c.clanViewCurrent) {
            w.social.clan = clan;
            w.Click(w.panel->_showClan);
            ASSERT_EQ(w.Rows().size(), 1u);  // the creator's record only
            w.server.WriteLeaderboardRecord("global", w.players[0], 100);
        } else {
            backend::FriendList friends;
            friends.friends.emplace_back().user.id = w.players[1];
            w.social.friends = friends;
            w.Click(w.panel->_showFriends);
            ASSERT_EQ(w.Rows().size(), 2u);
        }
        // The clan is gone before Show runs, so the lookup made by Show comes back empty and the
        // tab object is switched off.
        w.social.clan.reset();
        w.panel->Show();
        w.Settle();
        EXPECT_FALSE(w.panel->_showClan->gameObject()->activeSelf());
        EXPECT_EQ(w.Rows().size(), c.clanViewCurrent ? 1u : c.rowsAfter);
        EXPECT_TRUE(w.panel->IsShown());
        // The clan is asked for with state 1, unlike the friends list with its 0.
        EXPECT_EQ(w.social.clanStates.back(), 1);
    }
}

TEST(GlobalBoardPanel, AFailedListingChangesNothing) {
    PanelWorld w;
    w.Open(2);
    // Holds copies of the texts, so the comparison still works if the rows themselves were
    // rebuilt.
    const auto before = w.Rows();
    w.Await(w.panel->ShowGlobalLeaderboards("no such cursor"));  // refused by the server
    w.Settle();
    EXPECT_EQ(w.Rows(), before);
    EXPECT_TRUE(w.panel->_nextPageButton->interactable());
}

TEST(GlobalBoardPanel, AProfileOpensOnlyForAnExistingUser) {
    PanelWorld w;
    w.Open(100);
    // Rows follow the score, so index 1 belongs to players[1], and that id must reach the popup.
    w.Click(w.Entry(1)->_profile);
    EXPECT_EQ(w.social.profiles, std::vector<std::string>{w.players[1]});
    // Called directly, since no row carries this id. It is well formed but has no account, so the
    // count of opened profiles stays at 1.
    w.Await(w.panel->OnProfileClicked("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(w.social.profiles.size(), 1u);
}

}  // namespace
}  // namespace forest
