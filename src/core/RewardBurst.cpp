#include "core/RewardBurst.h"

#include "core/CurancyManager.h"
#include "engine/Time.h"

namespace forest {

namespace {
// A flyer is switched on, flies 1 s, fades out, and tells the wallet 1.05 s after switch-on.
constexpr double kFirstFlyer = 0.5;
constexpr double kArrival = 1.05;
}  // namespace

void StandInBurst::StartParticle(engine::Vector3 position) {
    starts.push_back(position);
    StartCoroutine(Burst());
}

engine::Routine StandInBurst::Burst() {
    co_await engine::WaitForSeconds(kFirstFlyer);
    for (int i = 0; i < flyers; ++i) {
        StartCoroutine(Fly());
        co_await engine::WaitForSeconds(rate);
    }
}

engine::Routine StandInBurst::Fly() {
    co_await engine::WaitForSeconds(kArrival);
    arrivals.push_back(engine::Time::time());
    if (auto* wallet = CurancyManager::Instance()) wallet->Anim(gold);
}

}  // namespace forest
