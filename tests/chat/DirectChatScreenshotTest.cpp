// The direct-message window with both sides' bubbles and the in-match chat panel on its first
// quick-text page, drawn in Persian and in English and compared with the committed frames.
#include "app/scenes/GlobalChatScreen.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/InMatchChat.h"
#include "app/scenes/SceneKit.h"
#include "chat/EmojiManager.h"
#include "chat/TextChatStringe.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Transform.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

// The screen, the canvas and the comparison with the reference frame all use this size, so a
// change here also calls for new reference frames.
constexpr int kWidth = 1024, kHeight = 768;

// Everything a frame depends on, set up afresh for each language. The language is chosen before
// the canvas and the screens on it are built, so their texts are created in that language.
struct Stage {
    testkit::Harness h;
    engine::GameObject* canvas = nullptr;
    explicit Stage(const char* language) {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
    }
    // Language, templates and the catalogue's run state are global and outlive the Stage. They are
    // put back here so that the next test doesn't inherit English or a filled catalogue.
    ~Stage() {
        engine::Localization::SetLanguage("Persian");
        engine::Object::ClearTemplates();
        TextChatStringe::ResetRun();
    }
};

TEST(DirectChatScreenshot, WindowWithBothSides) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Stage s(language);
        auto* window = scenes::BuildGlobalChatScreen(s.canvas->transform());
        window->chatPanel->SetActive(true);
        // Asks the engine which language is active instead of comparing the loop variable, so the
        // sample lines follow the same setting as the screen.
        const bool fa = engine::Localization::IsPersian();
        // The third line is the same in both languages and carries a colour tag, so the frame also
        // records how a bubble draws markup typed by a player.
        const struct {
            const char* id;
            bool own;
            const char* avatar;
            const char* name;
            const char* text;
        } lines[] = {
            {"m1", false, "Girl-Red", "Bita", fa ? "سلام، خوبی؟" : "Hi, how are you?"},
            {"m2", true, "Boy-Blue", "Ava", fa ? "مرسی، عالی!" : "Great, thanks!"},
            {"m3", false, "Girl-Red", "Bita", "<color=#f00>x</color>"},
        };
        for (const auto& l : lines) {
            // The side decides the template: own lines use chatMessage, the other player's use
            // chatMessageOpp.
            auto* bubble = engine::Object::Instantiate<Chat::GlobalMessage>(
                l.own ? window->chatMessage : window->chatMessageOpp,
                window->chatParent->transform());
            bubble->SetImageAvatar(l.id, l.avatar, l.name, l.text);
        }
        // The bubbles are created directly and not through a conversation, so the last-line text
        // has to be filled by hand.
        window->lastMessage->SetText("Bita: x");
        s.h.RunFor(0.2);
        // The language completes the frame's name, giving dm_window_Persian and dm_window_English.
        testkit::ExpectFrameMatchesReference("chat", std::string("dm_window_") + language, kWidth,
                                             kHeight);
    }
}

TEST(DirectChatScreenshot, InMatchPanelFirstPage) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Stage s(language);
        auto* hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        auto* world = engine::GameObject::Create("world");
        // This call has to come before the two Instance lookups below, which find nothing until
        // the chat objects exist.
        scenes::BuildInMatchChat(*hub, s.canvas->transform(), world->transform());
        auto* catalogue = TextChatStringe::Instance();
        ASSERT_NE(catalogue, nullptr);
        // The catalogue gets its prices first and then generates its pack, both before any frame
        // runs, because the panel makes its buttons from it in the first frames.
        catalogue->SetConfig(nlohmann::json::parse(
            R"({"Chat1":{"price":500},"Chat2":{"price":800},"Chat3":{"price":1200},
                "Emoji1":{"price":500},"Emoji2":{"price":800},"Emoji3":{"price":1200},
                "TypeChat":{"price":2000}})"));
        catalogue->GeneratePack(nlohmann::json::array());
        s.h.RunFrames(2);  // the panel builds its buttons when it starts
        auto* panel = EmojiManager::Instance();
        ASSERT_NE(panel, nullptr);
        // The object switched on is the parent of chatPanel, so the whole in-match panel around it
        // becomes visible.
        panel->chatPanel->transform()->parent()->gameObject()->SetActive(true);
        s.h.RunFor(0.2);
        testkit::ExpectFrameMatchesReference("chat", std::string("match_panel_") + language, kWidth,
                                             kHeight);
    }
}

}  // namespace
}  // namespace forest
