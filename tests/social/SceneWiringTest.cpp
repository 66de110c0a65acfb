// The scene's wiring of the friends code: the login's friends calls reach the friends manager,
// and the leaderboard's friend list and profile requests reach the friends code and the popup.
#include "app/scenes/GamePorts.h"

#include <gtest/gtest.h>

#include "core/LoadServices.h"
#include "engine/CanvasGroup.h"
#include "liveops/LeaderboardManager.h"
#include "social/ProfilePanel.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

TEST(FriendsWiring, LoginCallsAndLeaderboardReachTheFriendsCode) {
    WireGamePorts();
    FriendsWorld w;
    auto* standIns = engine::GameObject::Create("standIns")->AddComponent<LoadStandIns>();
    const Peer me = w.MakePeer("wire-device-0001", "Me");
    const Peer asker = w.MakePeer("wire-device-0002", "Asker");
    w.Become(me);
    w.Await(w.session->Client().AddFriendsAsync(asker.session, {me.id}));

    LoadServices::Current()->FriendsGet();
    w.Settle();
    EXPECT_EQ(standIns->Count("FriendsGet"), 1);
    EXPECT_EQ(w.friends->objectRequestList.size(), 1u);
    w.Await(LoadServices::Current()->GetUserRequest());
    EXPECT_EQ(w.friends->alarmRequestSum, 1);

    auto* go = engine::GameObject::Create("popup");
    auto* popup = go->AddComponent<ProfilePopup>();
    popup->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    auto* view = engine::GameObject::Create("view", go->transform())->AddComponent<ProfilePanel>();
    view->_usernameText =
        engine::GameObject::Create("name", go->transform())->AddComponent<engine::RtlText>();
    popup->_profilePanel = view;
    // Its first connected frame fills the view with the own profile; the request comes after.
    w.h.RunFrames(1);
    w.Settle();
    auto* board = LeaderboardSocial::Current();
    ASSERT_NE(board, nullptr);
    board->ShowProfile(asker.id);
    w.Settle();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(view->_usernameText->text(),
              engine::RtlText::EscapeTags(w.server.UsernameOf(asker.id)));
    const auto invites = w.Await(board->LoadFriendsAsync(2));
    ASSERT_TRUE(invites);
    EXPECT_EQ(invites->friends.size(), 1u);
}

}  // namespace
}  // namespace forest::social
