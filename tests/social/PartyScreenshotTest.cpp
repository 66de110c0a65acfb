// The party lobby of the table picker with a party of three, one member speaking, in Persian and
// in English, against its reference pictures. The lobby's player hosts; the two members are
// clients the test drives, one of them in the voice channel.
#include "app/scenes/PartyScreen.h"

#include <gtest/gtest.h>

#include "app/scenes/SceneKit.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "platform/VoiceService.h"
#include "social/PartyManager.h"
#include "social/PartyWorld.h"
#include "social/RosterItem.h"
#include "social/VivoxManager.h"
#include "testkit/Screenshot.h"

namespace forest::social {
namespace {

class PartyScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(PartyScreenshot, LobbyWithAPartyOfThreeOneSpeaking) {
    const std::string language = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage(GetParam());
    platform::VoiceRegistry::Shared().Reset();
    {
        PartyWorld w;
        engine::Application::SetScreenSize(800, 600);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Reset();  // the game's art, not the party tests' shapes
        engine::AssetCatalogue::Initialize();
        engine::GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
        const PartyScreenObjects screen =
            BuildPartyScreen(canvas->transform(), canvas->transform());
        w.h.RunFrames(2);

        // The lobby's player, signed in on the scene's session manager.
        const std::string me = w.server.CreateDeviceAccount("shot-party-me", "arash");
        w.server.SetDisplayName(me, "آرش");
        w.session->Session = backend::Session::Restore(w.server.IssueToken(me));
        ASSERT_TRUE(w.Await(w.session->ConnectSocketAsync()));
        Player b = w.MakePlayer("bahar", "بهار", "Girl-Red");
        Player c = w.MakePlayer("cyrus", "Cyrus", "BoyKing");
        for (const Player* p : {&b, &c}) {
            w.Await(w.session->Client().AddFriendsAsync(*w.session->Session, {p->id}));
            w.Await(w.session->Client().AddFriendsAsync(p->link->session, {me}));
        }
        w.Await(screen.party->StartParty(b.id));
        w.Accept(b);
        w.Await(screen.party->StartParty(c.id));
        w.Accept(c);
        ASSERT_TRUE(w.Until([&] { return screen.party->partyMember.size() == 3; }));

        // B talks in the party's channel.
        platform::VoiceClient voice;
        auto login = voice.GetLoginSession({"bahar", "bahar"});
        login->BeginLogin("unsigned:login:bahar", nullptr);
        auto channel = login->GetChannelSession({screen.party->lastParty});
        channel->BeginConnect(true, false, true, "unsigned:connect:bahar", nullptr);
        AvatarParty* bSlot = nullptr;
        ASSERT_TRUE(w.Until([&] {
            for (auto& ref : screen.party->avatarParty)
                if (ref->userId == b.id) bSlot = ref.TryGet();
            return bSlot && bSlot->rosterItem->activeVoiceChat;
        }));
        platform::VoiceRegistry::Shared().SetSpeaking("bahar", true);
        w.Settle();
        w.h.RunFor(0.3);
        EXPECT_TRUE(bSlot->rosterItem->animSpeaking->activeSelf());
        testkit::ExpectFrameMatchesReference(
            "social", std::string("party_lobby_") + GetParam() + "_800x600", 800, 600);
        login->Logout();
        auto close = w.session->SocketNakama()->CloseAsync();
        w.h.RunUntil([&] { return close.IsCompleted(); }, 5);
    }
    platform::VoiceRegistry::Shared().Reset();
    engine::Localization::SetLanguage(language);
}

INSTANTIATE_TEST_SUITE_P(Languages, PartyScreenshot, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace forest::social
