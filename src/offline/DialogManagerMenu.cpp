/*
 * Leads a player through the lobby in two separate chains of pointers: the four fingers, and the
 * name prompt that ends in ChangeNameOk. Each click handler hides its own pointer and shows the
 * next, so the order lives in the handlers and not in a counter. Both chains end by storing
 * tutorial progress, and the spoken part uses the shared line state of DialogLines.
 */
#include "offline/DialogManagerMenu.h"

#include "core/TutorialProgress.h"
#include "engine/Log.h"
#include "offline/TutorialServer.h"
#include "platform/Analytics.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void DialogManagerMenu::StartMenu() {
    Show(panel, true);
    Show(menuFinger1, true);
    Show(panel, false);
}

void DialogManagerMenu::Finger1Click() {
    Show(menuFinger1, false);
    Show(menuFinger2, true);
}

void DialogManagerMenu::Finger2Click() {
    Show(menuFinger2, false);
    Show(menuFinger3, true);
}

void DialogManagerMenu::Finger3Click() {
    Show(menuFinger3, false);
    Show(menuFinger4, true);
}

void DialogManagerMenu::Finger4Click() {
    // Starts the task without waiting for it, so the click returns before the server has answered.
    engine::Forget(Finger4ClickAsync());
}

engine::Task<void> DialogManagerMenu::Finger4ClickAsync() {
    Show(menuFinger3, false);
    Show(menuFinger4, false);
    if (menu_) {
        menu_->ShowPlayButtons();
    } else {
        engine::log().error("lobby hints: no menu to show the play buttons");
    }
    // Progress and analytics come before the wait, so a slow or failed request does not hold them
    // back.
    SetTutorialProgress(TutorialProgress::HintsDone);
    platform::Analytics::NewDesignEvent("Tutorial:FinishInMenu");
    platform::Analytics::LogEvent("Tutorial:FinishInMenu");
    co_await SendTutorialSet(server_, "finished");
}

void DialogManagerMenu::StartNameMenu() {
    StartCoroutine(NameMenuLate());
}

engine::Routine DialogManagerMenu::NameMenuLate() {
    Show(princes, true);
    co_await engine::WaitForSeconds(1);
    lastString = 0;
    lastSpeaker = 1;
    ClearLabel(1);
    TypeLine(0);
    co_await engine::WaitForSeconds(2);
    Show(profile, true);
}

void DialogManagerMenu::ProfileClick() {
    Show(profile, false);
    Show(panel, false);
    Show(princes, false);
    Show(changeName, true);
}

void DialogManagerMenu::ChangeNameClick() {
    Show(profile, false);
    Show(changeName, false);
    Show(changeNameButton, true);
}

void DialogManagerMenu::ChangeNameOk() {
    SetTutorialProgress(TutorialProgress::Finished);
    Show(changeNameButton, false);
    Show(panel, false);
    if (menu_) menu_->HideProfile();
    platform::Analytics::NewDesignEvent("ChangeName");
    platform::Analytics::LogEvent("ChangeName");
}

void DialogManagerMenu::Skip() {
    if (!Advance()) return;
    if (lastString == 1) Show(profile, true);
    RunCurrent(*this);
}

void DialogManagerMenu::ActiveSteps(const std::string& hook) {
    HidePortraits();
    if (hook == "step1") {
        Show(profile, true);
    } else if (hook == "step2") {
        Show(menuFinger1, true);
        Show(panel, false);
    }
}

}  // namespace forest
