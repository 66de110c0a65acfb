#pragma once
// Input, polled each frame: keys (held, went down, went up), the pointer, touches and the text
// typed this frame. SDL events and the test driver feed it; what they feed is sampled at the
// start of the next frame, so a press and release within one frame still reads as a press.
// Touch 0 drives the pointer as well, like a mouse. Main thread only.
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    KeypadEnter,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Touch i of this frame (an empty touch when out of range).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Text typed since the last frame (UTF-8).
    static const std::string& inputString();

    // Feeding.
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);
    static void AddScroll(Vector2 delta);
    // The fingers on the screen now; phases and deltas are worked out when sampled.
    static void SetTouches(const std::vector<Touch>& fingers);
    static void AddText(const std::string& utf8);

    static bool simulateMouseWithTouches;

    // The frame loop's input stage.
    static void Sample();
    static void Reset();
};

}  // namespace engine
