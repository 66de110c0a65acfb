// The profile views against the stand-in server: the edit button on the own profile only, the
// popup by id, the first connected frame's fill, the editor of a new account, the opponent lookup.
#include "social/ProfilePanel.h"

#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/Prefs.h"
#include "social/ProfileUpdatePanel.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

// Runs the profile views, the popup and the account editor against a loopback server and checks
// what a player would see in them. The fixture builds a bare view and logs an account in by
// writing the session fields directly. The tests then either await a view's own call or run frames
// until the view reacts to the session. Label text and the active state of buttons are what most
// checks read. A fill that was started but not awaited has to be settled before its text is read.
struct ProfileWorld : loopback::Loopback {
    ProfilePanel* view = nullptr;

    ProfileWorld() { view = MakeView(engine::GameObject::Create("profile")); }

    // Static, so the popup test can build a second view on the popup's own object. The label and
    // the edit button become children of whatever object is passed in.
    static ProfilePanel* MakeView(engine::GameObject* go) {
        auto* v = go->AddComponent<ProfilePanel>();
        v->_usernameText = engine::GameObject::Create("Username", go->transform())
                               ->AddComponent<engine::RtlText>();
        v->_profileUpdateButton = engine::GameObject::Create("Edit", go->transform());
        return v;
    }
    // Logs in as a new device account with that username, the account read as at login.
    void LogIn(const std::string& device, const std::string& username) {
        // The id comes first: both the token and the account record below are made from it, so the
        // session and the account name the same user.
        userId = server.CreateDeviceAccount(device, username);
        session->Session = backend::Session::Restore(server.IssueToken(userId));
        backend::Account account;
        account.user.id = userId;
        account.user.username = username;
        account.user.avatarUrl = "Girl2";
        session->Account = account;
    }
    std::string Shown() const { return view->_usernameText->text(); }
    // Runs until no engine task is pending, with 10 as the limit. The result is dropped, so
    // running into the limit shows up only through the checks that follow.
    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
    }
};

// Expected label text. The views show usernames escaped, so a raw name would not match wherever
// escaping changes it.
std::string Label(const std::string& username) {
    return engine::RtlText::EscapeTags(username);
}

TEST(ProfilePanel, EditButtonOnlyOnTheOwnProfile) {
    ProfileWorld w;
    w.LogIn("device-own-0001", "me_myself");
    const std::string other = w.server.CreateDeviceAccount("device-other-01", "someone_else");
    EXPECT_TRUE(w.Await(w.view->ShowAsync(w.session->Account->user)));
    EXPECT_EQ(w.Shown(), Label("me_myself"));
    EXPECT_TRUE(w.view->_profileUpdateButton->activeSelf());
    // The same view is reused for another player, fetched by id this time, so the edit button has
    // to be switched off again and not merely left off.
    EXPECT_TRUE(w.Await(w.view->ShowAsync(w.session->Client(), *w.session->Session, other)));
    EXPECT_EQ(w.Shown(), Label("someone_else"));
    EXPECT_FALSE(w.view->_profileUpdateButton->activeSelf());
}

TEST(ProfilePopup, ByIdOpensForAPlayerAndStaysClosedForNobody) {
    ProfileWorld w;
    w.LogIn("device-own-0002", "me_myself");
    const std::string other = w.server.CreateDeviceAccount("device-other-02", "someone_else");
    auto* go = engine::GameObject::Create("popup");
    auto* popup = go->AddComponent<ProfilePopup>();
    popup->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    popup->_profilePanel = ProfileWorld::MakeView(go);
    w.h.RunFrames(1);
    w.Settle();  // the view's own first fill, before the popup is asked for others

    // Created after the view's own fill has settled, so the log holds what the lookups below
    // write.
    LogLines log;
    const std::string nobody = "00000000-0000-4000-8000-000000000042";
    w.Await(popup->Show(nobody));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(log.Has("Couldn't find user with id: " + nobody));

    // The failed lookup must not leave the popup unusable: the next id opens it.
    w.Await(popup->Show(other));
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->_profilePanel->_usernameText->text(), Label("someone_else"));
    popup->Hide();
    // Without an id the popup goes back to the logged-in player. It counts as shown at once, but
    // the label still has to be refilled, hence the settling before the text is read.
    popup->Show();
    EXPECT_TRUE(popup->IsShown());
    w.Settle();
    EXPECT_EQ(popup->_profilePanel->_usernameText->text(), Label("me_myself"));
}

TEST(ProfilePanel, AViewMadeBeforeLoginFillsOnceInTheFirstConnectedFrame) {
    ProfileWorld w;
    // Frames without a login must not use up the one fill: onePlay stays false, so the view can
    // still fill once a session appears.
    w.h.RunFrames(5);
    EXPECT_FALSE(w.view->onePlay);
    EXPECT_EQ(w.Shown(), "");

    w.LogIn("device-own-0003", "late_login");
    w.server.ResetCounters();
    EXPECT_TRUE(w.h.RunUntil([&] { return w.Shown() == Label("late_login"); }, 10));
    EXPECT_TRUE(w.view->onePlay);
    EXPECT_TRUE(w.view->_profileUpdateButton->activeSelf());
    w.Settle();
    // The count is taken after the fill has settled and compared 30 frames later. A view that
    // filled again in each frame would raise it.
    const auto lookups = w.server.RequestCount("/v2/user");
    w.h.RunFrames(30);
    EXPECT_EQ(w.server.RequestCount("/v2/user"), lookups);
}

TEST(ProfileUpdatePanel, NewAccountGetsItsUsernameAndNoBackButton) {
    ProfileWorld w;
    w.LogIn("device-own-0004", "fresh_player");
    auto* go = engine::GameObject::Create("editor");
    auto* editor = go->AddComponent<ProfileUpdatePanel>();
    editor->_usernameText =
        engine::GameObject::Create("Field", go->transform())->AddComponent<engine::InputField>();
    editor->backButton =
        engine::GameObject::Create("Back", go->transform())->AddComponent<engine::Button>();
    w.h.RunFrames(1);
    EXPECT_EQ(ProfileUpdatePanel::inst, editor);

    // The argument decides whether the back button is shown. The name and avatar come from the
    // account that LogIn stored.
    editor->ShowUpdatePanel(false);
    EXPECT_EQ(editor->_usernameText->text(), "fresh_player");
    EXPECT_EQ(editor->_avatarPath, "Girl2");
    EXPECT_FALSE(editor->backButton->gameObject()->activeSelf());
    editor->ShowUpdatePanel(true);
    EXPECT_TRUE(editor->backButton->gameObject()->activeSelf());
}

// Counts the calls in place of a real matchmaking screen.
class OpponentRecord final : public OpponentScreen {
  public:
    int set = 0;
    void SetOpponent() override { ++set; }
};

TEST(ProfilePanel, OpponentLookupStoresNameAndAvatarForTheMatchmakingScreen) {
    ProfileWorld w;
    w.LogIn("device-own-0005", "me_myself");
    OpponentRecord screen;
    w.view->matchMenu = &screen;
    const std::string other = w.server.CreateDeviceAccount("device-other-05", "rival");
    // A name left under this key would make the HasKey check after the failed lookup fail.
    engine::Prefs::DeleteKey(ProfilePanel::kOpponentName);

    w.Await(w.view->GetOpponentProfile("00000000-0000-4000-8000-000000000043", "nobody_here"));
    EXPECT_EQ(screen.set, 0);
    EXPECT_FALSE(engine::Prefs::HasKey(ProfilePanel::kOpponentName));

    w.Await(w.view->GetOpponentProfile(other, "rival"));
    // Still 1 after two lookups: the unknown id added no call.
    EXPECT_EQ(screen.set, 1);
    EXPECT_EQ(engine::Prefs::GetString(ProfilePanel::kOpponentName), "rival");
}

}  // namespace
}  // namespace forest::social
