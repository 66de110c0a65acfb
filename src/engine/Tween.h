#pragma once
// Tween: a kept handle to one running tween. Every setter returns the handle for chaining:
//   DOMove(t, {1, 2, 0}, 0.5f).SetEase(Ease::InQuart).SetDelay(0.2f).OnComplete(done);
// Start values are read when the delay ends. A tween whose target is destroyed dies silently
// (no callbacks). Tweens run whether or not their target is active, and are not routines, so
// StopAllCoroutines leaves them running. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Vector3.h"

namespace engine {

class Object;

enum class RotateMode { Fast, FastBeyond360 };
enum class PathType { Linear, CatmullRom };
enum class PathMode { Full3D, TopDown2D, Sidescroller2D };
enum class LoopType { Restart, Yoyo, Incremental };

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
    static TweenValue Of(float f) { return {{f, 0, 0, 0}}; }
    static TweenValue Of(const Vector3& p) { return {{p.x, p.y, p.z, 0}}; }
    static TweenValue Of(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
    float AsFloat() const { return v[0]; }
    Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

namespace detail {
struct TweenCore;
}

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetAutoKill(bool autoKill);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetRelative(bool relative = true);
    Tween& SetId(std::string id);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // New end value; with snapStartValue the start is read again from the target and the tween
    // starts over from there (as after Restart).
    Tween& ChangeEndValue(float end, bool snapStartValue = false);
    Tween& ChangeEndValue(const Vector3& end, bool snapStartValue = false);
    Tween& ChangeEndValue(const Color& end, bool snapStartValue = false);
    Tween& ChangeEndValue(TweenValue end, float newDuration, bool snapStartValue);

    // Back to the start value and playing again (a completed tween with auto-kill off too).
    void Restart(bool includeDelay = true);
    void Play();
    void Pause();
    // Jumps to the end value and fires OnComplete.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const;   // not killed
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    float Elapsed() const;  // seconds since the delay ended, within the current loop
    float Duration() const;
    const std::string& id() const;
    explicit operator bool() const { return IsActive(); }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

  private:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
