#pragma once
// The settings page of the main menu: the sound switch, the Google and app-store sign-in pairs
// and the support page with its four channels; and the post-match rating prompt (five stars)
// with the feedback popup a low rating opens. Texts follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class SettingManager;
class StoreIABEventListener;

struct SettingsPageObjects {
    engine::GameObject* page = nullptr;  // hidden; the menu hub shows it
    engine::GameObject* supportPage = nullptr;
    engine::GameObject* ratingPrompt = nullptr;  // hidden; shown after a match
    engine::GameObject* feedback = nullptr;      // hidden; a low rating shows it
    SettingManager* settings = nullptr;
    StoreIABEventListener* store = nullptr;
};

// Builds the screens under `parent` and the settings and store-listener scene objects.
SettingsPageObjects BuildSettingsPage(engine::Transform* parent);

}  // namespace forest
