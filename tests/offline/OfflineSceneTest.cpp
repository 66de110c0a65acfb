// The offline screens as the boot scene builds them, in both languages: the seat step with six
// rows, the board with the turn label in the seat's colour, the privacy page and the banner;
// reached from the menu's button with the fee going to the local ledger (no server answers).
#include "app/scenes/OfflineScene.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "core/CheckPing.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "testkit/Harness.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using testkit::ScopedSettings;

void Shot(const std::string& screen, const char* language) {
    testkit::ExpectFrameMatchesReference("offline", "offline_" + screen + "_" + language,
                                         kLoginScreenWidth, kLoginScreenHeight);
}

TEST(OfflineScreens, SeatsBoardPrivacyPageAndBannerInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        testkit::Harness h(0.02);
        engine::Settings s = engine::Settings::Current();
        s.Set(backend::ClientOptions::kPortSetting, 1);  // nothing answers
        s.Set(backend::ClientOptions::kRequestTimeoutSetting, 1);
        ScopedSettings scoped(s);
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Random::Seed(3);
        BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
        h.RunFor(0.1);
        auto* page = OfflineMode::Instance();
        auto* loop = GameManagerOffline::Instance();
        ASSERT_TRUE(page && loop);
        page->menu->SetActive(true);
        page->ShowOffline();
        for (int i = 0; i < 4; ++i) page->ChangeSumPlus();
        page->GotoPlayer();
        page->player[1]->ChangeName("<i>Sara</i>");
        page->player[2]->ChangeAvatarGirl();
        page->player[3]->bot->SetIsOn(true);
        h.RunFor(0.1);
        Shot("seats", language);

        page->StartGame();
        ASSERT_TRUE(h.RunUntil([&] { return loop->turnsStarted > 0; }, 15));
        EXPECT_EQ(engine::Prefs::GetInt("OfflineM", 0), 1);  // the ledger counted it
        h.RunFor(0.1);
        EXPECT_EQ(loop->turnColor, SeatLookOf(loop->turn)->color);
        Shot("board", language);

        loop->ShowBlackPage();
        h.RunFor(0.1);
        Shot("privacy", language);

        SavedGame g = ReadSavedGame();
        g.cards[1] = 3;
        g.turn = 1;
        page->ExitGame();
        WriteNewGame(g);
        page->ShowOffline();
        page->ResumeGame();
        ASSERT_TRUE(h.RunUntil([&] { return loop->winner; }, 5));
        h.RunFor(0.1);
        Shot("banner", language);
        engine::Prefs::DeleteAll();
    }
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
