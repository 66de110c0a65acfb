#include "ui/SettingManager.h"

#include "engine/Prefs.h"

namespace forest {
namespace {
void Switch(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void SettingManager::GoogleLogin() {
    Switch(googleLogin, false);
    Switch(googleLogOut, true);
}

void SettingManager::CafeLogin() {
    Switch(cafeLogin, false);
    Switch(cafeLogOut, true);
}

void SettingManager::GoogleLogOut() {
    Switch(googleLogin, true);
    Switch(googleLogOut, false);
    engine::Prefs::DeleteAll();
}

void SettingManager::CafeLogOut() {
    Switch(cafeLogin, true);
    Switch(cafeLogOut, false);
    engine::Prefs::DeleteAll();
}

}  // namespace forest
