#include "ui/MoveSampleMatchMake.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

namespace forest {

void MoveSampleMatchMake::Awake() {
    Collect();
}

void MoveSampleMatchMake::Collect() {
    if (collected_) return;
    collected_ = true;
    for (PathsMatchMake* coin : gameObject()->GetComponentsInChildren<PathsMatchMake>(true))
        _obj.emplace_back(coin);
}

void MoveSampleMatchMake::OnDisable() {
    for (auto& coin : _obj) {
        if (auto* c = coin.TryGet()) c->SwitchOff();
    }
}

void MoveSampleMatchMake::StartParticle() {
    Collect();
    for (auto& coin : _obj) {
        if (auto* c = coin.TryGet()) c->SwitchOff();
    }
    StartCoroutine(Burst());
}

// Each step waits for its time from the launch, so frame lag does not add up over a burst.
engine::Routine MoveSampleMatchMake::Burst() {
    const double start = engine::Time::time();
    for (std::size_t i = 0; i < _obj.size(); ++i) {
        co_await engine::WaitForSeconds(start + kFirstCoin + rate * static_cast<double>(i) -
                                        engine::Time::time());
        if (auto* c = _obj[i].TryGet()) c->gameObject()->SetActive(true);
    }
}

// At the first switch-off or switch-on: a coin switched off before it ever flew keeps its scene
// place as its start.
void PathsMatchMake::SetUp() {
    if (startPos) return;
    startPos = transform()->position();
    waypoints[0] = *startPos;
    if (!_image) _image = GetComponent<engine::Image>();
    if (!audio) audio = GetComponent<engine::AudioSource>();
}

void PathsMatchMake::Reset() {
    engine::DOKill(transform());
    if (auto* image = _image.TryGet()) {
        engine::DOKill(image);
        image->SetAlpha(0);
    }
    transform()->SetPosition(waypoints[0]);
}

void PathsMatchMake::SwitchOff() {
    SetUp();
    gameObject()->SetActive(false);
    Reset();
}

void PathsMatchMake::OnDisable() {
    Reset();
}

void PathsMatchMake::OnEnable() {
    SetUp();
    transform()->SetPosition(*startPos);
    waypoints[0] = *startPos;
    if (auto* to = target.TryGet()) waypoints[1] = to->position();
    if (auto* image = _image.TryGet()) {
        image->SetAlpha(0);
        engine::DOFade(image, 1, kFadeIn).SetEase(engine::Ease::InQuint);
    }
    StartCoroutine(Steps());
}

engine::Routine PathsMatchMake::Steps() {
    const double on = engine::Time::time();
    co_await engine::WaitForSeconds(kFlightAt);
    // The path runs from where the coin is, which is the first waypoint.
    engine::DOPath(transform(), {waypoints[1], waypoints[2]}, kFlight, pathType,
                   engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::InOutSine);
    co_await engine::WaitForSeconds(on + kFlightAt + kFadeOutAfterFlight - engine::Time::time());
    if (auto* image = _image.TryGet())
        engine::DOFade(image, 0, kFadeOut).SetEase(engine::Ease::Linear);
    if (auto* sound = audio.TryGet()) sound->Play();
}

}  // namespace forest
