// The friends page and the tabbed friends screen with a row open, in Persian and in English,
// filled from the stand-in server, against their reference pictures.
#include "app/scenes/FriendsScreens.h"

#include <gtest/gtest.h>

#include "app/scenes/SceneKit.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "social/FriendsListUI.h"
#include "social/FriendsManager.h"
#include "social/SocialWorld.h"
#include "testkit/Screenshot.h"

namespace forest::social {
namespace {

// Draws both friends screens once per language and compares each with a stored picture. Accounts,
// friendships, a request and a block are first created on the loopback server through client
// calls, then the screens load them as they would in play. Each picture is taken only after the
// pending tasks have drained, and both come from the same world, so the tabbed screen shows the
// same people as the page.
class FriendsScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(FriendsScreenshot, FriendsPageAndTabbedScreenWithARowOpen) {
    const std::string language = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage(GetParam());
    {
        // The inner block destroys the world before the earlier language is put back.
        loopback::Loopback w;
        testkit::SocialHandlers handlers(w.server);
        // The same 800 by 600 is used for the canvas, the compared frames and the reference names;
        // change them together.
        engine::Application::SetScreenSize(800, 600);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        engine::GameObject::Create("router")->AddComponent<NotificationManager>();
        engine::GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
        const FriendsScreenObjects screens = BuildFriendsScreens(canvas->transform());
        w.h.RunFrames(1);
        w.Connect();
        auto& client = w.session->Client();
        const auto me = *w.session->Session;
        // Creates an account and restores a session from a token the server issues, so the test
        // can act as that player without a second login.
        auto peer = [&](const char* device, const char* username, const char* display) {
            const auto id = w.server.CreateDeviceAccount(device, username);
            w.server.SetDisplayName(id, display);
            return std::pair{id, backend::Session::Restore(w.server.IssueToken(id))};
        };
        // Each side adds the other, which makes a mutual friendship; one call alone would leave
        // only a request.
        for (auto [device, username, display] :
             {std::tuple{"shot-device-01", "sara_k", "سارا"}, {"shot-device-02", "omid", "Omid"}}) {
            const auto [id, session] = peer(device, username, display);
            w.Await(client.AddFriendsAsync(me, {id}));
            w.Await(client.AddFriendsAsync(session, {w.userId}));
        }
        // Only the asker adds, so this stays an incoming request: it is the "1" on the alarm label
        // and no row in the friend list.
        const auto [asker, askerSession] = peer("shot-device-03", "nima", "نیما");
        w.Await(client.AddFriendsAsync(askerSession, {w.userId}));
        const auto [blocked, blockedSession] = peer("shot-device-04", "spam_bot", "<b>spam</b>");
        w.Await(client.BlockFriendsAsync(me, {blocked}));

        screens.friendsPage->SetActive(true);
        screens.friends->FriendsGet();
        // The wait's result is not checked; if the limit of 10 runs out, the count and picture
        // checks below report it.
        w.h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        w.h.RunFor(0.3);
        // Sara and Omid only; the asker and the blocked player are not counted.
        EXPECT_EQ(screens.friends->objectFriendList.size(), 2u);
        EXPECT_EQ(screens.friends->alarmRequestText->text(), "1");
        testkit::ExpectFrameMatchesReference(
            "social", std::string("friends_list_") + GetParam() + "_800x600", 800, 600);

        // Both pages sit on one canvas, so the first is hidden to keep it out of the second
        // picture.
        screens.friendsPage->SetActive(false);
        screens.tabsPage->SetActive(true);
        // Waits for the flag before the task count, which could still read zero if the tabs had
        // not begun loading.
        w.h.RunUntil([&] { return screens.tabs->initialised(); }, 10);
        w.h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
        w.h.RunFrames(1);
        // The first child exists only once the list has been filled, hence the waits above.
        auto* first = screens.tabs->_friendsContent->GetChild(0)->gameObject();
        first->GetComponent<FriendPanel>()->_friendButton->Press();
        w.h.RunFor(0.3);
        EXPECT_TRUE(first->GetComponent<FriendPanel>()->_panelOpened);
        testkit::ExpectFrameMatchesReference(
            "social", std::string("friends_tabs_") + GetParam() + "_800x600", 800, 600);
    }
    engine::Localization::SetLanguage(language);
}

// The parameter becomes the test's name suffix, where GoogleTest takes only letters, digits and
// underscores, and also part of the reference picture's name. A value such as "pt-BR" would need
// converting first.
INSTANTIATE_TEST_SUITE_P(Languages, FriendsScreenshot, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace forest::social
