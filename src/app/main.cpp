// forest: the game client. Headless it runs the boot scene for a number of frames and exits.
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/scenes/BoardScreen.h"
#include "app/scenes/PeerMatchScenes.h"
#include "app/scenes/Scenes.h"
#include "app/scenes/TestScreen.h"
#include "engine/Application.h"
#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SdlRenderer.h"
#include "engine/Settings.h"
#include "platform/SignInSettings.h"

namespace {

// A signal handler may do very little, and writing a flag of this type is one of the things
// allowed. The handler only sets it; an Input stage added in main looks at it every frame and
// quits from there.
volatile std::sig_atomic_t gStopRequested = 0;
void OnStopSignal(int) {
    gStopRequested = 1;
}

// The data folder holds the stored settings and session files: private to the user.
bool PrepareDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    // The error_code overloads report a failure here and do not throw. A folder that is already
    // there is no error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        engine::log().error("cannot create the data folder {}: {}", dir, ec.message());
        return false;
    }
    // Sets the mode to owner only (0700) in place of what was there, so a folder that existed with
    // wider access is narrowed as well.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"forest: an online board game client"};
    bool headless = false;
    int frames = 0;
    std::string settingsFile;
    std::string dataDir;
    std::vector<std::string> overrides;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Number of frames to run, then exit (0: until quit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--settings", settingsFile, "Settings file (JSON)");
    cli.add_option("--data-dir", dataDir, "Folder for stored settings and session data");
    cli.add_option("--set", overrides, "Override one setting: name=value (repeatable)");
    bool testScreen = false;
    cli.add_flag("--test-screen", testScreen,
                 "Show the presentation test screen instead of the boot");
    std::string board;
    cli.add_option("--board", board,
                   "Show a board (online or offline) with what a roll of 3 and 5 lights from home, "
                   "instead of the boot");
    bool peerMatch = false;
    cli.add_flag("--peer-match", peerMatch,
                 "Developer: the peer-hosted match scenes instead of the boot");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Render the first frames off-screen, save the last one to this PNG file, exit");
    // The macro returns from main on `--help` or on bad arguments, so nothing below has been
    // touched in that case.
    CLI11_PARSE(cli, argc, argv);

    engine::Settings settings =
        settingsFile.empty() ? engine::Settings{} : engine::Settings::Load(settingsFile);
    // Later steps win: first the settings file, then --data-dir, then each --set. A --set that
    // names the data folder therefore overrides --data-dir.
    if (!dataDir.empty()) settings.Set(engine::Settings::kDataDir, dataDir);
    settings.ApplyOverrides(overrides);
    // The settings are complete before they are made current and before sign-in reads them; a
    // change to this local copy further down would come too late for sign-in.
    engine::Settings::SetCurrent(settings);
    platform::ApplySignInSettings(settings);

    std::string resolvedDataDir = settings.ResolvedDataDir();
    engine::Application::SetPersistentDataPath(resolvedDataDir);
    // Without a usable data folder the game still starts, with its preferences in memory and not
    // in a file.
    if (PrepareDataDir(resolvedDataDir)) {
        engine::Prefs::UseFile(
            (std::filesystem::path(resolvedDataDir) / engine::Prefs::kFileName).string());
    } else {
        engine::Prefs::UseMemory();
    }

    // A window when a display is there; off-screen for a screenshot; headless otherwise.
    engine::Application::SetScreenSize(forest::kTestScreenWidth, forest::kTestScreenHeight);
    std::shared_ptr<engine::SdlRenderer> renderer;
    // A screenshot request is tested first, so it renders off-screen even when --headless is given
    // too.
    if (!screenshot.empty()) {
        renderer = engine::SdlRenderer::CreateOffscreen(forest::kTestScreenWidth,
                                                        forest::kTestScreenHeight);
        // Zero frames means run until quit, and the picture is saved only after the run, so a
        // screenshot without --frames gets three.
        if (frames == 0) frames = 3;
    } else if (!headless) {
        renderer = engine::SdlRenderer::CreateWindowed("forest", forest::kTestScreenWidth,
                                                       forest::kTestScreenHeight);
        // A missing display is not an error: the renderer stays null and the checks below take the
        // headless path.
        if (!renderer) engine::log().info("no display; running headless");
    }
    // An off-screen renderer counts as headless too, because it draws but has no window.
    engine::Application::SetHeadless(!renderer || !renderer->isWindow());
    // Sound goes with a window; off-screen and headless runs only record what would be heard.
    if (renderer && renderer->isWindow()) engine::AudioMixer::Open();
    if (renderer && renderer->isWindow()) {
        // Window events go in before the input stage samples them.
        engine::Application::AddStage(engine::FrameStage::Input, [renderer] {
            if (!renderer->PumpEvents()) engine::Application::Quit(0);
        });
    }
    engine::Presentation::Install();
    if (renderer) engine::Renderer::SetCurrent(renderer);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::Application::AddStage(engine::FrameStage::Input, [] {
        if (gStopRequested) engine::Application::Quit(0);
    });

    // True only for the plain boot; --board, --test-screen and --peer-match each make it false.
    forest::RegisterScenes(board.empty() && !testScreen && !peerMatch);
    if (!board.empty()) {
        // The listener is added before LoadScene is called below, so that it cannot miss the
        // loading of the first scene.
        engine::SceneManager::sceneLoaded().Add(
            [board](engine::Scene* scene, engine::LoadSceneMode) {
                // The event comes for every scene that loads; the board is built only on the login
                // scene.
                if (scene != nullptr && scene->buildIndex() == forest::kLoginSceneIndex) {
                    // Static, so that the screen outlives this callback and is still held while
                    // the frames run.
                    static forest::BoardScreen shown;
                    shown = forest::BuildBoardScreen(board, 3, 5);
                    // If no board could be built, the run ends with exit code 1 and does not go on
                    // with an empty scene.
                    if (shown.board == nullptr) engine::Application::Quit(1);
                }
            });
    } else if (testScreen) {
        engine::SceneManager::sceneLoaded().Add([](engine::Scene* scene, engine::LoadSceneMode) {
            if (scene != nullptr && scene->buildIndex() == forest::kLoginSceneIndex)
                forest::BuildTestScreen();
        });
    }
    // Separate from the choice above: --peer-match decides the starting scene even when --board or
    // --test-screen is given as well.
    if (peerMatch) {
        forest::RegisterPeerMatchScenes();
        engine::SceneManager::LoadScene(forest::kPeerBaseSceneName);
    } else {
        engine::SceneManager::LoadScene(forest::kLoginSceneIndex);
    }
    // Returns after the given number of frames or on quit, so everything below is work done on the
    // way out.
    engine::Application::Run(frames);
    // A missing renderer counts as a failed screenshot, just like a file that cannot be written;
    // both end with code 1.
    if (!screenshot.empty() && !(renderer && renderer->SavePng(screenshot))) {
        engine::log().error("screenshot {} could not be written", screenshot);
        return 1;
    }
    engine::Prefs::Save();
    engine::AudioMixer::Close();
    return engine::Application::exitCode();
}
