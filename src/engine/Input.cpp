/*
 * Collects input events and presents them as a steady picture for one frame. The Set and Add
 * methods write to the incoming half of a single shared State, and the queries read the frame
 * half. Sample moves one to the other, so events fed after it stay unseen until the next call. It
 * also derives touch phases and can drive the mouse from the first touch.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

struct State {
    // Fed since the last sample.
    std::array<bool, kKeys> heldIn{};
    std::array<bool, kKeys> downIn{};
    std::array<bool, kKeys> upIn{};
    std::array<bool, kButtons> buttonHeldIn{};
    std::array<bool, kButtons> buttonDownIn{};
    std::array<bool, kButtons> buttonUpIn{};
    Vector2 mouseIn;
    Vector2 scrollIn;
    std::vector<Touch> fingersIn;
    // Tells an empty finger list that was just fed from no feed at all.
    bool touchesFed = false;
    std::string textIn;
    // This frame.
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::array<bool, kButtons> buttonHeld{};
    std::array<bool, kButtons> buttonDown{};
    std::array<bool, kButtons> buttonUp{};
    Vector2 mouse;
    Vector2 scroll;
    std::vector<Touch> touches;
    std::string text;
};

State& s() {
    static State st;
    return st;
}

// Values out of range map to slot 0, which SetKey refuses to write, so asking for an unknown key
// reads as not pressed.
int K(KeyCode k) {
    const int i = static_cast<int>(k);
    return i >= 0 && i < kKeys ? i : 0;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}

}  // namespace

bool Input::simulateMouseWithTouches = true;

bool Input::GetKey(KeyCode key) {
    return s().held[static_cast<size_t>(K(key))];
}
bool Input::GetKeyDown(KeyCode key) {
    return s().down[static_cast<size_t>(K(key))];
}
bool Input::GetKeyUp(KeyCode key) {
    return s().up[static_cast<size_t>(K(key))];
}
bool Input::anyKey() {
    return std::any_of(s().held.begin() + 1, s().held.end(), [](bool b) { return b; }) ||
           GetMouseButton(0);
}
bool Input::anyKeyDown() {
    return std::any_of(s().down.begin() + 1, s().down.end(), [](bool b) { return b; }) ||
           GetMouseButtonDown(0);
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && s().buttonHeld[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && s().buttonDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && s().buttonUp[static_cast<size_t>(b)];
}
Vector3 Input::mousePosition() {
    return {s().mouse.x, s().mouse.y, 0};
}
Vector2 Input::mouseScrollDelta() {
    return s().scroll;
}

int Input::touchCount() {
    return static_cast<int>(s().touches.size());
}
Touch Input::GetTouch(int i) {
    // An index out of range gives a default Touch instead of failing.
    if (i < 0 || i >= touchCount()) return {};
    return s().touches[static_cast<size_t>(i)];
}
const std::vector<Touch>& Input::touches() {
    return s().touches;
}
const std::string& Input::inputString() {
    return s().text;
}

void Input::SetKey(KeyCode key, bool d) {
    const auto i = static_cast<size_t>(K(key));
    if (i == 0) return;
    auto& st = s();
    // Edges are recorded only when the held state changes, so repeated down events do not count as
    // new presses. They also stay set until Sample: a key pressed and released between two samples
    // reports both down and up in that frame, though held is false.
    if (d && !st.heldIn[i]) st.downIn[i] = true;
    if (!d && st.heldIn[i]) st.upIn[i] = true;
    st.heldIn[i] = d;
}

void Input::SetMouseButton(int b, bool d) {
    if (!ValidButton(b)) return;
    auto& st = s();
    const auto i = static_cast<size_t>(b);
    if (d && !st.buttonHeldIn[i]) st.buttonDownIn[i] = true;
    if (!d && st.buttonHeldIn[i]) st.buttonUpIn[i] = true;
    st.buttonHeldIn[i] = d;
}

void Input::SetMousePosition(Vector2 p) {
    s().mouseIn = p;
}
void Input::AddScroll(Vector2 d) {
    s().scrollIn += d;
}

void Input::SetTouches(const std::vector<Touch>& fingers) {
    // The list replaces the previous one and is kept after Sample. A finger therefore counts as
    // still touching until a later list leaves it out.
    s().fingersIn = fingers;
    s().touchesFed = true;
}

void Input::AddText(const std::string& utf8) {
    s().textIn += utf8;
}

// Meant to run once per frame, after the events are fed: it clears the recorded edges, so a second
// call without new events would wipe this frame's downs and ups.
void Input::Sample() {
    auto& st = s();
    // Touches: compare the fingers now with the touches of the last frame.
    if (st.touchesFed || !st.touches.empty()) {
        std::vector<Touch> next;
        std::map<int, Touch> previous;
        // Touches that ended last frame are left out, so Ended is reported for one frame and a
        // reused finger id starts again with Began.
        for (const Touch& t : st.touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                previous[t.fingerId] = t;
        for (Touch f : st.fingersIn) {
            auto it = previous.find(f.fingerId);
            if (it == previous.end()) {
                f.phase = TouchPhase::Began;
                f.deltaPosition = {0, 0};
            } else {
                // A finger going from (10, 10) to (14, 10) gets delta (4, 0) and Moved; at an
                // unchanged position it is Stationary.
                f.deltaPosition = f.position - it->second.position;
                f.phase =
                    (f.deltaPosition == Vector2{0, 0}) ? TouchPhase::Stationary : TouchPhase::Moved;
                // Matched fingers are removed, so what remains in the map after the loop are the
                // fingers that were lifted.
                previous.erase(it);
            }
            next.push_back(f);
        }
        // A lifted finger is reported once more at its last known position.
        for (auto& [id, t] : previous) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = {0, 0};
            next.push_back(t);
        }
        st.touches = std::move(next);
        if (simulateMouseWithTouches && !st.touches.empty()) {
            // Fingers still down come before ended ones in the list, so the simulated button is
            // released only when the last finger lifts. This has to happen before the button
            // arrays are copied below for the press to show in the same frame.
            const Touch& t0 = st.touches.front();
            st.mouseIn = t0.position;
            const bool on = t0.phase != TouchPhase::Ended && t0.phase != TouchPhase::Canceled;
            SetMouseButton(0, on);
        }
    }
    st.touchesFed = false;

    st.held = st.heldIn;
    st.down = st.downIn;
    st.up = st.upIn;
    // Only the edges are cleared; heldIn carries over, since a held key sends no further change
    // until it is released.
    st.downIn.fill(false);
    st.upIn.fill(false);
    st.buttonHeld = st.buttonHeldIn;
    st.buttonDown = st.buttonDownIn;
    st.buttonUp = st.buttonUpIn;
    st.buttonDownIn.fill(false);
    st.buttonUpIn.fill(false);
    st.mouse = st.mouseIn;
    st.scroll = st.scrollIn;
    // Scroll adds up between samples, so it starts from zero again for the next frame.
    st.scrollIn = {0, 0};
    // Swapping hands over the new text without copying and lets the old frame's buffer be reused
    // for incoming text.
    st.text.swap(st.textIn);
    st.textIn.clear();
}

void Input::Reset() {
    // Drops held keys, touches and pending events alike, without producing up edges;
    // simulateMouseWithTouches lies outside State and keeps its value.
    s() = State{};
}

}  // namespace engine
