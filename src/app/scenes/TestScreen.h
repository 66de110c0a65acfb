#pragma once
// The engine's test screen (--test-screen): a panel, a button counting clicks, a
// routine-driven counter, a tween, a plain label, a right-to-left label with a Persian sentence
// and a world sprite that reacts to a tap. Also what the screenshot test and benchmark render.
namespace engine {
class GameObject;
}

namespace forest {

inline constexpr int kTestScreenWidth = 800;
inline constexpr int kTestScreenHeight = 600;
inline constexpr const char* kTestScreenPersian = "سلام! امروز ۳ بازیکن در جنگل هستند.";

struct TestScreenObjects {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* buttonLabel = nullptr;
    engine::GameObject* counterLabel = nullptr;
    engine::GameObject* tweened = nullptr;
    engine::GameObject* plainLabel = nullptr;
    engine::GameObject* persianLabel = nullptr;
    engine::GameObject* worldSprite = nullptr;
};

// Builds the screen in the current scene. With `animate` off the tween and the counter stay
// still, so a rendered frame is the same every time.
TestScreenObjects BuildTestScreen(bool animate = true);

}  // namespace forest
