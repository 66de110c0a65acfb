/*
 * Launches reward flyers one after another and runs each one's flight. StartParticle places the
 * spawner and switches all flyers off, then Burst activates them in turn; activation alone starts
 * a flight, through Paths::OnEnable. That builds the waypoints, starts the path and fade tweens,
 * and runs Steps, which fades the flyer out and finally triggers the wallet's animation.
 */
#include "ui/MoveSample.h"

#include "core/CurancyManager.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

namespace forest {

void MoveSample::Awake() {
    Collect();
}

void MoveSample::Collect() {
    if (collected_) return;
    collected_ = true;
    for (Paths* flyer : gameObject()->GetComponentsInChildren<Paths>(true))
        _obj.emplace_back(flyer);
}

void MoveSample::OnDisable() {
    for (auto& flyer : _obj) {
        if (auto* f = flyer.TryGet()) f->SwitchOff();
    }
}

void MoveSample::StartParticle(engine::Vector3 position) {
    Collect();
    if (auto* sound = audio.TryGet()) sound->Play();
    // Must precede the burst, because a flyer takes its start from its parent's position when it
    // is switched on.
    transform()->SetPosition(position);
    // Flights start from OnEnable, so flyers left on by an earlier burst have to be off before
    // Burst switches them on.
    for (auto& flyer : _obj) {
        if (auto* f = flyer.TryGet()) f->SwitchOff();
    }
    StartCoroutine(Burst());
}

// Each step waits for its time from the launch, so frame lag does not add up over a burst.
engine::Routine MoveSample::Burst() {
    const double start = engine::Time::time();
    // With a rate of 0.1, flyers are due 0.5, 0.6 and 0.7 s after the launch. If the second comes
    // late at 0.65, the next wait shrinks to 0.05.
    for (std::size_t i = 0; i < _obj.size(); ++i) {
        co_await engine::WaitForSeconds(start + kFirstFlyer + rate * static_cast<double>(i) -
                                        engine::Time::time());
        if (auto* f = _obj[i].TryGet()) f->gameObject()->SetActive(true);
    }
}

const char* Paths::BarTag() const {
    if (gold) return kCoinBar;
    return item ? kEventBar : kTicketBar;
}

void Paths::SetUp() {
    if (setUp_) return;
    // Set before the lookup, so a missing bar is searched for and warned about once, not on every
    // flight.
    setUp_ = true;
    if (!target) {
        if (auto* bar = engine::GameObject::FindWithTag(BarTag()))
            target = bar->transform();
        else
            engine::log().warn("Reward flyer {}: no object tagged {}", name(), BarTag());
    }
    if (!_image) _image = GetComponent<engine::Image>();
    if (!audio) audio = GetComponent<engine::AudioSource>();
}

void Paths::Reset() {
    // Tweens are killed first; one still running would overwrite the alpha and position set here.
    engine::DOKill(transform());
    if (auto* image = _image.TryGet()) {
        engine::DOKill(image);
        image->SetAlpha(0);
    }
    if (!waypoints.empty()) transform()->SetPosition(waypoints[0]);
}

void Paths::SwitchOff() {
    gameObject()->SetActive(false);
    // Called here as well, so the reset does not depend on OnDisable having fired for a flyer that
    // was already off.
    Reset();
}

void Paths::OnDisable() {
    Reset();
}

void Paths::OnEnable() {
    SetUp();
    engine::Transform* t = transform();
    const engine::Vector3 start = t->parent() ? t->parent()->position() : t->position();
    t->SetPosition(start);
    // Without a bar the path ends where it began.
    const engine::Vector3 bar = target ? target->position() : start;
    // The middle point lies near the bar's x but only about 1 above the start. From (0, 0) to a
    // bar at (4, 6), its x is 3.5 to 4.5 and its y 0.5 to 1.5, so the flyer moves sideways first,
    // then up.
    waypoints = {start,
                 {bar.x + engine::Random::Range(-kSpread, kSpread),
                  start.y + 1 + engine::Random::Range(-kSpread, kSpread), start.z},
                 bar};
    // The path runs from where the flyer is, which is the first waypoint.
    engine::DOPath(t, {waypoints[1], waypoints[2]}, kFlight, pathType, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::InQuart);
    if (auto* image = _image.TryGet()) {
        image->SetAlpha(0);
        engine::DOFade(image, 1, kFadeIn).SetEase(engine::Ease::InQuint);
    }
    StartCoroutine(Steps());
}

engine::Routine Paths::Steps() {
    const double on = engine::Time::time();
    co_await engine::WaitForSeconds(kFadeOutAt);
    if (auto* image = _image.TryGet())
        engine::DOFade(image, 0, kFadeOut).SetEase(engine::Ease::InQuint);
    if (auto* sound = audio.TryGet()) sound->Play();
    // Measured from the switch-on: the wait ends at 1.05 s, just after the 1 s flight. If the
    // first wait ended late at 0.85, this one lasts 0.2 s.
    co_await engine::WaitForSeconds(on + kFadeOutAt + kFadeOut - engine::Time::time());
    if (auto* wallet = CurancyManager::Instance()) wallet->Anim(gold);
}

}  // namespace forest
