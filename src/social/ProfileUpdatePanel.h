#pragma once
// The profile editor: its username field filled from the own account, and its back button shown
// only when the editor may be left (a new account gets none). Saving and the avatar choice are
// not part of it yet: `Done` and `ChangeAvatar` do nothing.
#include <string>

#include "engine/InputField.h"
#include "engine/Ref.h"
#include "ui/Menu.h"

namespace forest {

class ProfileUpdatePanel : public SingletonMenu<ProfileUpdatePanel> {
  public:
    static ProfileUpdatePanel* inst;

    engine::Ref<engine::InputField> _usernameText;
    std::string _avatarPath;

    // Fills the editor; does not show or hide it.
    void ShowUpdatePanel(bool canTerminate);
    void ChangeAvatar() {}
    void Done() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace forest
