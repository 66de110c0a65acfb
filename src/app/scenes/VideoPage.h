#pragma once
// The video reward page of the main menu: five tracks with their picture, progress and watch,
// claim and see buttons, the three wait popups, the countdown text and the five shop buttons of
// the video items; the button that opens it; the `noVideo` popup, the second network's listener
// and the attribution start-up beside the video manager; and the wiring that lets the item cards
// and the post-login load reach the video manager. Texts follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class VideoAdsManager;

struct VideoPageObjects {
    engine::GameObject* page = nullptr;  // hidden; its menu button opens it
    engine::GameObject* openButton = nullptr;
    engine::GameObject* noVideo = nullptr;
    VideoAdsManager* manager = nullptr;
};

// Builds the page and its button under `menu` and fills the scene's VideoConfig (when there is
// one) with its popup and listener.
VideoPageObjects BuildVideoPage(engine::Transform* menu);

}  // namespace forest
