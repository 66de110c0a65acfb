// The video help as a screen: opened from the rules screen, its arrows and close button, the
// clips played from the data folder; the five-panel overlay's buttons; reference pictures.
#include "app/scenes/VideoHelp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenes/LoginScene.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/VideoHelpOverlay.h"
#include "backend/Client.h"
#include "core/CheckPing.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "offline/Totrial.h"
#include "offline/VideoToturialManager.h"
#include "platform/VideoPlayer.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Builds the help screen on a small canvas, drives it with simulated taps and frames, and reads
// back which objects are active, what the player was told to play and which file name the frame
// label carries. ClipFolder comes first and points the saved-data path at a temporary directory;
// HelpScreen adds language, screen size and scene on top of it. The data path, language,
// preferences and play log outlive a single test, so they are set or cleared up front, and path
// and language are reset afterwards. The first-run overlay test wires its own canvas and steps
// time instead.
constexpr int kWidth = 800, kHeight = 600;

// A null object counts as not shown. The check includes the parents, so a page that is switched on
// under a hidden panel is not shown either.
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

// A data folder of its own, holding the clips of `cached` pages; nothing is fetched (the web
// host is out of reach).
struct ClipFolder {
    // The lambda runs at once and hands over a changed copy of the current settings. As the first
    // member it takes effect before the constructor body and is undone last.
    testkit::ScopedSettings scoped{[] {
        engine::Settings s = engine::Settings::Current();
        s.Set(VideoToturialManager::kVideoBaseUrlSetting, std::string("http://127.0.0.1:1/Video/"));
        s.Set(backend::ClientOptions::kPortSetting, 1);
        return s;
    }()};
    // Read in the member initialiser, before the constructor body replaces the path; any later and
    // it would save the temporary one.
    std::string savedData = engine::Application::persistentDataPath();
    fs::path folder;

    explicit ClipFolder(int cached) {
        // The object's address in the name keeps two folders that exist at the same time apart. An
        // address can recur later, which is why leftovers are removed before the directory is
        // created.
        folder = fs::temp_directory_path() /
                 ("forest-video-scene-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder.string());
        // Pages count from 0, so `cached` = 1 writes videoStep0.mp4 alone. The content is just a
        // word: the tests look at which file is played, not at its picture.
        for (int i = 0; i < cached; ++i)
            std::ofstream(folder / (VideoToturialManager::ClipName(i) + ".mp4")) << "clip";
        // The log is shared by the whole process; clearing it lets a test count the clips from
        // zero.
        platform::VideoPlayer::PlayLog().clear();
    }
    ~ClipFolder() {
        engine::Application::SetPersistentDataPath(savedData);
        // The overload with an error code does not throw on a failed delete, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Member order matters: the clip folder has to exist before the harness and the scene, and it is
// destroyed after them.
struct HelpScreen {
    ClipFolder clips;
    testkit::Harness h;
    GameObject* rule = nullptr;
    VideoHelpObjects o;

    explicit HelpScreen(const char* language = "English", int cached = kVideoHelpPages)
        : clips(cached) {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        rule = scenekit::Panel(canvas->transform(), "Rule", "Rules", {0, 0}, {560, 380}, true);
        o = BuildVideoHelp(canvas->transform(), rule->transform());
        h.RunFrames(1);
    }
    ~HelpScreen() { engine::Localization::SetLanguage(engine::Localization::kPersian); }

    // Gives the index of the visible page, or -1 when none is. Two visible pages fail the test,
    // and the later index is returned.
    int ShownPage() const {
        int shown = -1;
        for (int i = 0; i < kVideoHelpPages; ++i) {
            if (!Shown(o.pages[static_cast<std::size_t>(i)])) continue;
            EXPECT_EQ(shown, -1) << "two pages shown";
            shown = i;
        }
        return shown;
    }
    // The child and its label are used unchecked, so the projector must have been built with a
    // "Frame" child.
    std::string Frame() const {
        return o.projector->transform()
            ->Find("Frame")
            ->gameObject()
            ->GetComponent<engine::RtlText>()
            ->text();
    }
};

TEST(VideoHelpScreen, OpensFromTheRulesScreenAtTheFirstPageWithItsCachedClip) {
    HelpScreen s;
    EXPECT_FALSE(Shown(s.o.panel));
    GameObject* entry = s.rule->transform()->Find("VideoHelpButton")->gameObject();
    testkit::InputDriver input(s.h);
    input.Tap(entry);
    s.h.RunFrames(2);
    ASSERT_TRUE(Shown(s.o.panel));
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_TRUE(Shown(s.o.projector));
    EXPECT_TRUE(s.o.player->isPlaying());
    // The full path inside the temporary folder proves that the clip came from the saved data and
    // not from a web address.
    EXPECT_EQ(s.o.player->url, (s.clips.folder / "videoStep0.mp4").string());
    EXPECT_EQ(s.Frame(), "videoStep0.mp4");
}

// Taps on the arrows, in both reading directions: the page stays within the three.
TEST(VideoHelpScreen, ArrowsStepThroughThePagesAndStopAtBothEnds) {
    struct Tap {
        bool next;
        int page;
    };
    // From page 0 the taps lead to 0, 1, 2, 2, 1, 0, 0, 1. Five of the eight change the page; with
    // the opening clip that makes the six plays expected below.
    const Tap taps[] = {{false, 0}, {true, 1},  {true, 2},  {true, 2},
                        {false, 1}, {false, 0}, {false, 0}, {true, 1}};
    for (const char* language : {"English", "Persian"}) {
        SCOPED_TRACE(language);
        // A new screen per language also clears the play log, so the count does not add up over
        // both rounds.
        HelpScreen s(language);
        s.o.manager->ShowTutorial();
        s.h.RunFrames(2);
        testkit::InputDriver input(s.h);
        for (const Tap& t : taps) {
            SCOPED_TRACE(std::string(t.next ? "next to " : "previous to ") +
                         std::to_string(t.page));
            input.Tap(t.next ? s.o.next : s.o.previous);
            s.h.RunFrames(2);
            EXPECT_EQ(s.o.manager->lastStep, t.page);
            EXPECT_EQ(s.ShownPage(), t.page);
            EXPECT_EQ(s.Frame(), "videoStep" + std::to_string(t.page) + ".mp4");
        }
        // The opening and each page change start a clip; the taps at an end play nothing.
        EXPECT_EQ(platform::VideoPlayer::PlayLog().size(), 6u);
    }
}

TEST(VideoHelpScreen, CloseHidesThePanelAndStopsTheClipAndReopensAtTheFirstPage) {
    HelpScreen s;
    s.o.manager->ShowTutorial();
    // Leaving the first page before closing is what makes the later check for page 0 a real test
    // of the reset.
    s.o.manager->NextPack();
    s.h.RunFrames(2);
    testkit::InputDriver input(s.h);
    input.Tap(s.o.close);
    EXPECT_FALSE(Shown(s.o.panel));
    EXPECT_FALSE(s.o.player->isPlaying());
    input.Tap(s.rule->transform()->Find("VideoHelpButton")->gameObject());
    s.h.RunFrames(2);
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(s.Frame(), "videoStep0.mp4");
}

TEST(VideoHelpScreen, APageWhoseClipCannotBeFetchedShowsWithoutTheProjector) {
    HelpScreen s("English", 1);  // only the first clip is cached
    s.o.manager->ShowTutorial();
    s.o.manager->NextPack();
    // The failed download has to end first. Otherwise the hidden projector and the absent file
    // could merely mean that it was still running.
    EXPECT_TRUE(s.h.RunUntil([&] { return engine::detail::PendingTaskCount().load() == 0; }, 120));
    s.h.RunFrames(2);
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_FALSE(Shown(s.o.projector));
    // A partial file under this name would later pass for a cached clip.
    EXPECT_FALSE(fs::exists(s.clips.folder / "videoStep1.mp4"));
}

TEST(FirstRunOverlayScreen, ItsButtonsLeadThroughTheFivePanelsToTheFinish) {
    testkit::Harness h;
    // The finish stores this key, and preferences outlive the test, so it is removed both before
    // and after.
    engine::Prefs::DeleteKey("tutorial");
    engine::Application::SetScreenSize(kWidth, kHeight);
    engine::Presentation::EnsureInstalled();
    engine::AssetCatalogue::Initialize();
    GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
    GameObject* game = scenekit::Panel(canvas->transform(), "Game", "Game", {0, 0}, {700, 500});
    GameObject* menu =
        scenekit::Panel(canvas->transform(), "Menu", "Menu", {0, 0}, {700, 500}, true);
    const FirstRunOverlayObjects o = BuildFirstRunOverlay(canvas->transform(), game, menu);
    h.RunFrames(1);
    ASSERT_EQ(Totrial::Instance(), o.overlay);
    // Longer than the 5.1 seconds that suffice after a start below, so the passing of time alone
    // is shown not to open the overlay.
    h.RunFor(6);
    EXPECT_FALSE(Shown(o.all)) << "nothing starts it";

    o.overlay->StartTotorial();
    EXPECT_TRUE(Shown(game));
    EXPECT_FALSE(Shown(menu));
    h.RunFor(5.1);
    ASSERT_TRUE(Shown(o.all));
    EXPECT_TRUE(Shown(o.dice));
    testkit::InputDriver input(h);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        // Exactly one panel may be visible: in the round with i = 2 only the third is. The tap
        // that follows moves on, and the fifth tap ends the overlay.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(Shown(o.steps[k]), k == i) << "panel " << k + 1;
        input.Tap(o.buttons[i]);
    }
    EXPECT_FALSE(Shown(o.all));
    EXPECT_EQ(engine::Prefs::GetInt("tutorial"), 1);
    engine::Prefs::DeleteKey("tutorial");
}

// The login scene's rules screen holds the entry; it opens the help built beside it.
TEST(VideoHelpScreen, TheLoginScenesRulesScreenOpensIt) {
    ClipFolder clips(kVideoHelpPages);
    testkit::Harness h{0.02};
    engine::Localization::SetLanguage("English");
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
    engine::FontLibrary::SetDefault(nullptr);
    const LoginSceneObjects scene = BuildLoginScene();
    // Switched off before the first frame, so that the connection check plays no part in this
    // test.
    GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    h.RunFrames(1);
    engine::Transform* entry = scene.menu->rule->transform()->Find("VideoHelpButton");
    ASSERT_NE(entry, nullptr);
    // Invoking the handler directly works without the rules screen being open, which a tap would
    // need.
    entry->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    auto* help = scene.menu->rule->transform()->parent()->Find("VideoHelp");
    ASSERT_NE(help, nullptr);
    // Looks at the object's own flag, since a parent may still be hidden here.
    EXPECT_TRUE(help->gameObject()->activeSelf());
    EXPECT_EQ(help->gameObject()->GetComponent<VideoToturialManager>()->lastStep, 0);
    ASSERT_NE(Totrial::Instance(), nullptr);
    EXPECT_FALSE(Totrial::Instance()->all->activeSelf());
    engine::Localization::SetLanguage(engine::Localization::kPersian);
}

TEST(VideoHelpScreenshot, BothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        HelpScreen s(language);
        // Hides the rules panel so that it does not appear in the picture.
        s.rule->SetActive(false);
        s.o.manager->ShowTutorial();
        s.o.manager->NextPack();
        s.h.RunFor(0.3);
        testkit::ExpectFrameMatchesReference("app", std::string("video_help_") + language, kWidth,
                                             kHeight);
    }
}

}  // namespace
}  // namespace forest
