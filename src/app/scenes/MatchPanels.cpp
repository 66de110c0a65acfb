/*
 * Builds the hub's match panels and buttons under one root and wires them both ways: several hub
 * fields receive the created objects, and the buttons call back into the hub or into a result
 * panel's handler. Button callbacks are plain functions that cannot await, so hub calls that
 * return a task go through `engine::Forget`. The callbacks capture `hub` by reference, so the hub
 * has to be alive whenever one of these buttons is pressed.
 */
#include "app/scenes/MatchPanels.h"

#include <string>

#include "app/scenes/MatchProfileCard.h"
#include "app/scenes/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "engine/Text.h"

namespace forest::scenes {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;

using scenekit::Say;

// A result panel: title, coin amount, and the double and single buttons, both of which go on
// watching the match until a rewarded video can double the prize.
EndGameHandler* ResultPanel(NakamaManager& hub, engine::Transform* root, const char* name,
                            const char* persian, const char* english) {
    GameObject* panel = scenekit::Panel(root, name, Say(persian, english), {0, 0}, {520, 320});
    engine::Transform* t = panel->transform();
    // The handler sits on the panel itself, above its buttons in the hierarchy, which is why their
    // callbacks can hold it as a plain pointer.
    auto* handler = panel->AddComponent<EndGameHandler>();
    handler->reward =
        scenekit::AddLabel(scenekit::UiObject("Reward", t, {0, 40}, {300, 50}), "0", 34,
                           engine::Color::White(), engine::TextAnchor::MiddleCenter);
    handler->doubleButton = ButtonObject(t, "DoubleButton", Say("دو برابر", "Double"), {0, -40},
                                         [handler] { handler->SeeGame(); });
    // Placed at {0, -40} like the double button, so the two cover each other whenever both are
    // active.
    handler->singleButton = ButtonObject(t, "SingleButton", Say("ادامه", "Continue"), {0, -40},
                                         [handler] { handler->SeeGame(); });
    ButtonObject(t, "Exit", Say("خروج", "Exit"), {0, -105},
                 [&hub] { engine::Forget(hub.ExitGame()); });
    return handler;
}

}  // namespace

void BuildMatchPanels(NakamaManager& hub, engine::Transform* root) {
    hub.wining1 = ResultPanel(hub, root, "wining1", "نفر اول", "First place");
    hub.wining2 = ResultPanel(hub, root, "wining2", "نفر دوم", "Second place");
    hub.wining3 = ResultPanel(hub, root, "wining3", "نفر سوم", "Third place");
    hub.winingEvent = ResultPanel(hub, root, "winingEvent", "برنده", "You won");
    hub.loser = ResultPanel(hub, root, "loser", "باختی", "You lost");

    hub.exit = ButtonObject(root, "exit", Say("خروج از بازی", "Leave the match"), {0, -260},
                            [&hub] { engine::Forget(hub.ExitGame()); });
    hub.exit->SetActive(false);

    GameObject* error = scenekit::Panel(root, "error", Say("اتصال قطع شد", "Disconnected"));
    Label(error->transform(), "Message",
          Say("اتصال به سرور قطع شد", "The connection to the server was lost"), {0, 20}, {460, 60},
          24);
    ButtonObject(error->transform(), "Retry", Say("ورود دوباره", "Reconnect"), {0, -90},
                 [&hub] { hub.CloseError(); });
    hub.error = error;

    // No hub field receives this object here, so its name under `root` is what identifies it to
    // other code.
    GameObject* quit = ButtonObject(root, "LeaveMatch", Say("ترک بازی", "Quit"), {-300, 260},
                                    [&hub] { hub.LeaveMatch(); }, {160, 50});
    quit->SetActive(false);
    GameObject* cancel =
        ButtonObject(root, "CancelSearch", Say("لغو", "Cancel"), {0, -200},
                     [&hub] { engine::Forget(hub.RemoveMatchMakeSend()); }, {160, 50});
    cancel->SetActive(false);
    // The hub gets the button's Selectable here, not its GameObject as with `exit` and
    // `canceling`. The lookup is on the object just created, so hiding it first does not matter.
    hub.backButton = cancel->GetComponent<engine::Selectable>();
    hub.canceling =
        Label(root, "canceling", Say("در حال لغو...", "Cancelling..."), {0, -140}, {300, 40}, 22)
            ->gameObject();
    hub.canceling->SetActive(false);

    BuildMatchProfileCard(hub, root);
}

}  // namespace forest::scenes
