/*
 * Moves and sizes the board camera, and runs a few small view effects. CameraSize turns the
 * screen's aspect into a base size and gives it to CameraController, whose zooms, returns and
 * pinches are measured from that size. The player's zoom switch is kept in the preferences and
 * gates the zoom onto a tile and the pinch, but not the return or the doubles zoom. Camera moves
 * change x and y and keep the camera's own z. The shake, follow and orbit effects each run on
 * their own transform.
 */
#include "board/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {
namespace {

constexpr const char* kZoomKey = "zoomActive";

void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

}  // namespace

// --- CameraController ------------------------------------------------------------------------

void CameraController::Awake() {
    engine::Singleton<CameraController>::Awake();
    if (!cam) cam = engine::Ref<engine::Camera>(engine::Camera::main());
}

void CameraController::Start() {
    // The stored number is 0 when zooming is on and 1 when it is off. A missing key reads as 1, so
    // a first start has zooming off.
    if (engine::Prefs::GetInt(kZoomKey, 1) != 0) {
        ZoomOff();
    } else {
        ZoomOn();
    }
}

engine::Transform* CameraController::CamTransform() const {
    engine::Camera* c = cam.TryGet();
    return c ? c->transform() : nullptr;
}

void CameraController::ZoomOn() {
    Show(zoomOn, true);
    Show(zoomOff, false);
    zoomActive = true;
    engine::Prefs::SetInt(kZoomKey, 0);
}

// Also returns to the whole board, since a camera left zoomed in could no longer be pinched back
// out.
void CameraController::ZoomOff() {
    Show(zoomOn, false);
    Show(zoomOff, true);
    zoomActive = false;
    engine::Prefs::SetInt(kZoomKey, 1);
    ZoomOut();
}

void CameraController::ZoomIn(float x, float y, float z) {
    // Keeps the view within the side limits for the current base size: with limits -2 and 2, a
    // target at 3.5 becomes 2. The target is stored even while zooming is off, because Pinch later
    // heads for it.
    x = std::min(std::max(x, poxXNegativeSet), poxXPositiveSet);
    currentPos = {x, y, z};
    engine::Transform* t = CamTransform();
    if (!zoomActive || !t) return;
    engine::DOMove(t, {x, y, t->position().z}, 0.3f);
    // A base size of 6 zooms to 4, and one of 6.43 zooms to 5.
    engine::DOOrthoSize(cam.TryGet(), orginalSize > 6 ? 5.f : 4.f, 0.3f);
}

// Does not look at zoomActive: ZoomOff calls this after clearing it.
void CameraController::ZoomOut() {
    engine::Transform* t = CamTransform();
    if (!t) return;
    engine::DOMove(t, {0, 0, t->position().z}, 1.5f);
    engine::DOOrthoSize(cam.TryGet(), orginalSize, 1.5f);
}

void CameraController::ZoomCamera(float x, float y, float, bool shake) {
    engine::Transform* t = CamTransform();
    if (!t) return;
    engine::DOMove(t, {x, y, t->position().z}, 0.5f);
    engine::DOOrthoSize(cam.TryGet(), orginalSize / 2, 0.5f);
    StartCoroutine(ZoomBack(shake));
}

// The way back starts 1.5 seconds after the zoom with a shake and 1 second after it without. The
// camera is looked up again after each wait, as it may have gone in the meantime.
engine::Routine CameraController::ZoomBack(bool shake) {
    if (shake) {
        co_await engine::WaitForSeconds(0.5);
        if (engine::Transform* t = CamTransform()) {
            engine::DOShakePosition(t, 0.7f, 0.1f, 10, 90, false, true);
        }
    }
    co_await engine::WaitForSeconds(1);
    if (engine::Transform* t = CamTransform()) {
        engine::DOMove(t, {0, 0, t->position().z}, 2.f);
        engine::DOOrthoSize(cam.TryGet(), orginalSize, 2.f);
    }
}

void CameraController::ShakeCamera() {
    if (engine::Transform* t = CamTransform()) {
        engine::DOShakePosition(t, 1.f, 0.2f, 10, 90, false, true);
    }
}

// The side limits are picked by exact match, so 5.68 takes entry 2 of both arrays. A size not in
// the list leaves the earlier limits in force.
void CameraController::SetOrginalSize(float size) {
    orginalSize = size;
    const float known[] = {5.81f, 5.82f, 5.68f, 6.92f, 6.43f};
    for (size_t i = 0; i < 5; ++i) {
        if (size == known[i]) {
            poxXNegativeSet = poxXNegative[i];
            poxXPositiveSet = poxXPositive[i];
            return;
        }
    }
}

void CameraController::Update() {
    if (!zoomActive || engine::Input::touchCount() < 2) return;
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    Pinch(a.position, a.deltaPosition, b.position, b.deltaPosition);
}

void CameraController::Pinch(engine::Vector2 p0, engine::Vector2 d0, engine::Vector2 p1,
                             engine::Vector2 d1) {
    engine::Camera* c = cam.TryGet();
    engine::Transform* t = CamTransform();
    if (!zoomActive || !c || !t) return;
    // Taking each finger's movement off its position gives the distance one frame earlier. Fingers
    // spreading from 200 to 240 pixels give a diff of -40 and, at speed 0.01, a step of -0.4, so a
    // size of 6 becomes 5.6.
    const float previous = engine::Vector2::Distance(p0 - d0, p1 - d1);
    const float current = engine::Vector2::Distance(p0, p1);
    const float diff = previous - current;
    const float step = diff * speed;
    const float low = orginalSize / 2;
    engine::Vector3 goal;
    // Spreading heads for the last zoom target, and closing the fingers heads for the board's
    // centre. At either size limit the camera stays where it is.
    if (diff < 0 && c->orthographicSize > low) {
        goal = {currentPos.x, currentPos.y, t->position().z};
    } else if (diff > 0 && c->orthographicSize < orginalSize) {
        goal = {0, 0, t->position().z};
    } else {
        return;
    }
    // A step may overshoot: the size stays between half the base size and the base size.
    c->orthographicSize = std::clamp(c->orthographicSize + step, low, orginalSize);
    const engine::Vector3 from = t->position();
    const engine::Vector3 to = goal - from;
    const float distance = to.magnitude();
    const float most = std::fabs(step);
    // The camera travels at most as many units as the size step, so position and size change
    // together. With the goal 2 units away and a step of 0.4, it covers a fifth of the way.
    t->SetPosition(distance <= most || distance == 0 ? goal : from + to * (most / distance));
}

// --- CameraSize ------------------------------------------------------------------------------

void CameraSize::Awake() {
    engine::Singleton<CameraSize>::Awake();
    if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    MenuSizeSet();
}

// Without a camera the answer is 16:9, about 1.78, which selects the 16 sizes below.
float CameraSize::Aspect() const {
    engine::Camera* c = mainCamera.TryGet();
    return c ? c->aspect() : 16.f / 9.f;
}

// Thresholds run from wide to narrow and the first match wins, so their order matters.
float CameraSize::MenuSize(float a) const {
    if (a > 2.1f) return screenSize195;
    if (a >= 2.0f) return screenSize19;
    if (a >= 1.99f) return screenSize18;
    if (a >= 1.7f) return screenSize16;
    if (a >= 1.5f) return screenSize3;
    return screenSize4;
}

// The top steps differ from the menu's: an aspect of 2.05 takes screenSize19 there but
// screenSize195Game here.
float CameraSize::GameSize(float a) const {
    if (a > 2.0f) return screenSize195Game;
    if (a == 2.0f) return screenSize19Game;
    if (a >= 1.99f) return screenSize18Game;
    if (a >= 1.7f) return screenSize16Game;
    if (a >= 1.5f) return screenSize3Game;
    return screenSize4Game;
}

void CameraSize::MenuSizeSet() {
    const float size = MenuSize(Aspect());
    if (engine::Camera* c = mainCamera.TryGet()) c->orthographicSize = size;
    CameraController* cc = controller ? controller.TryGet() : CameraController::Instance();
    if (cc) cc->SetOrginalSize(size);
}

// Sets the base size directly, so the side limits chosen for the menu size stay.
void CameraSize::ResizeFoGame() {
    const float size = GameSize(Aspect());
    if (engine::Camera* c = mainCamera.TryGet()) c->orthographicSize = size;
    CameraController* cc = controller ? controller.TryGet() : CameraController::Instance();
    if (cc) cc->orginalSize = size;
}

// --- CameraShake, Follow, Magnify ------------------------------------------------------------

void CameraShake::Awake() {
    engine::Singleton<CameraShake>::Awake();
    if (!camTransform) camTransform = engine::Ref<engine::Transform>(transform());
}

void CameraShake::OnEnable() {
    if (engine::Transform* t = camTransform.TryGet()) originalPos = t->localPosition();
}

void CameraShake::Update() {
    engine::Transform* t = camTransform.TryGet();
    if (!t || shakeDuration <= 0) return;
    // The offset is added to the resting position, not the current one, so the shake cannot drift.
    // The last frame puts the transform back exactly.
    t->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= static_cast<float>(engine::Time::deltaTime()) * decreaseFactor;
    if (shakeDuration <= 0) {
        shakeDuration = 0;
        t->SetLocalPosition(originalPos);
    }
}

void Follow::Start() {
    engine::Transform* t = target.TryGet();
    if (!t) return;
    // Auto-kill is off so that the finished tween survives and Update can aim it at a new
    // position. Without a target at start there is no tween, and Update does nothing.
    tween = engine::DOMove(transform(), t->position(), 2.f).SetAutoKill(false);
    targetLastPos = t->position();
}

void Follow::Update() {
    engine::Transform* t = target.TryGet();
    if (!t || !tween || t->position() == targetLastPos) return;
    tween.ChangeEndValue(t->position(), true).Restart();
    targetLastPos = t->position();
}

void Magnify::OnEnable() {
    StartCoroutine(Late());
}

// The orbit begins 0.6 seconds after enabling.
engine::Routine Magnify::Late() {
    co_await engine::WaitForSeconds(0.6);
    orbit = true;
}

void Magnify::OnDisable() {
    orbit = false;
}

void Magnify::FixedUpdate() {
    engine::Transform* centre = o.TryGet();
    if (!orbit || !centre) return;
    // 150 degrees per second in radians: a fixed step of 0.02 seconds turns 3 degrees, and a full
    // circle takes 2.4 seconds.
    const float angle =
        static_cast<float>(engine::Time::fixedDeltaTime()) * 150.f * 3.14159265f / 180.f;
    const engine::Vector3 c = centre->position();
    const engine::Vector3 p = transform()->position() - c;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // A plain rotation about the z axis through the centre, which keeps the radius and the depth
    // offset.
    transform()->SetPosition({c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs, c.z + p.z});
}

}  // namespace forest
