// The lobby bar in Persian after a load: balances, room counters and badges, against its
// reference picture.
#include "app/scenes/LobbyObjects.h"

#include <gtest/gtest.h>

#include "Loopback.h"
#include "app/scenes/SceneKit.h"
#include "core/CurancyManager.h"
#include "core/NotificationManager.h"
#include "core/StreamNakama.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/RtlText.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

// Feeds the lobby bar from a wallet, a room counter answered by the loopback server and a
// notification router, then checks it in two ways. The labels and badges are read first, so a
// wrong number is reported as text as well as by the picture comparison that follows.
TEST(LobbyScreenshot, PersianBalancesCountersAndBadges) {
    // The language is set through static calls and outlives the test. It is kept here and set back
    // on the last line, which a failed EXPECT still reaches.
    const std::string language = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage("Persian");
    loopback::Loopback w;
    w.server.RegisterRpc("CountStream", [](const std::string&, const std::string&) {
        // room2 arrives as a string and the others as numbers; both forms must reach the labels,
        // as 24 and 13.
        return testkit::RpcReply::Ok(R"({"room1":24,"room2":"13","room3":12,"event":30})");
    });
    engine::Application::SetScreenSize(800, 600);
    engine::FontLibrary::SetDefault(nullptr);
    engine::Presentation::EnsureInstalled();
    engine::AssetCatalogue::Initialize();
    auto* wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
    auto* stream = engine::GameObject::Create("stream")->AddComponent<StreamNakama>();
    auto* router = engine::GameObject::Create("router")->AddComponent<NotificationManager>();
    engine::GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
    const LobbyBar bar = BuildLobbyBar(canvas->transform());
    w.h.RunFrames(1);
    w.Connect();

    wallet->SetCurancy(1202, 3);
    w.Await(stream->Count());
    router->FriendsRequest();
    w.menu->HideLoading();
    w.h.RunFor(0.5);

    EXPECT_EQ(bar.gold->text(), "1202");
    EXPECT_EQ(bar.ticket->text(), "3");
    // Expected through RoomText, so the check follows whatever wording that function gives the
    // number.
    EXPECT_EQ(bar.rooms[0]->text(), StreamNakama::RoomText(24));
    EXPECT_EQ(bar.rooms[1]->text(), StreamNakama::RoomText(13));
    EXPECT_TRUE(bar.friends->activeSelf());
    EXPECT_FALSE(bar.inbox->activeSelf());
    testkit::ExpectFrameMatchesReference("core", "lobby_Persian_800x600", 800, 600);
    engine::Localization::SetLanguage(language);
}

}  // namespace
}  // namespace forest
