/*
 * Sets pointer, touch, text and key state on engine::Input and runs a frame after each change, so
 * the scene sees every state for one frame before the next replaces it. Frames run through the
 * callback in runFrame_. Taps on an object are first turned into a screen point by ScreenCenterOf.
 */
#include "testkit/InputDriver.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace testkit {

using engine::Vector2;

// The lambda keeps a reference, so the harness must outlive the driver.
InputDriver::InputDriver(Harness& harness) : InputDriver([&harness] { harness.RunFrame(); }) {}

InputDriver::InputDriver(std::function<void()> runFrame) : runFrame_(std::move(runFrame)) {
    engine::Presentation::EnsureInstalled();
}

Vector2 InputDriver::ScreenCenterOf(const engine::GameObject* target) {
    if (target == nullptr) return {};
    // Brings rectangles up to date first, so a target changed since the last frame is hit where it
    // is now.
    engine::Presentation::LayoutPass();
    if (auto* rt = target->GetComponent<engine::RectTransform>()) {
        if (auto* canvas = target->GetComponentInParent<engine::Canvas>(true)) {
            engine::Vector3 c[4];
            rt->GetWorldCorners(c);
            const Vector2 a = canvas->rootCanvas()->WorldToScreen(c[0]);
            const Vector2 b = canvas->rootCanvas()->WorldToScreen(c[2]);
            // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the
            // rectangle.
            return (a + b) / 2.0f;
        }
    }
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 s = cam->WorldToScreenPoint(target->transform()->position());
        return {s.x, s.y};
    }
    // With neither a canvas rectangle nor a main camera, the world position is taken as pixels.
    const engine::Vector3 p = target->transform()->position();
    return {p.x, p.y};
}

void InputDriver::Tap(const engine::GameObject* target) {
    Tap(ScreenCenterOf(target));
}

void InputDriver::Tap(Vector2 screen) {
    Press(screen);
    Release(screen);
}

void InputDriver::Press(Vector2 screen) {
    engine::Input::SetMousePosition(screen);
    engine::Input::SetMouseButton(0, true);
    Frame();
}

void InputDriver::Release(Vector2 screen) {
    engine::Input::SetMousePosition(screen);
    engine::Input::SetMouseButton(0, false);
    Frame();
}

void InputDriver::Drag(Vector2 from, Vector2 to, int steps) {
    Press(from);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Going from x 0 to 100 in 4 steps visits 25, 50, 75 and 100; with press and release the
        // drag takes 6 frames.
        engine::Input::SetMousePosition(
            from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frame();
    }
    Release(to);
}

void InputDriver::SetTouches(const std::vector<engine::Touch>& fingers) {
    engine::Input::SetTouches(fingers);
    Frame();
}

void InputDriver::TypeText(const std::string& utf8) {
    engine::Input::AddText(utf8);
    Frame();
}

void InputDriver::PressKey(engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    Frame();
    engine::Input::SetKey(key, false);
    Frame();
}

}  // namespace testkit
