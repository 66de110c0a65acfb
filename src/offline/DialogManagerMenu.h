#pragma once
// The lobby's hints after the tutorial match (four fingers, one after the other, the last one
// revealing the play buttons) and the name prompt for a player still under the guest name (the
// princess speaks, then pointers lead through the profile panel's name change). The dialog keeps
// the match dialog's tap rules, except that leaving line 0 shows the profile pointer. Main
// thread only.
#include <string>

#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "offline/DialogManager.h"

namespace forest {

class TutorialServer;

// The menu hub's parts the hints touch, wired by the scene.
class LobbyMenu {
  public:
    virtual ~LobbyMenu() = default;
    // Shows the play buttons, hides the mission and settings buttons.
    virtual void ShowPlayButtons() = 0;
    // Hides the menu's profile panel.
    virtual void HideProfile() = 0;
};

class DialogManagerMenu : public engine::Singleton<DialogManagerMenu>,
                          public DialogLines,
                          public LobbyHintOwner {
  public:
    engine::Ref<engine::GameObject> panel, profile, changeName, changeNameButton, menuFinger1,
        menuFinger2, menuFinger3, menuFinger4;

    // Wiring; a null server means the session's.
    void Bind(LobbyMenu* menu, TutorialServer* server) {
        menu_ = menu;
        server_ = server;
    }

    void StartMenu() override;
    void Finger1Click();
    void Finger2Click();
    void Finger3Click();
    // The play buttons, progress 4, and "TutorialSet" "finished" (a failure is logged).
    void Finger4Click();
    engine::Task<void> Finger4ClickAsync();

    void StartNameMenu();
    void ProfileClick();
    void ChangeNameClick();
    // Progress 5 and the prompt closed; the name itself is the profile panel's to change.
    void ChangeNameOk();

    void Skip();
    void ActiveSteps(const std::string& hook) override;

  private:
    engine::Routine NameMenuLate();

    LobbyMenu* menu_ = nullptr;
    TutorialServer* server_ = nullptr;
};

}  // namespace forest
