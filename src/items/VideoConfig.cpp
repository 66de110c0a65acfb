/*
 * Plays a rewarded video for an ad slot and hands the reward to that slot's owner. GetAdsConfig
 * must succeed first, since it brings the ranks and starts the networks. Each ShowAd call tries
 * just one network, the enabled one whose rank equals sortChek; a failure ends the attempt and
 * moves sortChek, so the next rank is tried on the player's next request. The first and third
 * networks run under a give-up timer that their callbacks stop. Rewards from all three networks
 * meet in Grant.
 */
#include "items/VideoConfig.h"

#include <exception>
#include <sstream>
#include <stdexcept>

#include "engine/JsonNode.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "items/AppodealVideoAds.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "items/VideoAdsManager.h"
#include "platform/AdCacheNetwork.h"
#include "platform/AdZoneNetwork.h"

namespace forest {
namespace {

using platform::AdCacheNetwork;
using platform::AdPlacementNetwork;
using platform::AdZoneNetwork;

// Stand-in defaults of the forms the networks issue; a build sets the real ones.
std::string Ids(const std::string& stem, char last) {
    // Builds the comma list that Split takes apart, one id per slot. Stem "ab" with last '0' gives
    // "ab0,ab1" and so on up to "ab6".
    std::string list;
    for (int slot = 0; slot < VideoConfig::kSlots; ++slot) {
        if (slot) list += ',';
        list += stem + static_cast<char>(last + slot);
    }
    return list;
}

const engine::SettingKey<std::string> kTapselKey{"ads.network1.key", std::string(70, 'k')};
const engine::SettingKey<std::string> kTapselZones{"ads.network1.zones",
                                                   Ids(std::string(23, '0'), '0')};
const engine::SettingKey<std::string> kAppodealKey{"ads.network2.key", std::string(48, '0')};
const engine::SettingKey<std::string> kAdiveryAppId{"ads.network3.appId",
                                                    "00000000-0000-0000-0000-000000000000"};
const engine::SettingKey<std::string> kAdiveryPlacements{
    "ads.network3.placements", Ids("00000000-0000-0000-0000-00000000000", '0')};

// The position in the list is the slot. Slots beyond a short list stay empty, extra ids are
// ignored, and spaces are kept as part of an id.
std::array<std::string, VideoConfig::kSlots> Split(const std::string& list) {
    std::array<std::string, VideoConfig::kSlots> ids;
    std::stringstream in(list);
    std::string id;
    for (auto& slot : ids) {
        if (!std::getline(in, id, ',')) break;
        slot = id;
    }
    return ids;
}

MenuPresenter* Menu() {
    return GamePorts::Menu();
}

}  // namespace

VideoAdIds VideoAdIds::FromSettings() {
    const auto settings = engine::Settings::Current();
    // Filled by position, so this order must follow the members of VideoAdIds. Two swapped strings
    // would still compile.
    return {settings.Get(kTapselKey), Split(settings.Get(kTapselZones)), settings.Get(kAppodealKey),
            settings.Get(kAdiveryAppId), Split(settings.Get(kAdiveryPlacements))};
}

// Static like ShowErrorPanel, so the network callbacks can call it without going through the
// object.
void VideoConfig::HideOverlay() {
    if (auto* menu = Menu()) menu->HideLoading();
}

void VideoConfig::ShowErrorPanel() {
    if (auto* menu = Menu()) menu->ShowError();
}

void VideoConfig::ShowNoVideo() {
    if (auto* popUp = noVideo.TryGet()) popUp->SetActive(true);
}

// Only the second network's callbacks are removed here. Those of the other two hold a Ref and do
// nothing once it no longer resolves.
void VideoConfig::OnDestroy() {
    // No callback of the second network reaches this object after it is gone.
    if (auto* ads = AppodealVideoAds.TryGet()) AdCacheNetwork::ClearRewardedVideoCallbacks(ads);
    Singleton::OnDestroy();
}

void VideoConfig::GetAdsConfig() {
    engine::Forget(RunGetAdsConfig());
}

engine::Task<void> VideoConfig::RunGetAdsConfig() {
    // Set only after a reply has arrived, so a failed request can be repeated by calling
    // GetAdsConfig again.
    if (_ConfigGenerate) co_return;
    try {
        // ItemPorts' call re-authenticates a lapsed session first and goes on whatever it yields.
        const auto reply =
            engine::JsonNode::FromJson(co_await ItemPorts::Current().Call("configeVideoAds", ""));
        _ConfigGenerate = true;
        tapselActivated = reply["tapselStatus"].AsBool();
        appodealActivated = reply["appodealStatus"].AsBool();
        adiveryActivated = reply["adiveryStatus"].AsBool();
        // Ranks are compared with sortChek, which starts at 1, so a network ranked 0 is not
        // reached.
        tapselSort = reply["tapselSort"].AsInt();
        appodealSort = reply["appodealSort"].AsInt();
        adiverySort = reply["adiverySort"].AsInt();
        // The highest rank in use: ShowAd wraps sortChek to 1 once it exceeds this.
        indexSaveConfig = reply["indexSave"].AsInt();
        InitializeAdConfig();
    } catch (const std::exception& e) {
        engine::log().warn("configeVideoAds failed: {}", e.what());
        HideOverlay();
        ShowErrorPanel();
    }
}

void VideoConfig::InitializeAdConfig() {
    // Only the second network's setup depends on its flag. The other two are set up regardless,
    // and ShowAd checks their flags before using them.
    if (appodealActivated) InitWithConsent();
    AdPlacementNetwork::Configure(ids.adiveryAppId);
    // The member shares ownership, which keeps the listener alive at least as long as this object
    // holds it.
    listener = std::make_shared<AdPlacementNetwork::Listener>();
    // The callbacks can outlive this object, so they capture a Ref and resolve it on each call
    // instead of holding a raw pointer.
    engine::Ref<VideoConfig> self(this);
    listener->onError = [self](const std::string& placementId, const std::string& message) {
        if (auto* v = self.TryGet()) v->OnError(placementId, message);
    };
    listener->onRewardedLoaded = [self](const std::string& placementId) {
        if (auto* v = self.TryGet()) v->OnRewardedLoaded(placementId);
    };
    listener->onRewardedClosed = [self](const AdPlacementNetwork::Reward& reward) {
        if (auto* v = self.TryGet()) v->OnRewardedClosed(reward);
    };
    // Added before the first placement is prepared, so that an early load or error has a receiver.
    AdPlacementNetwork::AddListener(listener);
    // Every slot is prepared ahead because LoadAdivery shows only what is already loaded and does
    // not wait for a load.
    for (const auto& placement : ids.adiveryPlacements)
        AdPlacementNetwork::PrepareRewardedAd(placement);
    AdZoneNetwork::Initialize(ids.tapselKey);
}

void VideoConfig::InitWithConsent() {
    AdCacheNetwork::SetTesting(false);
    AdCacheNetwork::DisableLocationPermissionCheck();
    AdCacheNetwork::SetChildDirectedTreatment(false);
    AdCacheNetwork::SetSharedAdsInstanceAcrossActivities(true);
    // With automatic caching off, each load has to be requested through Cache: once at setup,
    // around each attempt and after a finished video. It is set before Initialize so that it holds
    // from the start.
    AdCacheNetwork::SetAutoCache(AdCacheNetwork::kRewardedVideo, false);
    AdCacheNetwork::SetUseSafeArea(true);
    AdCacheNetwork::Initialize(ids.appodealKey,
                               AdCacheNetwork::kRewardedVideo | AdCacheNetwork::kMrec, false);
    if (auto* ads = AppodealVideoAds.TryGet()) {
        // Attached before the callbacks are registered, so the listener knows its target when the
        // first one arrives.
        ads->Attach(this);
        AdCacheNetwork::SetRewardedVideoCallbacks(ads);
        // The network outlives a scene: a video it loaded for the scene before is reported to
        // nobody again, so without this the new scene would pass the network over for good.
        if (AdCacheNetwork::CanShow(AdCacheNetwork::kRewardedVideo)) appdealReady = true;
    } else {
        engine::log().warn("VideoConfig: no listener for the second network in the scene");
    }
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
}

void VideoConfig::ShowAd(int index) {
    // The second network's callbacks carry no slot, so AppodealFinished takes it from here.
    indexVideo = index;
    // Passes over the second network while it has no video ready. With appodealSort 2 and sortChek
    // 2 this gives 3, and if indexSaveConfig is 2 the next line wraps it to 1, so the two lines
    // must stay in this order.
    if (!appdealReady && sortChek == appodealSort) sortChek = appodealSort + 1;
    if (sortChek > indexSaveConfig) sortChek = 1;
    liveAttempt_ = 0;  // an earlier first-network attempt is superseded
    try {
        if (index == 0) {
            // Slot 0 belongs to the gift, and no video is started for it while videoTimeShow is
            // set.
            auto* gift = Gift::Instance();
            if (gift && gift->videoTimeShow) {
                HideOverlay();
                return;
            }
        }
        if (tapselActivated && tapselSort == sortChek) {
            // Set before the load begins, so that IsShowing already reports the attempt when the
            // ad takes over the screen.
            videoPlay = true;
            LoadAd(index);
        } else if (appodealActivated && appodealSort == sortChek) {
            // Sets videoPlay itself, as it knows at once whether there is something to show.
            AppodealAttempt();
        } else if (adiveryActivated && adiverySort == sortChek) {
            videoPlay = true;
            LoadAdivery(index);
        } else {
            videoPlay = false;
            HideOverlay();
            ShowNoVideo();
        }
    } catch (const std::exception& e) {
        engine::log().warn("ShowAd failed: {}", e.what());
        HideOverlay();
        ShowNoVideo();
        videoPlay = false;
    }
}

// --- first network -------------------------------------------------------------------------

void VideoConfig::StartGiveUp() {
    // The name is the handle that StopGiveUp cancels by, so the two strings must match.
    Invoke(
        "CancelVideo", [this] { CancelVideo(); }, kGiveUpSeconds);
}

void VideoConfig::StopGiveUp() {
    CancelInvoke("CancelVideo");
}

void VideoConfig::CancelVideo() {
    // Zero is not used as an attempt number, because Request increments before it assigns. A
    // response that arrives after the give-up therefore matches nothing.
    liveAttempt_ = 0;
    HideOverlay();
    ShowNoVideo();
}

void VideoConfig::LoadAd(int AdPos) {
    // Started before the range check, so that a slot outside 0 to 6 also ends in noVideo after
    // seven seconds instead of leaving the overlay up.
    StartGiveUp();
    if (AdPos < 0 || AdPos >= kSlots) return;  // the give-up timer ends the attempt
    Request(ids.tapselZones[static_cast<std::size_t>(AdPos)]);
}

void VideoConfig::Request(const std::string& ZONE_ID) {
    // Numbers the attempt so that its response can be told from older ones. If request 1 is given
    // up and request 2 is running, the answer to 1 finds liveAttempt_ at 2 and is dropped instead
    // of opening a second video.
    const std::uint64_t attempt = liveAttempt_ = ++attempt_;
    engine::Ref<VideoConfig> self(this);
    AdZoneNetwork::RequestRewardedAd(
        ZONE_ID, {[self, attempt](const std::string& zoneId) {
                      auto* v = self.TryGet();
                      if (!v) return;
                      if (v->liveAttempt_ != attempt) {
                          engine::log().info("video network 1: late response ignored");
                          return;
                      }
                      engine::log().info("on response slot {}", v->SlotOfZone(zoneId));
                      v->Show(zoneId);
                      // The answer came in time, and the timer would otherwise raise noVideo over
                      // the ad.
                      v->StopGiveUp();
                  },
                  [self](const std::string& message) {
                      auto* v = self.TryGet();
                      if (!v) return;
                      engine::log().info("Error {}", message);
                      HideOverlay();
                      ShowErrorPanel();
                      // The next ShowAd call starts from the following rank; nothing is retried
                      // here.
                      ++v->sortChek;
                      v->StopGiveUp();
                  }});
}

// Closing and reward both do the full cleanup, so neither relies on the other having run. Only the
// reward callback grants anything or resets the rank.
void VideoConfig::Show(const std::string& ZONE_ID) {
    engine::Ref<VideoConfig> self(this);
    AdZoneNetwork::ShowAd(ZONE_ID,
                          {[self](const std::string& zoneId) {
                               if (auto* v = self.TryGet())
                                   engine::log().info("onOpenAd slot {}", v->SlotOfZone(zoneId));
                           },
                           [self](const std::string& zoneId) {
                               auto* v = self.TryGet();
                               if (!v) return;
                               engine::log().info("onCloseAd slot {}", v->SlotOfZone(zoneId));
                               HideOverlay();
                               v->videoPlay = false;
                               v->StopGiveUp();
                           },
                           [self](const std::string& zoneId) {
                               auto* v = self.TryGet();
                               if (!v) return;
                               engine::log().info("onReward slot {}", v->SlotOfZone(zoneId));
                               HideOverlay();
                               v->videoPlay = false;
                               v->StopGiveUp();
                               v->sortChek = 1;
                               // The slot comes from the rewarded zone and not from indexVideo,
                               // which a later ShowAd call may have changed.
                               Grant(v->SlotOfZone(zoneId));
                           },
                           [self](const std::string& message) {
                               engine::log().info("onError {}", message);
                               auto* v = self.TryGet();
                               if (!v) return;
                               HideOverlay();
                               ShowErrorPanel();
                               v->videoPlay = false;
                               ++v->sortChek;
                               v->StopGiveUp();
                           }});
}

// --- second network ------------------------------------------------------------------------

void VideoConfig::AppodealAttempt() {
    // Asks for a load but does not wait for it. The check below mostly succeeds on a video cached
    // earlier.
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    if (AdCacheNetwork::CanShow(AdCacheNetwork::kRewardedVideo)) {
        videoPlay = true;
        // No give-up timer runs for this network; its callbacks end the attempt.
        AdCacheNetwork::Show(AdCacheNetwork::kRewardedVideo);
        return;
    }
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    // Nothing to show: end the attempt visibly rather than leave the overlay up for good.
    engine::log().info("video network 2: nothing to show");
    videoPlay = false;
    HideOverlay();
    ShowNoVideo();
}

// Does not touch appdealReady, which the listener sets on the network's own thread.
void VideoConfig::AppodealLoaded() {
    engine::log().info("Video loaded");
}

void VideoConfig::AppodealFailedToLoad() {
    appdealReady = false;
    // Takes the network out of the ranking. The flag is read from the server only once, so it is
    // not switched on again by a later GetAdsConfig.
    appodealActivated = false;
    HideOverlay();
    // A load can fail in the background while another network is due, and moving the pointer then
    // would skip that one.
    if (sortChek == appodealSort) ++sortChek;
}

// The player was waiting for this video, so unlike a failed load it raises the error panel.
void VideoConfig::AppodealShowFailed() {
    HideOverlay();
    videoPlay = false;
    appdealReady = false;
    ShowErrorPanel();
    ++sortChek;
}

void VideoConfig::AppodealFinished() {
    // Cleared before the new load is requested. In the other order, a load completing on the
    // network's thread could have its "ready" overwritten.
    appdealReady = false;
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    HideOverlay();
    videoPlay = false;
    sortChek = 1;
    Grant(indexVideo);
}

// Closing grants nothing and leaves sortChek alone; the reward belongs to AppodealFinished.
void VideoConfig::AppodealClosed() {
    HideOverlay();
    appdealReady = false;
    videoPlay = false;
}

// An expired video can no longer be shown, so it is treated like a failed show and the next rank
// is up.
void VideoConfig::AppodealExpired() {
    HideOverlay();
    videoPlay = false;
    ShowErrorPanel();
    appdealReady = false;
    ++sortChek;
}

// --- third network -------------------------------------------------------------------------

void VideoConfig::LoadAdivery(int AdPos) {
    StartGiveUp();
    if (AdPos < 0 || AdPos >= kSlots) return;  // the give-up timer ends the attempt
    const auto& placement = ids.adiveryPlacements[static_cast<std::size_t>(AdPos)];
    // Each placement is loaded ahead of time, so the answer is known at once. One that is not
    // loaded counts as a failure of this rank.
    if (AdPlacementNetwork::IsLoaded(placement)) {
        AdPlacementNetwork::ShowRewardedAd(placement);
        return;
    }
    // The overlay stays up until the give-up timer shows `noVideo`.
    ShowErrorPanel();
    videoPlay = false;
    ++sortChek;
}

void VideoConfig::OnError(const std::string& /*placementId*/, const std::string& message) {
    engine::log().info("video network 3 error: {}", message);
    HideOverlay();
    ShowErrorPanel();
    videoPlay = false;
    // Moves on by one rank, as after a failure of the first network.
    ++sortChek;
    StopGiveUp();
}

// Nothing to record, because LoadAdivery asks IsLoaded at the moment of showing.
void VideoConfig::OnRewardedLoaded(const std::string& /*placementId*/) {}

void VideoConfig::OnRewardedClosed(const AdPlacementNetwork::Reward& reward) {
    HideOverlay();
    videoPlay = false;
    StopGiveUp();
    // Taken from the placement that was closed, so the reward does not depend on which slot was
    // requested last.
    const int slot = SlotOfPlacement(reward.placementId);
    // A video closed early grants nothing and keeps sortChek, so the next attempt returns to this
    // network.
    if (reward.isRewarded) {
        sortChek = 1;
        Grant(slot);
    }
    // Prepared again either way: a placement left unprepared fails for the rest of the run.
    if (slot >= 0) AdPlacementNetwork::PrepareRewardedAd(reward.placementId);
}

// --- grants --------------------------------------------------------------------------------

int VideoConfig::SlotOfZone(const std::string& zoneId) const {
    // The first match wins, so each slot needs its own id. If slots 2 and 4 shared one, both would
    // grant slot 2's Dice3.
    for (int slot = 0; slot < kSlots; ++slot)
        if (ids.tapselZones[static_cast<std::size_t>(slot)] == zoneId) return slot;
    return -1;
}

// Follows the same rule for the third network. The -1 of an unknown id reaches the default case of
// Grant.
int VideoConfig::SlotOfPlacement(const std::string& placementId) const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (ids.adiveryPlacements[static_cast<std::size_t>(slot)] == placementId) return slot;
    return -1;
}

// Hands the reward to the manager that owns the item. Slots 1 to 5 buy a fixed card, and a card
// that cannot be found is passed over silently.
void VideoConfig::Grant(int slot) {
    auto dice = [](const char* name) {
        auto* manager = DiceManager::Instance();
        if (auto* card = manager ? manager->Find(name) : nullptr) card->Buy();
    };
    auto suit = [](const char* name) {
        auto* manager = SuitManager::Instance();
        if (auto* card = manager ? manager->Find(name) : nullptr) card->Buy();
    };
    switch (slot) {
        case 0:
            // The gift handles its own reward, so no card is bought here.
            if (auto* gift = Gift::Instance()) gift->GetDailyVideo();
            break;
        case 1: {
            auto* manager = PetManager::Instance();
            if (auto* card = manager ? manager->Find("Pet0") : nullptr) card->Buy();
            break;
        }
        case 2:
            dice("Dice3");
            break;
        case 3:
            dice("Dice5");
            break;
        case 4:
            suit("BoyOral");
            break;
        case 5:
            suit("GirlOral");
            break;
        case 6:
            // Slot 6 gives no item. It counts one view for the track in videoIndex, and the item
            // follows once the player claims the full track.
            if (auto* page = VideoAdsManager::Instance()) page->SetVideoSeeToServer();
            break;
        default:
            // Also reached by the -1 of an id without a slot.
            engine::log().info("video reward of no slot: nothing granted");
            break;
    }
}

}  // namespace forest
