/*
 * Turns the ad network's rewarded-video callbacks into calls on the attached video manager. Each
 * callback goes through Post, which queues a small action; the shown and clicked callbacks queue
 * one that does nothing.
 */
#include "items/AppodealVideoAds.h"

#include "engine/MainThread.h"
#include "items/VideoConfig.h"

namespace forest {

void AppodealVideoAds::Attach(VideoConfig* owner) {
    owner_ = owner;
    ownerRef_ = engine::Ref<VideoConfig>(owner);
}

void AppodealVideoAds::OnDestroy() {
    platform::AdCacheNetwork::ClearRewardedVideoCallbacks(this);
}

template <class F>
void AppodealVideoAds::Post(F action) {
    if (!owner_) return;
    // The lambda captures this local handle instead of this, so the queued action never touches
    // the listener when it runs.
    engine::Ref<VideoConfig> owner = ownerRef_;
    engine::MainThread::Post(owner, [owner, action] {
        if (auto* v = owner.TryGet()) action(*v);
    });
}

void AppodealVideoAds::onRewardedVideoLoaded(bool /*precache*/) {
    // Set ahead of the queued action, so the flag can already read true before AppodealLoaded has
    // run.
    if (owner_) owner_->appdealReady = true;
    Post([](VideoConfig& v) { v.AppodealLoaded(); });
}

void AppodealVideoAds::onRewardedVideoFailedToLoad() {
    Post([](VideoConfig& v) { v.AppodealFailedToLoad(); });
}

void AppodealVideoAds::onRewardedVideoShowFailed() {
    Post([](VideoConfig& v) { v.AppodealShowFailed(); });
}

void AppodealVideoAds::onRewardedVideoShown() {
    Post([](VideoConfig&) {});
}

void AppodealVideoAds::onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {
    Post([](VideoConfig& v) { v.AppodealFinished(); });
}

void AppodealVideoAds::onRewardedVideoClosed(bool /*finished*/) {
    Post([](VideoConfig& v) { v.AppodealClosed(); });
}

void AppodealVideoAds::onRewardedVideoExpired() {
    Post([](VideoConfig& v) { v.AppodealExpired(); });
}

void AppodealVideoAds::onRewardedVideoClicked() {
    Post([](VideoConfig&) {});
}

}  // namespace forest
