/*
 * Runs tweens: each one reads a start value from its target, then writes an eased value back on
 * every step until it ends. The factories at the bottom build a TweenCore with a getter and a
 * setter and pass it to TweenManager::Add, which returns a Tween handle sharing that core.
 * TweenManager::Update moves all cores forward through Step, which calls Startup once the delay is
 * over, then Apply, then Finish. Handles and the kill and complete calls just change flags on the
 * shared core, and Update later removes those marked killed. The list of tweens and the random
 * generator live in one static Manager without locks.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {

// State of one tween, shared by the manager's list and every handle to it. Killed is final, while
// a complete tween that was not killed can run again through Restart.
struct TweenCore {
    enum class Kind { Lerp, Rotate, Shake, Path, Call };
    Kind kind = Kind::Lerp;
    // Shared handle rather than a pointer to the object, so the destroyed flag can still be read
    // once the object is gone. Null means the tween has no target.
    std::shared_ptr<ObjectHandle> target;
    // Copy of the target's instance id; kill and complete calls match on this id.
    std::uint64_t targetId = 0;
    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;
    // Not constant over a run: Startup reads start and may rewrite end, Yoyo loops swap the two,
    // and Incremental loops move both along.
    TweenValue start, end;
    int components = 3;
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    // Total number of plays, so 1 plays once; a negative count repeats forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    std::string id;
    std::function<void()> onComplete, onUpdate, onKill;

    // Shake.
    Vector3 strength;
    // Points per second of shaking; BuildShake multiplies it by the duration.
    int vibrato = 10;
    // Largest deviation in degrees from a straight reversal between two shake points; BuildShake
    // clamps it to 0..180.
    float randomness = 90;
    bool fadeOut = true;
    bool snapping = false;
    // Offsets from start rather than positions. The first and last are zero, so the shake begins
    // and ends at the start value.
    std::vector<Vector3> shakePoints;
    // Path.
    std::vector<Vector3> waypoints;
    // The start value followed by the waypoints, filled by Startup, since the start is not known
    // before the delay ends.
    std::vector<Vector3> pathPoints;
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;
    RotateMode rotateMode = RotateMode::Fast;

    double elapsed = 0;  // includes the delay; double so many small frames add up exactly
    int completedLoops = 0;
    // Set once Startup has read the start value. Restart leaves it set, so a replay reuses the
    // same start instead of reading the target again.
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
};

}  // namespace detail

using detail::TweenCore;

namespace {

// New tweens go to `added` while Update is walking `tweens` and are merged afterwards. The fixed
// seed makes shakes repeat from run to run as long as they are built in the same order.
struct Manager {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<TweenCore>> added;
    bool updating = false;
    std::mt19937 rng{12345u};
};

Manager& M() {
    static Manager m;
    return m;
}

// Runs a user callback if one is set and logs what it throws. Without the catch, one failing
// callback would leave Update early, with the remaining tweens not stepped and `updating` still
// true.
template <class Fn>
void Guard(const char* what, Fn&& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        log().error("tween {} callback failed: {}", what, e.what());
    } catch (...) {
        log().error("tween {} callback failed", what);
    }
}

// A tween without a target is never gone. The factories' getters and setters capture raw pointers,
// which is why Step tests this before it calls them.
bool TargetGone(const TweenCore& c) {
    return c.target && c.target->destroyed.load(std::memory_order_acquire);
}

// Brings an angle into -180 up to but not including 180: 270 gives fmod(450, 360) = 90, so -90.
// fmod keeps the sign of its input, hence the extra turn for negatives: -270 gives -90, then 270,
// then 90.
float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

float Rand(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(M().rng);
}

// Makes n + 1 points for n segments: zero, n - 1 random offsets, zero. With vibrato 10 and 0.5 s,
// n is 5, and with fadeOut the four offsets are scaled by 0.8, 0.6, 0.4 and 0.2.
void BuildShake(TweenCore& c) {
    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
    // At least two segments, so even a very short shake has one offset between its two zero ends.
    const int n =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(c.vibrato) * c.duration)));
    c.shakePoints.assign(1, Vector3{});
    float angle = Rand(0, 360);
    const float rnd = std::clamp(c.randomness, 0.0f, 180.0f);
    for (int i = 0; i < n - 1; ++i) {
        const float fade = c.fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n) : 1.0f;
        // Turns to the opposite side, give or take rnd degrees, so successive points swing across
        // the centre. With rnd at 0 the shake stays on one line in the x-y plane.
        if (i > 0) angle = angle - 180.0f + Rand(-rnd, rnd);
        const float zSign = Rand(-1, 1);
        Vector3 p{std::cos(angle * kDeg) * c.strength.x * fade,
                  std::sin(angle * kDeg) * c.strength.y * fade, zSign * c.strength.z * fade};
        if (c.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        c.shakePoints.push_back(p);
    }
    c.shakePoints.push_back(Vector3{});
}

// Finds the offset at progress t, with equal time for each segment. With 5 segments, t = 0.5 gives
// f = 2.5, halfway between points 2 and 3.
Vector3 ShakeOffset(const TweenCore& c, float t) {
    const int segments = static_cast<int>(c.shakePoints.size()) - 1;
    if (segments <= 0) return {};
    const float f = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // At t = 1, f equals the segment count; the min keeps k on the last segment, so k + 1 stays a
    // valid index and the result is the final zero.
    const int k = std::min(segments - 1, static_cast<int>(f));
    return Vector3::LerpUnclamped(c.shakePoints[static_cast<size_t>(k)],
                                  c.shakePoints[static_cast<size_t>(k + 1)],
                                  f - static_cast<float>(k));
}

// Cubic through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the tangents there.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Point on the segment from p[i] to p[i + 1]; the caller must keep i + 1 inside the vector. The
// first and last segments lack an outer neighbour for the curve, so their own end point is used
// twice.
Vector3 SegmentPoint(const std::vector<Vector3>& p, PathType type, size_t i, float t) {
    if (type == PathType::Linear) return Vector3::LerpUnclamped(p[i], p[i + 1], t);
    const Vector3& a = i == 0 ? p[0] : p[i - 1];
    const Vector3& d = i + 2 < p.size() ? p[i + 2] : p[i + 1];
    return CatmullRom(a, p[i], p[i + 1], d, t);
}

// Writes the value for progress t to the target. The start value must already be read, as every
// kind except Call builds on what Startup prepared.
void Apply(TweenCore& c, float t) {
    const float e = Evaluate(c.ease, t);
    switch (c.kind) {
        case TweenCore::Kind::Lerp:
        case TweenCore::Kind::Rotate: {
            TweenValue v;
            // All four slots are blended whatever the value type; slots a type does not use are 0
            // in both start and end and stay 0. The eased e is not clamped here, so an ease that
            // leaves 0..1 overshoots the end value.
            for (int i = 0; i < 4; ++i) v.v[i] = c.start.v[i] + (c.end.v[i] - c.start.v[i]) * e;
            c.setter(v);
            break;
        }
        case TweenCore::Kind::Shake:
            c.setter(TweenValue::Of(c.start.AsVector3() + ShakeOffset(c, e)));
            break;
        case TweenCore::Kind::Path:
            c.setter(TweenValue::Of(EvaluatePath(c.pathPoints, c.pathType, c.resolution, e)));
            break;
        case TweenCore::Kind::Call:
            break;
    }
}

// Reads the start value from the target and derives what depends on it. It runs when the delay
// ends rather than at creation, so the tween begins from wherever the target is by then.
void Startup(TweenCore& c) {
    if (c.getter) c.start = c.getter();
    if (c.kind == TweenCore::Kind::Lerp && c.relative) {
        for (int i = 0; i < 4; ++i) c.end.v[i] += c.start.v[i];
        // Restarting does not add the start again, and a later Startup finds an end that is
        // already absolute.
        c.relative = false;  // applied once
    }
    if (c.kind == TweenCore::Kind::Rotate) {
        for (int i = 0; i < 3; ++i) {
            const float target = c.end.v[i];
            // Fast takes the shorter way round: from 350 to 10 the difference -340 wraps to 20, so
            // end becomes 370 and the angle rises by 20 instead of falling by 340. FastBeyond360
            // keeps the end as given, so 720 from 0 makes two full turns.
            c.end.v[i] = c.rotateMode == RotateMode::Fast
                             ? c.start.v[i] + Wrap180(target - c.start.v[i])
                             : target;
        }
    }
    if (c.kind == TweenCore::Kind::Shake) BuildShake(c);
    if (c.kind == TweenCore::Kind::Path) {
        c.pathPoints.clear();
        c.pathPoints.push_back(c.start.AsVector3());
        c.pathPoints.insert(c.pathPoints.end(), c.waypoints.begin(), c.waypoints.end());
    }
    c.started = true;
}

// The flags are set before OnComplete runs, so the callback sees a finished tween.
void Finish(TweenCore& c) {
    c.complete = true;
    c.playing = false;
    Guard("OnComplete", c.onComplete);
    // Read after OnComplete, so the callback can still change autoKill. If it killed the tween
    // itself, OnKill has already been handled and must not run twice.
    if (c.autoKill && !c.killed) {
        c.killed = true;
        Guard("OnKill", c.onKill);
    }
}

// Moves one tween forward by dt seconds. The target check comes before anything that could call
// the getter or setter.
void Step(TweenCore& c, double dt) {
    if (c.killed) return;
    if (TargetGone(c)) {
        c.killed = true;  // silently: no callbacks for a destroyed target
        return;
    }
    if (!c.playing || c.complete) return;
    c.elapsed += dt;
    if (c.elapsed < c.delay) return;
    // Elapsed time has passed the delay here. The part of dt beyond the delay counts towards the
    // tween, so no time is lost at the border.
    if (!c.started) Startup(c);
    const double local = c.elapsed - c.delay;
    // A delayed call keeps its wait in duration and has no value to write; it just finishes when
    // the time is up.
    if (c.kind == TweenCore::Kind::Call) {
        if (local >= c.duration) Finish(c);
        return;
    }
    // Handled apart because the progress below divides by duration. The tween jumps to its end and
    // finishes in this step.
    if (c.duration <= 0) {
        Apply(c, 1.0f);
        Guard("OnUpdate", c.onUpdate);
        Finish(c);
        return;
    }
    double t = local / c.duration;
    // One long frame may cover several loops. With duration 0.5, loops 3 and local 1.2, t starts
    // at 2.4, two loops are counted, and the third goes on at 0.4. With loops 2, one loop is
    // counted and t stays at 1.4, which ends the tween below.
    while (t >= 1.0f && (c.loops < 0 || c.completedLoops + 1 < c.loops)) {
        ++c.completedLoops;
        // Taking the finished loop off the clock keeps elapsed within the current loop, which is
        // what Elapsed reports, and carries the remainder over.
        c.elapsed -= c.duration;
        t -= 1.0f;
        if (c.loopType == LoopType::Yoyo) std::swap(c.start, c.end);
        // Each loop continues where the last one ended, by the same distance: 0 to 2, then 2 to 4,
        // then 4 to 6.
        if (c.loopType == LoopType::Incremental) {
            TweenValue d;
            for (int i = 0; i < 4; ++i) d.v[i] = c.end.v[i] - c.start.v[i];
            c.start = c.end;
            for (int i = 0; i < 4; ++i) c.end.v[i] += d.v[i];
        }
    }
    // The clamp makes the last step land on the end of the ease even when the frame ran past it.
    Apply(c, static_cast<float>(std::min(t, 1.0)));
    Guard("OnUpdate", c.onUpdate);
    if (t >= 1.0f) Finish(c);
}

// Creates a core bound to target, or to nothing when target is null. Negative durations become 0,
// which Step treats as an immediate jump to the end.
std::shared_ptr<TweenCore> NewCore(const Object* target, float duration) {
    auto c = std::make_shared<TweenCore>();
    if (target != nullptr) {
        c->target = target->Handle();
        c->targetId = target->GetInstanceID();
    }
    c->duration = std::max(0.0f, duration);
    return c;
}

Tween Lerp(const Object* target, std::function<TweenValue()> get,
           std::function<void(const TweenValue&)> set, TweenValue end, float duration) {
    return TweenManager::To(target, std::move(get), std::move(set), end, duration);
}

}  // namespace

// Handle operations.

Tween& Tween::SetEase(Ease e) {
    // A default-constructed handle has no core; the setters then do nothing and still return the
    // handle, so chains work on it.
    if (core_) core_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float s) {
    if (core_) core_->delay = std::max(0.0f, s);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Zero plays would have no meaning to the loop test in Step, so it counts as one.
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool a) {
    if (core_) core_->autoKill = a;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->unscaled = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetRelative(bool r) {
    // Ignored after the start, because Startup has already turned a relative end into an absolute
    // one.
    if (core_ && !core_->started) core_->relative = r;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

// A negative newDuration keeps the current one; the shorter overloads pass -1 for that. Without
// snapping, a plain value tween keeps its start and its progress: halfway from 0 to 10 with a
// linear ease, a new end of 20 moves the next value to about 10 rather than 5.
Tween& Tween::ChangeEndValue(TweenValue end, float newDuration, bool snapStartValue) {
    if (!core_ || core_->killed) return *this;
    core_->end = end;
    // The new end is taken as absolute, even if the tween was set relative and has not started
    // yet.
    core_->relative = false;
    if (newDuration >= 0) core_->duration = newDuration;
    if (snapStartValue) {
        core_->started = false;
        // Places the clock at the end of the delay, so the new start is read without waiting
        // through the delay again.
        core_->elapsed = core_->delay;
        core_->completedLoops = 0;
        core_->complete = false;
    } else if (core_->kind == TweenCore::Kind::Rotate && core_->started) {
        Startup(*core_);
    }
    return *this;
}
Tween& Tween::ChangeEndValue(float end, bool snap) {
    return ChangeEndValue(TweenValue::Of(end), -1, snap);
}
Tween& Tween::ChangeEndValue(const Vector3& end, bool snap) {
    return ChangeEndValue(TweenValue::Of(end), -1, snap);
}
Tween& Tween::ChangeEndValue(const Color& end, bool snap) {
    return ChangeEndValue(TweenValue::Of(end), -1, snap);
}

void Tween::Restart(bool includeDelay) {
    if (!core_ || core_->killed || TargetGone(*core_)) return;
    auto& c = *core_;
    c.elapsed = includeDelay ? 0.0 : c.delay;
    c.completedLoops = 0;
    c.complete = false;
    c.playing = true;
    // Puts the target back at once instead of at the next step. A tween still in its first delay
    // has written nothing, so there is nothing to undo.
    if (c.started && c.kind != TweenCore::Kind::Call) Apply(c, 0.0f);
    // Comes after Apply, which reads the old points; their first offset is zero, so the target is
    // back at its start. The replay then gets a fresh random pattern.
    if (c.kind == TweenCore::Kind::Shake && c.started) BuildShake(c);
}

void Tween::Play() {
    // A complete tween is not resumed by this; it needs Restart, which also resets the clock.
    if (core_ && !core_->killed && !core_->complete) core_->playing = true;
}
void Tween::Pause() {
    // Stops the delay too, since Step returns before adding time to a tween that is not playing.
    if (core_) core_->playing = false;
}

void Tween::Complete() {
    if (!core_ || core_->killed || core_->complete || TargetGone(*core_)) return;
    auto& c = *core_;
    // Completing during the delay still needs the start value, for relative ends, rotations and
    // paths.
    if (!c.started) Startup(c);
    if (c.kind != TweenCore::Kind::Call) {
        // An even number of plays left, counting the current one, brings a yoyo back to where this
        // loop began. With loops 2 and none completed it ends at the start value; with loops 3 and
        // one completed, start and end are swapped, so the current start is the original end.
        if (c.loopType == LoopType::Yoyo && c.loops > 0 && (c.loops - c.completedLoops) % 2 == 0)
            Apply(c, 0.0f);
        else
            Apply(c, 1.0f);
    }
    Finish(c);
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    if (complete) Complete();
    // Complete may already have killed the tween through autoKill, or a callback may have; testing
    // again keeps OnKill from running twice.
    if (!core_->killed) {
        core_->killed = true;
        if (!TargetGone(*core_)) Guard("OnKill", core_->onKill);
    }
}

bool Tween::IsActive() const {
    // A destroyed target makes the tween inactive right away, before the next Step marks it
    // killed.
    return core_ && !core_->killed && !TargetGone(*core_);
}
bool Tween::IsPlaying() const {
    return IsActive() && core_->playing && !core_->complete;
}
bool Tween::IsComplete() const {
    // Does not ask whether the tween is active, so it stays true after auto-kill.
    return core_ && core_->complete;
}
float Tween::Elapsed() const {
    return core_ ? static_cast<float>(std::max(0.0, core_->elapsed - core_->delay)) : 0.0f;
}
float Tween::Duration() const {
    return core_ ? core_->duration : 0.0f;
}
const std::string& Tween::id() const {
    // Gives the returned reference something that outlives the call when the handle is empty.
    static const std::string empty;
    return core_ ? core_->id : empty;
}

// Manager.

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    Presentation::EnsureInstalled();
    // During Update the new tween goes to `added`, so it is not stepped in the frame that created
    // it and the list being walked does not grow.
    auto& m = M();
    (m.updating ? m.added : m.tweens).push_back(core);
    return Tween(std::move(core));
}

// The getter may be empty, in which case the start is zero; the setter must be callable, as Apply
// calls it without a test.
Tween TweenManager::To(const Object* target, std::function<TweenValue()> getter,
                       std::function<void(const TweenValue&)> setter, TweenValue end,
                       float duration) {
    auto c = NewCore(target, duration);
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = end;
    return Add(std::move(c));
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // The delay is stored as the duration, and fn becomes OnComplete, so it is run and guarded by
    // Finish. With no target, the call does not depend on the life of an object.
    auto c = NewCore(nullptr, delay);
    c->kind = TweenCore::Kind::Call;
    c->onComplete = std::move(fn);
    c->unscaled = ignoreTimeScale;
    c->ease = Ease::Linear;
    return Add(std::move(c));
}

void TweenManager::Update() {
    auto& m = M();
    m.updating = true;
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < m.tweens.size(); ++i) {
        // A copy of the pointer, so the core survives even if one of its callbacks calls Clear;
        // the loop reads the size anew each time and then ends.
        auto c = m.tweens[i];
        Step(*c, c->unscaled ? unscaled : scaled);
    }
    m.updating = false;
    // Removal waits until the walk is over, so indices stay valid. New tweens are merged after
    // that, and one killed while still in `added` is removed by the next Update.
    std::erase_if(m.tweens, [](const std::shared_ptr<TweenCore>& c) { return c->killed; });
    m.tweens.insert(m.tweens.end(), m.added.begin(), m.added.end());
    m.added.clear();
}

namespace {
// Calls fn on each tween that is not killed and fits pred, in both lists, and returns how many
// there were. Searching `added` as well lets a callback reach tweens created earlier in the same
// Update.
template <class Pred, class Fn>
int ForMatching(Pred&& pred, Fn&& fn) {
    auto& m = M();
    // By index over the tweens there when the walk began: what fn's callbacks add (appended to
    // either list) waits for the next walk, and nothing is removed outside Update and Clear.
    int n = 0;
    auto walk = [&](std::vector<std::shared_ptr<TweenCore>>& list, std::size_t count) {
        // The second test covers a callback that calls Clear and so shrinks the list during the
        // walk.
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            if (list[i]->killed || !pred(*list[i])) continue;
            // The handle shares ownership, so the core stays alive while fn runs its callbacks.
            Tween t(list[i]);
            fn(t);
            ++n;
        }
    };
    const std::size_t tweens = m.tweens.size(), added = m.added.size();
    walk(m.tweens, tweens);
    walk(m.added, added);
    return n;
}
}  // namespace

int TweenManager::Kill(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    const auto id = target->GetInstanceID();
    return ForMatching([id](const TweenCore& c) { return c.targetId == id; },
                       [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(const Object* target) {
    if (target == nullptr) return 0;
    const auto id = target->GetInstanceID();
    // Tweens already complete are skipped, so they are not counted in the result.
    return ForMatching([id](const TweenCore& c) { return c.targetId == id && !c.complete; },
                       [](Tween& t) { t.Complete(); });
}

int TweenManager::KillById(const std::string& id, bool complete) {
    return ForMatching([&](const TweenCore& c) { return c.id == id; },
                       [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForMatching([](const TweenCore&) { return true; },
                       [complete](Tween& t) { t.Kill(complete); });
}

// True also for a tween still waiting out its delay; paused and completed ones do not count.
bool TweenManager::IsTweening(const Object* target) {
    if (target == nullptr) return false;
    const auto id = target->GetInstanceID();
    return ForMatching(
               [id](const TweenCore& c) { return c.targetId == id && c.playing && !c.complete; },
               [](Tween&) {}) > 0;
}

int TweenManager::PlayingCount() {
    return ForMatching(
        [](const TweenCore& c) { return c.playing && !c.complete && !TargetGone(c); },
        [](Tween&) {});
}

// Unlike PlayingCount, this includes paused tweens and completed ones kept by autoKill being off.
int TweenManager::ActiveCount() {
    return ForMatching([](const TweenCore& c) { return !TargetGone(c); }, [](Tween&) {});
}

// Affects shakes built from now on; a shake draws its points when its delay ends, not when it is
// created.
void TweenManager::SetSeed(unsigned seed) {
    M().rng.seed(seed);
}

// Empties both lists without running OnComplete or OnKill.
void TweenManager::Clear() {
    auto& m = M();
    m.tweens.clear();
    m.added.clear();
}

// Paths.

Vector3 EvaluatePath(const std::vector<Vector3>& p, PathType type, int resolution, float u) {
    if (p.empty()) return {};
    // Ends exactly on the last point, also when an ease overshoots past 1.
    if (p.size() == 1 || u >= 1.0f) return p.back();
    resolution = std::max(1, resolution);
    // Length table over every segment.
    std::vector<Vector3> samples;
    samples.reserve((p.size() - 1) * static_cast<size_t>(resolution) + 1);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Each segment adds its start but not its end, which is the next segment's start; the last
        // point is added after the loop. This fixed count per segment is what lets a sample index
        // be turned back into a segment below.
        for (int k = 0; k < resolution; ++k)
            samples.push_back(
                SegmentPoint(p, type, i, static_cast<float>(k) / static_cast<float>(resolution)));
    }
    samples.push_back(p.back());
    std::vector<float> cum(samples.size(), 0.0f);
    for (size_t i = 1; i < samples.size(); ++i)
        cum[i] = cum[i - 1] + Vector3::Distance(samples[i - 1], samples[i]);
    const float total = cum.back();
    // All points coincide, so there is no length to divide along.
    if (total <= 0) return p.back();
    const float want = std::clamp(u, 0.0f, 1.0f) * total;
    const auto it = std::lower_bound(cum.begin(), cum.end(), want);
    // For u = 0 the search returns index 0, but the step needs a sample before it, so j starts at
    // 1.
    size_t j = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - cum.begin()));
    j = std::min(j, cum.size() - 1);
    const float segLen = cum[j] - cum[j - 1];
    // Coinciding samples make a step of zero length, which must not be divided by.
    const float f = segLen > 0 ? (want - cum[j - 1]) / segLen : 0.0f;
    // Evaluate on the curve itself between the two table samples.
    const size_t seg = (j - 1) / static_cast<size_t>(resolution);
    // Sample j - 1 gives back its segment and step: with resolution 10, index 23 is step 3 of
    // segment 2.
    const int k = static_cast<int>((j - 1) % static_cast<size_t>(resolution));
    if (seg >= p.size() - 1) return p.back();
    const float t = (static_cast<float>(k) + f) / static_cast<float>(resolution);
    return SegmentPoint(p, type, seg, t);
}

// Factories.

namespace {
// The returned getter keeps the raw pointer and reads the position when it is called, not now.
std::function<TweenValue()> Pos(Transform* t) {
    return [t] { return TweenValue::Of(t->position()); };
}
std::function<TweenValue()> LocalPos(Transform* t) {
    return [t] { return TweenValue::Of(t->localPosition()); };
}
// Builds a shake around the value the getter returns. The linear ease spreads the points evenly
// over the duration; SetEase on the handle can still change that.
Tween MakeShake(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                bool snapping, bool fadeOut, std::function<TweenValue()> get,
                std::function<void(const TweenValue&)> set) {
    auto c = NewCore(t, duration);
    c->kind = TweenCore::Kind::Shake;
    c->getter = std::move(get);
    c->setter = std::move(set);
    c->strength = strength;
    c->vibrato = vibrato;
    c->randomness = randomness;
    c->snapping = snapping;
    c->fadeOut = fadeOut;
    c->ease = Ease::Linear;
    return TweenManager::Add(std::move(c));
}
// The waypoints are copied, so the caller's vector need not outlive this call. The target's own
// position becomes the first path point when the tween starts.
Tween MakePath(Transform* t, const std::vector<Vector3>& wps, float duration, PathType type,
               int resolution, bool local) {
    auto c = NewCore(t, duration);
    c->kind = TweenCore::Kind::Path;
    c->getter = local ? LocalPos(t) : Pos(t);
    if (local)
        c->setter = [t](const TweenValue& v) { t->SetLocalPosition(v.AsVector3()); };
    else
        c->setter = [t](const TweenValue& v) { t->SetPosition(v.AsVector3()); };
    c->waypoints = wps;
    c->pathType = type;
    c->resolution = resolution;
    return TweenManager::Add(std::move(c));
}
// Blends the three Euler angles separately rather than as a quaternion, which is what makes turns
// beyond 360 degrees possible.
Tween MakeRotate(Transform* t, const Vector3& end, float duration, RotateMode mode, bool local) {
    auto c = NewCore(t, duration);
    c->kind = TweenCore::Kind::Rotate;
    c->rotateMode = mode;
    if (local) {
        c->getter = [t] { return TweenValue::Of(t->localEulerAngles()); };
        c->setter = [t](const TweenValue& v) { t->SetLocalEulerAngles(v.AsVector3()); };
    } else {
        c->getter = [t] { return TweenValue::Of(t->eulerAngles()); };
        c->setter = [t](const TweenValue& v) { t->SetEulerAngles(v.AsVector3()); };
    }
    c->end = TweenValue::Of(end);
    return TweenManager::Add(std::move(c));
}
}  // namespace

Tween DOMove(Transform* t, const Vector3& end, float d) {
    return Lerp(
        t, Pos(t), [t](const TweenValue& v) { t->SetPosition(v.AsVector3()); }, TweenValue::Of(end),
        d);
}
Tween DOMoveX(Transform* t, float end, float d) {
    return Lerp(
        t, [t] { return TweenValue::Of(t->position().x); },
        [t](const TweenValue& v) {
            // Reads the position again on every step and replaces x alone, so a DOMoveY or another
            // change to y or z can run on the same transform at the same time.
            Vector3 p = t->position();
            p.x = v.AsFloat();
            t->SetPosition(p);
        },
        TweenValue::Of(end), d);
}
Tween DOMoveY(Transform* t, float end, float d) {
    return Lerp(
        t, [t] { return TweenValue::Of(t->position().y); },
        [t](const TweenValue& v) {
            Vector3 p = t->position();
            p.y = v.AsFloat();
            t->SetPosition(p);
        },
        TweenValue::Of(end), d);
}
Tween DOLocalMove(Transform* t, const Vector3& end, float d) {
    return Lerp(
        t, LocalPos(t), [t](const TweenValue& v) { t->SetLocalPosition(v.AsVector3()); },
        TweenValue::Of(end), d);
}
Tween DOLocalMoveX(Transform* t, float end, float d) {
    return Lerp(
        t, [t] { return TweenValue::Of(t->localPosition().x); },
        [t](const TweenValue& v) {
            // As in DOMoveX, the other axes are read fresh, so tweens on separate axes do not
            // overwrite each other.
            Vector3 p = t->localPosition();
            p.x = v.AsFloat();
            t->SetLocalPosition(p);
        },
        TweenValue::Of(end), d);
}
Tween DOLocalMoveY(Transform* t, float end, float d) {
    return Lerp(
        t, [t] { return TweenValue::Of(t->localPosition().y); },
        [t](const TweenValue& v) {
            Vector3 p = t->localPosition();
            p.y = v.AsFloat();
            t->SetLocalPosition(p);
        },
        TweenValue::Of(end), d);
}
Tween DOScale(Transform* t, const Vector3& end, float d) {
    return Lerp(
        t, [t] { return TweenValue::Of(t->localScale()); },
        [t](const TweenValue& v) { t->SetLocalScale(v.AsVector3()); }, TweenValue::Of(end), d);
}
Tween DOScale(Transform* t, float end, float d) {
    return DOScale(t, Vector3{end, end, end}, d);
}
Tween DORotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return MakeRotate(t, end, d, mode, false);
}
Tween DOLocalRotate(Transform* t, const Vector3& end, float d, RotateMode mode) {
    return MakeRotate(t, end, d, mode, true);
}

// Works on the local position, so a moving parent still carries the shaking object along.
Tween DOShakePosition(Transform* t, float d, const Vector3& s, int vib, float rnd, bool snap,
                      bool fade) {
    return MakeShake(t, d, s, vib, rnd, snap, fade, LocalPos(t),
                     [t](const TweenValue& v) { t->SetLocalPosition(v.AsVector3()); });
}
Tween DOShakePosition(Transform* t, float d, float s, int vib, float rnd, bool snap, bool fade) {
    // A single strength shakes x and y and leaves z still.
    return DOShakePosition(t, d, Vector3{s, s, 0}, vib, rnd, snap, fade);
}
Tween DOShakeScale(Transform* t, float d, const Vector3& s, int vib, float rnd, bool fade) {
    return MakeShake(
        t, d, s, vib, rnd, false, fade, [t] { return TweenValue::Of(t->localScale()); },
        [t](const TweenValue& v) { t->SetLocalScale(v.AsVector3()); });
}
Tween DOShakeScale(Transform* t, float d, float s, int vib, float rnd, bool fade) {
    // The same strength on every axis, though the offsets differ per axis, so the shape is
    // stretched and squeezed rather than scaled evenly.
    return DOShakeScale(t, d, Vector3{s, s, s}, vib, rnd, fade);
}
Tween DOShakeRotation(Transform* t, float d, const Vector3& s, int vib, float rnd, bool fade) {
    return MakeShake(
        t, d, s, vib, rnd, false, fade, [t] { return TweenValue::Of(t->localEulerAngles()); },
        [t](const TweenValue& v) { t->SetLocalEulerAngles(v.AsVector3()); });
}
Tween DOShakeRotation(Transform* t, float d, float s, int vib, float rnd, bool fade) {
    // A single strength turns about z alone.
    return DOShakeRotation(t, d, Vector3{0, 0, s}, vib, rnd, fade);
}
Tween DOPath(Transform* t, const std::vector<Vector3>& wps, float d, PathType type, PathMode,
             int res) {
    return MakePath(t, wps, d, type, res, false);
}
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& wps, float d, PathType type, PathMode,
                  int res) {
    return MakePath(t, wps, d, type, res, true);
}

Tween DOAnchorPos(RectTransform* rt, const Vector2& end, float d) {
    return Lerp(
        rt,
        [rt] {
            const Vector2 a = rt->anchoredPosition();
            // Two-component values travel in the first two slots of a TweenValue; z is 0 at both
            // ends.
            return TweenValue::Of(Vector3{a.x, a.y, 0});
        },
        [rt](const TweenValue& v) {
            rt->SetAnchoredPosition({v.v[0], v.v[1]});
        },
        TweenValue::Of(Vector3{end.x, end.y, 0}), d);
}
Tween DOSizeDelta(RectTransform* rt, const Vector2& end, float d) {
    return Lerp(
        rt,
        [rt] {
            const Vector2 a = rt->sizeDelta();
            return TweenValue::Of(Vector3{a.x, a.y, 0});
        },
        [rt](const TweenValue& v) {
            rt->SetSizeDelta({v.v[0], v.v[1]});
        },
        TweenValue::Of(Vector3{end.x, end.y, 0}), d);
}
Tween DOFade(Graphic* g, float a, float d) {
    return Lerp(
        g, [g] { return TweenValue::Of(g->color().a); },
        [g](const TweenValue& v) { g->SetAlpha(v.AsFloat()); }, TweenValue::Of(a), d);
}
Tween DOFade(CanvasGroup* g, float a, float d) {
    return Lerp(
        g, [g] { return TweenValue::Of(g->alpha); },
        [g](const TweenValue& v) { g->alpha = v.AsFloat(); }, TweenValue::Of(a), d);
}
Tween DOFade(SpriteRenderer* s, float a, float d) {
    // Reads and writes alpha alone, so a colour change made elsewhere during the fade is kept.
    return Lerp(
        s, [s] { return TweenValue::Of(s->color.a); },
        [s](const TweenValue& v) { s->color.a = v.AsFloat(); }, TweenValue::Of(a), d);
}
Tween DOColor(Graphic* g, const Color& c, float d) {
    return Lerp(
        g, [g] { return TweenValue::Of(g->color()); },
        [g](const TweenValue& v) { g->SetColor(v.AsColor()); }, TweenValue::Of(c), d);
}
Tween DOColor(SpriteRenderer* s, const Color& c, float d) {
    return Lerp(
        s, [s] { return TweenValue::Of(s->color); },
        [s](const TweenValue& v) { s->color = v.AsColor(); }, TweenValue::Of(c), d);
}
Tween DOFillAmount(Image* image, float end, float d) {
    return Lerp(
        image, [image] { return TweenValue::Of(image->fillAmount()); },
        [image](const TweenValue& v) { image->SetFillAmount(v.AsFloat()); }, TweenValue::Of(end),
        d);
}
Tween DOOrthoSize(Camera* cam, float end, float d) {
    return Lerp(
        cam, [cam] { return TweenValue::Of(cam->orthographicSize); },
        [cam](const TweenValue& v) { cam->orthographicSize = v.AsFloat(); }, TweenValue::Of(end),
        d);
}

int DOKill(const Object* target, bool complete) {
    return TweenManager::Kill(target, complete);
}
int DOComplete(const Object* target) {
    return TweenManager::Complete(target);
}

}  // namespace engine
