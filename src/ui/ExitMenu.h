#pragma once
// Opens the exit page of the paged panel while the back key is held.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/MenuManagerUI.h"

namespace forest {

class ExitMenu : public engine::Behaviour {
  public:
    static constexpr int kExitPage = 9;
    engine::Ref<MenuManagerUI> managerUI;

    void ExitGameButton();

  protected:
    void Update() override;
};

}  // namespace forest
