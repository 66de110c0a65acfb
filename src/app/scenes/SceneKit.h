#pragma once
// The pieces every scene builder puts its screens together from: UI objects with a rect
// transform, labels, panels with a title, sprite-swap buttons, full-screen covers, and the camera
// and scaled screen-space canvas under them.
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/TextLayout.h"
#include "engine/Vector2.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RtlText;
class Text;
class Transform;
}  // namespace engine

namespace forest::scenekit {

// The scene's main camera: orthographic, size 5, on the forest green.
engine::Camera* MainCamera();

// A screen-space canvas on `camera`, scaled from a `width` x `height` reference half by width and
// half by height.
engine::GameObject* ScreenCanvas(engine::Camera* camera, int width, int height);

// A child of `parent` with a rect transform of `size` at `pos`.
engine::GameObject* UiObject(const std::string& name, engine::Transform* parent,
                             engine::Vector2 pos, engine::Vector2 size);

// A plain left-to-right text on `go`; it takes no taps.
engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size,
                       engine::Color color, engine::TextAnchor anchor);

// The text of the current language: Persian, or the English fallback.
const char* Say(const char* persian, const char* english);

// A centred right-to-left-aware label in a new child of `parent`; it takes no taps.
engine::RtlText* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                       engine::Vector2 pos, engine::Vector2 size, int fontSize,
                       engine::Color color = engine::Color::White());

// A sliced panel sprite with its title at the top, hidden unless `active`.
engine::GameObject* Panel(engine::Transform* parent, const std::string& name,
                          const std::string& title, engine::Vector2 pos = {0, 0},
                          engine::Vector2 size = {520, 300}, bool active = false);

// The sliced button sprite and a button on `go` that swaps to the pressed and disabled sprites.
engine::Button* AddButton(engine::GameObject* go);

// A labelled button in a new child of `parent`.
engine::GameObject* ButtonObject(engine::Transform* parent, const std::string& name,
                                 const std::string& text, engine::Vector2 pos,
                                 std::function<void()> onClick, engine::Vector2 size = {220, 56});

// A labelled button under `parent` that hides `target` (while it still exists).
engine::GameObject* HideButton(engine::GameObject* target, engine::Transform* parent,
                               const std::string& name, const std::string& text,
                               engine::Vector2 pos, engine::Vector2 size = {220, 56});

// A `sprite` image stretched over all of `parent`.
engine::GameObject* Cover(engine::Transform* parent, const std::string& name, const char* sprite);

}  // namespace forest::scenekit
