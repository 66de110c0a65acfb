/*
 * Builds the developer scenes in code and registers a builder for each with the scene manager. The
 * base builder creates the session object and then loads the menu scene beside it; sign-in, search
 * and cancel live there. The gameplay builder takes its socket from that session while it runs, so
 * the session has to exist before the gameplay scene is loaded. Buttons and per-frame views look
 * up their target at the moment of use, so a missing session or destroyed component makes them do
 * nothing.
 */
#include "app/scenes/PeerMatchScenes.h"

#include <memory>
#include <string>

#include "app/scenes/MatchmakingMenu.h"
#include "app/scenes/SceneKit.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "match/MatchCommunicationManager.h"
#include "social/ProfilePanel.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

constexpr int kWidth = 800, kHeight = 600;

// The menu and gameplay builders both start here, so the two set-up calls run ahead of any widget,
// whichever scene is built.
engine::Transform* Canvas() {
    engine::Presentation::EnsureInstalled();
    engine::AssetCatalogue::Initialize();
    return scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight)->transform();
}

// The leave countdown's placeholder: seconds left on a label, down to zero.
class LeaveCountdown : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> label;
    double timeLeft = 0;
    bool timerStart = false;
    // The frame that crosses zero clears timerStart but still writes the label, so the text ends
    // on "Leaving in 0" and later frames return at once. The cast cuts the fraction off: 4.9
    // seconds shows 4, and 0.4 already shows 0.
    void Update() override {
        if (!timerStart) return;
        timeLeft -= engine::Time::deltaTime();
        if (timeLeft <= 0) timerStart = false;
        if (auto* l = label.TryGet())
            l->SetText("Leaving in " +
                       std::to_string(static_cast<int>(timeLeft > 0 ? timeLeft : 0)));
    }
};

// What the manager knows, once a frame.
class MatchView : public engine::Behaviour {
  public:
    engine::Ref<MatchCommunicationManager> manager;
    engine::Ref<engine::RtlText> text;
    // Builds the whole text anew from the manager, so no state has to be kept in step with it. The
    // separator goes in front of a name once the list is non-empty: "a" and "b" give "a, b".
    void Update() override {
        auto* m = manager.TryGet();
        auto* t = text.TryGet();
        if (!m || !t) return;
        std::string players;
        for (const auto& p : m->Players) players += (players.empty() ? "" : ", ") + p.username;
        t->SetText("Match " + m->MatchId + "\nHost " + m->HostId + (m->IsHost() ? " (you)" : "") +
                   "\nPlayers " + players + (m->GameStarted ? "\nStarted" : ""));
    }
};

void BuildBase(engine::Scene&) {
    GameObject::Create("NakamaSessionManager")->AddComponent<NakamaSessionManager>();
    // Additive loading keeps this scene, and with it the session object, loaded while the menu
    // scene comes in.
    engine::SceneManager::LoadSceneAsync(MatchCommunicationManager::kMainMenuScene,
                                         engine::LoadSceneMode::Additive);
}

void BuildMainMenu(engine::Scene&) {
    engine::Transform* root = Canvas();
    GameObject* screen = Panel(root, "Matchmaking", "Peer match", {0, 0}, {640, 440}, true);
    auto* menu = screen->AddComponent<MatchmakingMenu>();
    // The group is assigned before Hide so that it is in place when the menu is first hidden.
    menu->canvasGroup = screen->AddComponent<engine::CanvasGroup>();
    menu->Hide();
    menu->MyName = Label(screen->transform(), "MyName", "", {-150, 60}, {260, 40}, 22);
    menu->OpponentName = Label(screen->transform(), "OpponentName", "", {150, 60}, {260, 40}, 22);
    GameObject* profile = UiObject("PanelProfile", screen->transform(), {0, 0}, {10, 10});
    menu->PanelProfile = profile->AddComponent<ProfilePanel>();
    engine::Ref<MatchmakingMenu> ref(menu);
    menu->canelButton = ButtonObject(screen->transform(), "Cancel", "Cancel", {0, -150}, [ref] {
        if (auto* m = ref.TryGet()) m->matchMakingHide();
    });

    // The controls hang from the canvas root, not from the matchmaking panel, so hiding the panel
    // leaves sign-in and search on screen.
    GameObject* controls = UiObject("Controls", root, {0, 240}, {700, 60});
    ButtonObject(controls->transform(), "SignIn", "Sign in", {-240, 0}, [] {
        auto* session = NakamaSessionManager::Instance();
        if (!session) return;
        // The session is passed as an argument, not captured: the closure is a temporary that is
        // gone once this statement ends, while a coroutine keeps its parameters in its own frame
        // across the await.
        engine::Forget([](NakamaSessionManager* s) -> engine::Task<void> {
            engine::Ref<NakamaSessionManager> keep(s);
            co_await s->AuthenticateAsyncAgain();
            // The session object may be destroyed while sign-in is awaited, so it is looked up
            // again before the socket is connected.
            if (auto* live = keep.TryGet()) co_await live->ConnectSocketAsync();
        }(session));
    });
    ButtonObject(controls->transform(), "Search", "Search", {0, 0}, [ref] {
        if (auto* m = ref.TryGet()) m->matchMakingShowLevel1();
    });
}

void BuildGamePlay(engine::Scene&) {
    engine::Transform* root = Canvas();
    GameObject* holder = GameObject::Create("MatchCommunicationManager");
    auto* manager = holder->AddComponent<MatchCommunicationManager>();
    auto* countdown = holder->AddComponent<LeaveCountdown>();
    engine::Ref<LeaveCountdown> countdownRef(countdown);
    // A further call while the countdown runs replaces the remaining time, so the label restarts
    // from the new value.
    manager->startLeaveCountdown = [countdownRef](double seconds) {
        if (auto* c = countdownRef.TryGet()) {
            c->timeLeft = seconds;
            c->timerStart = true;
        }
    };
    if (auto* session = NakamaSessionManager::Instance())
        manager->socket = MakeMatchmakingSocket(session->SocketNakama());

    GameObject* view = Panel(root, "GamePlay", "Peer match: game", {0, 0}, {640, 440}, true);
    auto* shown = view->AddComponent<MatchView>();
    shown->manager = manager;
    shown->text = Label(view->transform(), "State", "", {0, 40}, {600, 160}, 20);
    countdown->label = Label(view->transform(), "Countdown", "", {0, -80}, {400, 36}, 20);
    engine::Ref<MatchCommunicationManager> ref(manager);
    // The room is read from the preferences at the tap, not when the scene is built, so a room
    // stored in the meantime is the one rejoined.
    ButtonObject(view->transform(), "Rejoin", "Rejoin", {-130, -160}, [ref] {
        if (auto* m = ref.TryGet())
            engine::Forget(m->JoinMatchAsyncAgain(
                engine::Prefs::GetString(MatchCommunicationManager::kJoinPreviousRoom)));
    });
    ButtonObject(view->transform(), "Leave", "Leave", {130, -160}, [ref] {
        if (auto* m = ref.TryGet()) m->LeaveGame();
    });
}

}  // namespace

// The menu scene is registered under the same constant that BuildBase loads it by, so the two
// can't drift apart.
void RegisterPeerMatchScenes() {
    engine::SceneManager::Register(kPeerBaseSceneIndex, kPeerBaseSceneName, BuildBase);
    engine::SceneManager::Register(kPeerMainMenuSceneIndex,
                                   MatchCommunicationManager::kMainMenuScene, BuildMainMenu);
    engine::SceneManager::Register(kPeerGamePlaySceneIndex,
                                   MatchCommunicationManager::kGamePlayScene, BuildGamePlay);
}

}  // namespace forest
