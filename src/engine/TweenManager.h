#pragma once
// Runs every tween once per frame (the frame loop's tween stage), in the order they were
// started, so of two tweens on one property the later one wins each frame. Also the factory
// functions for tweens on engine objects, named like the calls game code makes.
#include <functional>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/Vector2.h"

namespace engine {

class Object;
class Transform;
class Graphic;
class Image;
class CanvasGroup;
class SpriteRenderer;
class Camera;
class RectTransform;

class TweenManager {
  public:
    // A tween on any value through a getter and setter; `target` (may be null) ties its life to
    // an object and is what Kill/Complete by target match.
    static Tween To(const Object* target, std::function<TweenValue()> getter,
                    std::function<void(const TweenValue&)> setter, TweenValue end, float duration);
    // Calls fn after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

    // Kills (or completes then kills) every tween of a target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int PlayingCount();
    static int ActiveCount();

    // Seed of the shakes' random directions (for repeatable tests).
    static void SetSeed(unsigned seed);

    static void Update();
    static void Clear();
    // Adds a tween to the running list (the factory functions call it).
    static Tween Add(std::shared_ptr<detail::TweenCore> core);
};

// Transform.
Tween DOMove(Transform* t, const Vector3& end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOScale(Transform* t, const Vector3& end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DORotate(Transform* t, const Vector3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// Shakes end where they started. Strength per axis; vibrato is shakes per second; randomness in
// degrees (0..180) of direction change between shakes.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
// Moves through the waypoints from where the object is when the tween starts, at constant
// speed along the curve; `resolution` is the samples per segment of the length table.
Tween DOPath(Transform* t, const std::vector<Vector3>& waypoints, float duration,
             PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
             int resolution = 10);
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& waypoints, float duration,
                  PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                  int resolution = 10);

// UI and sprites.
Tween DOAnchorPos(RectTransform* rt, const Vector2& end, float duration);
Tween DOSizeDelta(RectTransform* rt, const Vector2& end, float duration);
Tween DOFade(Graphic* g, float endAlpha, float duration);
Tween DOFade(CanvasGroup* g, float endAlpha, float duration);
Tween DOFade(SpriteRenderer* s, float endAlpha, float duration);
Tween DOColor(Graphic* g, const Color& end, float duration);
Tween DOColor(SpriteRenderer* s, const Color& end, float duration);
Tween DOFillAmount(Image* image, float end, float duration);
Tween DOOrthoSize(Camera* camera, float end, float duration);

// Kill/complete by target, as extension-style calls.
int DOKill(const Object* target, bool complete = false);
int DOComplete(const Object* target);

// The curve DOPath follows, for tests and drawing: the point at fraction u of its length.
Vector3 EvaluatePath(const std::vector<Vector3>& points, PathType type, int resolution, float u);

}  // namespace engine
