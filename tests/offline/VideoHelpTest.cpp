// The video help against the stand-in server's clip folder over loopback, and the first-run
// overlay on the virtual clock.
#include "offline/VideoToturialManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "offline/Totrial.h"
#include "platform/VideoPlayer.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the video help against a local server with a cache folder of its own. The settings and data
// path are copied by the member initialisers, before the constructor body changes them, and the
// destructor puts them back.
struct VideoWorld {
    testkit::StandInServer server;
    testkit::Harness h;
    engine::Settings saved = engine::Settings::Current();
    std::string savedData = engine::Application::persistentDataPath();
    fs::path folder;
    VideoToturialManager* help = nullptr;
    engine::GameObject* projector = nullptr;

    explicit VideoWorld(int pages = 3) {
        // The object's address keeps worlds that are alive together apart. An earlier run may have
        // used the same address, so whatever is left in the folder is removed before it is
        // created.
        folder = fs::temp_directory_path() /
                 ("forest-video-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder.string());
        server.ServeFiles("Video", std::string(FOREST_ASSETS_DIR) + "/devserver/video");
        PointAt("http://127.0.0.1:" + std::to_string(server.Port()) + "/Video/");
        // The play log is shared by all players, so it is emptied for tests that count its
        // entries.
        platform::VideoPlayer::PlayLog().clear();
        auto* go = engine::GameObject::Create("video help");
        help = go->AddComponent<VideoToturialManager>();
        help->tutorialPanel = engine::GameObject::Create("panel");
        help->tutorialPanel->SetActive(false);
        projector = engine::GameObject::Create("projector");
        help->videoProjector = projector;
        help->player = go->AddComponent<platform::VideoPlayer>();
        // The pages are empty objects; their number sets how far the help can page, and the tests
        // check which one is active.
        for (int i = 0; i < pages; ++i) help->step.push_back(engine::GameObject::Create("page"));
        h.RunFrames(1);
    }
    ~VideoWorld() {
        engine::Settings::SetCurrent(saved);
        engine::Application::SetPersistentDataPath(savedData);
        // The overload taking an error code doesn't throw on a file error, which matters inside a
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Changes one setting on a copy of the current ones, so a size cap set earlier in the test is
    // kept.
    void PointAt(const std::string& base) {
        engine::Settings s = engine::Settings::Current();
        s.Set(VideoToturialManager::kVideoBaseUrlSetting, base);
        engine::Settings::SetCurrent(s);
    }
    std::size_t Gets(int page) const {
        return server.RequestCount("/Video/videoStep" + std::to_string(page) + ".mp4");
    }
    bool Cached(int page) const {
        return fs::exists(folder / ("videoStep" + std::to_string(page) + ".mp4"));
    }
    // The player must be running on the file in the folder; playing straight from the server's
    // address wouldn't count.
    bool Playing(int page) const {
        return help->player->isPlaying() &&
               help->player->url ==
                   (folder / ("videoStep" + std::to_string(page) + ".mp4")).string();
    }
    // Until every fetch has ended and its routine has run on: a failed fetch shows no other
    // sign.
    void Settle() {
        // The count covers the engine's pending tasks, not just this help's. Its reaching zero
        // doesn't mean the waiting routine has resumed, hence the two extra frames.
        EXPECT_TRUE(h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 120));
        h.RunFrames(2);
    }
};

TEST(VideoHelp, TheFirstClipIsFetchedOnceCachedAndPlayedFromTheFolder) {
    VideoWorld w;
    w.help->ShowTutorial();
    EXPECT_TRUE(w.help->tutorialPanel->activeSelf());
    EXPECT_FALSE(w.projector->activeSelf());
    // The fetch runs over real loopback, so the test waits for the result and not for a fixed
    // time.
    ASSERT_TRUE(w.h.RunUntil([&] { return w.Playing(0); }, 120));
    EXPECT_TRUE(w.projector->activeSelf());
    EXPECT_EQ(w.Gets(0), 1u);
    EXPECT_TRUE(w.Cached(0));
    EXPECT_TRUE(w.help->step[0]->activeSelf());
    EXPECT_FALSE(w.help->step[1]->activeSelf());

    // Again with the server out of reach: played from the folder, no request.
    w.PointAt("http://127.0.0.1:1/Video/");
    w.help->ShowTutorial();
    EXPECT_TRUE(w.Playing(0));
    EXPECT_EQ(w.Gets(0), 1u);

    // No page before the first or after the last.
    w.help->PreviousPack();
    EXPECT_EQ(w.help->lastStep, 0);
    // With three pages, index 2 is the last, so NextPack has to leave it unchanged.
    w.help->lastStep = 2;
    w.help->NextPack();
    EXPECT_EQ(w.help->lastStep, 2);
}

TEST(VideoHelp, AFailedFetchLeavesTheProjectorHiddenAndNoFile) {
    // Three ways for a fetch to fail. The world gets four pages so that page 3 exists in the help
    // while the server has no clip for it. The 4-byte cap is smaller than the clip; the other rows
    // allow 1 << 20, which is 1048576 bytes.
    struct Case {
        const char* name;
        int page;
        bool unreachable;
        int maxBytes;
    } const cases[] = {
        {"not on the server (404)", 3, false, 1 << 20},
        {"server unreachable", 0, true, 1 << 20},
        {"over the size cap", 0, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case brings an empty folder, and the old one restores the settings
        // before the next row changes them.
        VideoWorld w(4);
        engine::Settings s = engine::Settings::Current();
        s.Set(VideoToturialManager::kVideoMaxBytesSetting, c.maxBytes);
        engine::Settings::SetCurrent(s);
        if (c.unreachable) w.PointAt("http://127.0.0.1:1/Video/");
        w.help->lastStep = c.page;
        w.help->ShowVideo();
        // The checks below all say that something did not happen. Without waiting for the fetch to
        // end they would pass before it had a chance to go wrong.
        w.Settle();
        EXPECT_FALSE(w.projector->activeSelf());
        EXPECT_FALSE(w.Cached(c.page));
        EXPECT_TRUE(fs::is_empty(w.folder));  // no partial file either
        EXPECT_FALSE(w.help->player->isPlaying());
    }
}

TEST(VideoHelp, AClipThatArrivesAfterTheNextPageIsCachedButNotPlayed) {
    VideoWorld w;
    // The delay holds back the first clip, so it tends to arrive when page 1 is already the
    // current one.
    w.server.DelayFile("videoStep0.mp4", 400ms);
    w.help->ShowTutorial();
    w.help->NextPack();
    ASSERT_TRUE(w.h.RunUntil([&] { return w.Cached(0) && w.Cached(1); }, 120));
    // A file can be in the folder before the routine that fetched it has run on; settling gives a
    // late clip time to start, so the checks would catch it.
    w.Settle();
    EXPECT_TRUE(w.Playing(1));
    // One entry proves that clip 0 wasn't started even briefly, which the state of the player
    // alone wouldn't show.
    EXPECT_EQ(platform::VideoPlayer::PlayLog().size(), 1u);
    EXPECT_TRUE(w.projector->activeSelf());
}

TEST(FirstRunOverlay, RevealsAfterFiveSecondsStepsThroughAndStaysFinished) {
    testkit::Harness h;
    // The overlay keeps its finished flag under this key, spelled in lower case, unlike the step
    // script's "Tutorial". A value left by another test would stop the overlay from starting.
    engine::Prefs::DeleteKey("tutorial");
    auto* overlay = engine::GameObject::Create("overlay")->AddComponent<Totrial>();
    auto panel = [](const char* name, bool on) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(on);
        return go;
    };
    // Each panel starts in the state opposite to the one expected later, so a check can't pass on
    // a panel that was never touched.
    overlay->game = panel("game", false);
    overlay->menu = panel("menu", true);
    overlay->dice = panel("dice", false);
    overlay->all = panel("all", false);
    engine::GameObject* steps[] = {panel("step1", false), panel("step2", false),
                                   panel("step3", false), panel("step4", false),
                                   panel("step5", false)};
    overlay->step1 = steps[0];
    overlay->step2 = steps[1];
    overlay->step3 = steps[2];
    overlay->step4 = steps[3];
    overlay->step5 = steps[4];
    h.RunFrames(1);

    overlay->StartTotorial();
    EXPECT_TRUE(overlay->game->activeSelf());
    EXPECT_FALSE(overlay->menu->activeSelf());
    // Stops at 4.9 s with the overlay hidden; the next 0.2 s cross the five-second mark.
    h.RunFor(4.9);
    EXPECT_FALSE(overlay->all->activeSelf());
    h.RunFor(0.2);
    EXPECT_TRUE(overlay->dice->activeSelf());
    EXPECT_TRUE(overlay->all->activeSelf());
    EXPECT_TRUE(steps[0]->activeSelf());
    // Entry i leaves steps[i] and enters steps[i + 1]: next[0] calls Step2, which hides the first
    // panel and shows the second.
    const std::function<void()> next[] = {[&] { overlay->Step2(); }, [&] { overlay->Step3(); },
                                          [&] { overlay->Step4(); }, [&] { overlay->Step5(); }};
    for (int i = 0; i < 4; ++i) {
        next[i]();
        EXPECT_FALSE(steps[i]->activeSelf());
        EXPECT_TRUE(steps[i + 1]->activeSelf());
    }
    overlay->Finish();
    EXPECT_FALSE(steps[4]->activeSelf());
    EXPECT_FALSE(overlay->all->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("tutorial"), 1);

    // Finished: a later start (this run or the next) changes nothing.
    overlay->menu->SetActive(true);
    overlay->game->SetActive(false);
    overlay->StartTotorial();
    // Six seconds pass the five-second reveal, so a delayed start would be seen too.
    h.RunFor(6);
    EXPECT_TRUE(overlay->menu->activeSelf());
    EXPECT_FALSE(overlay->all->activeSelf());
    // Removes the finished flag, so it doesn't carry over into later tests.
    engine::Prefs::DeleteKey("tutorial");
}

}  // namespace
}  // namespace forest
