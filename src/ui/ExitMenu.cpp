/*
 * Polls the back key each frame to request the exit page; the button handler quits with code 0.
 */
#include "ui/ExitMenu.h"

#include "engine/Application.h"
#include "engine/Input.h"

namespace forest {

void ExitMenu::Update() {
    if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
    if (auto* ui = managerUI.TryGet()) ui->newShopSubPanel(kExitPage);
}

void ExitMenu::ExitGameButton() {
    engine::Application::Quit(0);
}

}  // namespace forest
