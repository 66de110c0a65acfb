#pragma once
// The video help: a panel of three pages, each with a caption and its clip on the projector
// surface, arrows between the pages and a close button. Texts follow the current language.
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace platform {
class VideoPlayer;
}

namespace forest {

class VideoToturialManager;

inline constexpr int kVideoHelpPages = 3;

struct VideoHelpObjects {
    engine::GameObject* panel = nullptr;  // hidden until opened
    std::vector<engine::GameObject*> pages;
    engine::GameObject* projector = nullptr;
    engine::GameObject* next = nullptr;
    engine::GameObject* previous = nullptr;
    engine::GameObject* close = nullptr;
    VideoToturialManager* manager = nullptr;
    platform::VideoPlayer* player = nullptr;
};

// Builds the panel under `parent` (hidden) and, when `entryParent` is given, the button there
// that opens it.
VideoHelpObjects BuildVideoHelp(engine::Transform* parent, engine::Transform* entryParent);

}  // namespace forest
