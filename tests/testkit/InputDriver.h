#pragma once
// testkit::InputDriver: injects input into a harness-driven scene, a frame at a time: taps by
// object or screen point, drags, touches, typed text and key presses. Screen points are pixels
// with the origin at the bottom-left, as Input reports them.
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace testkit {

class Harness;

class InputDriver {
  public:
    explicit InputDriver(Harness& harness);
    // Runs one frame per step through `runFrame`.
    explicit InputDriver(std::function<void()> runFrame);

    // Press and release over the centre of an object (its rectangle, collider or position).
    void Tap(const engine::GameObject* target);
    void Tap(engine::Vector2 screen);
    void Press(engine::Vector2 screen);
    void Release(engine::Vector2 screen);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10);
    // Fingers on the screen for the next frame (an empty list lifts them all).
    void SetTouches(const std::vector<engine::Touch>& fingers);
    void TypeText(const std::string& utf8);
    void PressKey(engine::KeyCode key);

    static engine::Vector2 ScreenCenterOf(const engine::GameObject* target);

  private:
    void Frame() { runFrame_(); }
    std::function<void()> runFrame_;
};

}  // namespace testkit
