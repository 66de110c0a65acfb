#include "core/configGame.h"

namespace forest {

void configGame::CallBackGoogleLogin() {}
void configGame::CallBackCafeLogin() {}
void configGame::LoadMenu() {
    ++loadMenuCalls;
}
void configGame::LoadTutorial() {
    ++loadTutorialCalls;
}

}  // namespace forest
