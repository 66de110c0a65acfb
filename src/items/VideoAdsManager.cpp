/*
 * Shows five reward tracks and enforces the waits between videos on the device, while the server
 * keeps the count of each track. Opening the page fetches the counts until one fetch succeeds, and
 * DelayShow then paints them through CallBackAds. VideoAdsObj::ShowVideo checks the stored waits,
 * puts its track in videoIndex and starts ad slot 6; the reward comes back through
 * SetVideoSeeToServer, which counts the view locally and reports it. Both track requests read
 * videoIndex, so it must be set before they run. A reply without a usable count throws and ends in
 * Fail.
 */
#include "items/VideoAdsManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/AssetCatalogue.h"
#include "engine/JsonNode.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "items/DiceManager.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "ui/MenuManager.h"
#include "ui/SnapCarousel.h"

namespace forest {
namespace {

// Stored views since the last long wait. The two time keys below hold the second at which a wait
// began, with 0 meaning that none has.
constexpr const char* kVideoShow = "videoShow";
constexpr const char* kLastTimeVideo = "lastTimeVideo";
constexpr const char* kLastTimeVideo30 = "lastTimeVideo30";
constexpr int kTracks = 5;
// Sent as the value of a claim, and read back as the count of a track that is owned.
constexpr int kClaimed = 999;

// A reference that resolves to nothing is skipped, so callers need not check their scene objects
// first.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

// The count of track k in a reply; throws when it is not a number.
int CountOf(const nlohmann::json& reply, int track) {
    const auto node = engine::JsonNode::FromJson(reply)["value"]["item" + std::to_string(track)];
    // Strings pass as well as numbers. Throwing on the rest sends the caller to its error panel
    // instead of painting a count the server never gave.
    if (!node.IsNumber() && !node.IsString())
        throw std::runtime_error("no count for item" + std::to_string(track));
    return node.AsInt();
}

}  // namespace

std::int32_t VideoAdsManager::SystemUtcNow() {
    using namespace std::chrono;
    return static_cast<std::int32_t>(
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::string VideoAdsManager::Payload(int track, int value) {
    // Payload(2, 999) gives {"Num2":999}, and Payload(6, 1) gives {}.
    if (track < 1 || track > kTracks) return "{}";
    return nlohmann::json{{"Num" + std::to_string(track), value}}.dump();
}

void VideoAdsManager::Fail(const std::exception& e, const char* rpc) {
    engine::log().warn("{} failed: {}", rpc, e.what());
    // The menu may be absent, in which case the failure is only logged.
    if (auto* menu = MenuManager::Instance()) {
        menu->HideLoading();
        menu->ShowError();
    }
}

void VideoAdsManager::GetVideoConfig() {
    // Sampled once per opening. WriteCountdown measures against this value, also when it runs
    // later from the fetch, so the text is a snapshot and does not tick.
    newTime = utcNow();
    Show(videoPage, true);
    // Stays false after a failed fetch, so the next opening asks again. Once it is true, the
    // counts change only through ApplyTo.
    if (!_dailyGenerate) {
        engine::Forget(GetDataVideoAds());
        return;
    }
    WriteCountdown();
}

engine::Task<void> VideoAdsManager::GetDataVideoAds() {
    try {
        const auto reply = co_await ItemPorts::Current().Call("getVideoAds", "");
        for (int k = 1; k <= kTracks; ++k) CountOf(reply, k);  // a bad reply applies nothing
        _dailyGenerate = true;
        SetDataDailyGift(reply);
    } catch (const std::exception& e) {
        Fail(e, "getVideoAds");
    }
}

void VideoAdsManager::SetDataDailyGift(const nlohmann::json& reply) {
    DelayShow(reply);
    WriteCountdown();
}

void VideoAdsManager::DelayShow(const nlohmann::json& reply) {
    Show(loading, false);
    // Bounded by the scene's list too, which may hold fewer than five tracks.
    for (int k = 1; k <= kTracks && k <= static_cast<int>(videoAdsObj.size()); ++k) {
        // The count is copied into the callback because the reply is gone by the time the timer
        // fires. The tracks appear one after another: track 1 after 0.30 s, track 5 after 0.50 s.
        Invoke(
            "DelayShow",
            [this, k, count = CountOf(reply, k)] {
                // Looked up when the timer fires, since the track may have been destroyed during
                // the delay.
                auto* track = videoAdsObj[static_cast<std::size_t>(k - 1)].TryGet();
                if (!track) return;
                track->gameObject()->SetActive(true);
                track->CallBackAds(count);
            },
            kRevealDelay + kRevealStep * k);
    }
}

void VideoAdsManager::WriteCountdown() {
    auto* label = time.TryGet();
    if (!label) return;
    const int views = engine::Prefs::GetInt(kVideoShow);
    const int longStart = engine::Prefs::GetInt(kLastTimeVideo30);
    const int shortStart = engine::Prefs::GetInt(kLastTimeVideo);
    // 64-bit sums: a start near the end of the 32-bit range must not wrap.
    const std::int64_t longEnd = static_cast<std::int64_t>(longStart) + kFourHours;
    const std::int64_t shortEnd = static_cast<std::int64_t>(shortStart) + kTenMinutes;
    // The long wait takes precedence when both are stored. A start of 0 must be excluded, as it
    // means no wait rather than one begun in 1970.
    if (views >= kViewsBeforeLongWait && longStart != 0 && newTime < longEnd) {
        // With longStart 1000 the wait ends at 15400; at newTime 8140 r is 7260, shown as 2 hours
        // and 1 minute.
        const std::int64_t r = longEnd - newTime;
        label->SetText(std::to_string(r / 3600) + " ساعت " + std::to_string(r / 60 % 60) +
                       " دقیقه تا نمايش ويديو بعدي...");
    } else if (shortStart != 0 && newTime < shortEnd) {
        // With shortStart 1000 the wait ends at 1600; at newTime 1475 r is 125, shown as 2 minutes
        // and 5 seconds.
        const std::int64_t r = shortEnd - newTime;
        label->SetText(std::to_string(r / 60 % 60) + " دقیقه " + std::to_string(r % 60) +
                       " ثانیه تا نمايش ويديو بعدي...");
    }
}

void VideoAdsManager::SetVideoSeeToServer() {
    // Counted before the request and whatever its outcome, because the waits in ShowVideo depend
    // on this local number and not on the server's.
    engine::Prefs::SetInt(kVideoShow, engine::Prefs::GetInt(kVideoShow) + 1);
    engine::Forget(RunAddView());
}

engine::Task<void> VideoAdsManager::RunAddView() {
    // Copied before the wait: the player can pick another track meanwhile, and the reply must
    // still go to the track it was asked for.
    const int track = videoIndex;
    try {
        const auto reply = co_await ItemPorts::Current().Call("addVideoAds", Payload(track, 1));
        ApplyTo(track, reply);
    } catch (const std::exception& e) {
        Fail(e, "addVideoAds");
    }
}

engine::Task<void> VideoAdsManager::GetVideoReward() {
    // Kept for the same reason as in RunAddView. The claim takes effect only if the count in the
    // reply is kClaimed, which CallBackAds tests.
    const int track = videoIndex;
    try {
        const auto reply =
            co_await ItemPorts::Current().Call("getVideoAdsReward", Payload(track, kClaimed));
        ApplyTo(track, reply);
    } catch (const std::exception& e) {
        Fail(e, "getVideoAdsReward");
    }
}

void VideoAdsManager::ApplyTo(int track, const nlohmann::json& reply) {
    if (track < 1 || track > kTracks) return;
    // Read before the scene's list is checked, so a malformed reply is reported even when the
    // scene has no such track.
    const int count = CountOf(reply, track);
    if (track > static_cast<int>(videoAdsObj.size())) return;
    if (auto* obj = videoAdsObj[static_cast<std::size_t>(track - 1)].TryGet())
        obj->CallBackAds(count);
}

// --- one track -----------------------------------------------------------------------------

const char* VideoAdsObj::ItemOf(int track) {
    // The order is tied to the index tests in CallBackAds and ShowButton: entries 1 to 4 are
    // looked up among the suits and entry 5 among the pets.
    static const char* const kItems[] = {"BoyShort", "GirlPants", "SquidGold", "Joker", "petCorn2"};
    return track >= 1 && track <= kTracks ? kItems[track - 1] : "";
}

void VideoAdsObj::Start() {
    LoadSpritef(nameId);
}

// Paints one track from its count. With videoToSee at 5, a count of 3 shows "3 of 5" and leaves
// the buttons alone, 5 also swaps the watch button for the claim button, and 999 goes on to the
// owned state.
void VideoAdsObj::CallBackAds(int i) {
    if (auto* label = sum.TryGet())
        label->SetText(std::to_string(i) + (engine::Localization::IsPersian() ? " از " : " of ") +
                       std::to_string(videoToSee));
    if (i >= videoToSee) {
        Show(button, false);
        Show(getButton, true);
    }
    // A claimed count has normally passed the test above as well, so the steps below undo its text
    // and its claim button.
    if (i != kClaimed) return;
    if (index >= 1 && index <= 4) {
        auto* manager = SuitManager::Instance();
        if (auto* card = manager ? manager->Find(ItemOf(index)) : nullptr)
            card->SetPetInventory(-1);
    } else if (index == 5) {
        auto* manager = PetManager::Instance();
        if (auto* card = manager ? manager->Find(ItemOf(index)) : nullptr)
            card->SetPetInventory(-1);
    }
    // Clears the "999 of 5" written at the top of this call.
    if (auto* label = sum.TryGet()) label->SetText("");
    Show(button, false);
    Show(getButton, false);
    Show(seeButton, true);
}

void VideoAdsObj::ShowVideo() {
    auto* page = VideoAdsManager::Instance();
    if (!page) return;
    const std::int32_t now = page->utcNow();
    auto showPopUp = [](const engine::Ref<engine::GameObject>& popUp) { Show(popUp, true); };
    // Checked before the short wait, because its end resets the state the short wait reads. The
    // first tap at thirty views only starts the clock, so the four hours run from that tap and not
    // from the last video.
    if (engine::Prefs::GetInt(kVideoShow) >= VideoAdsManager::kViewsBeforeLongWait) {
        const int start = engine::Prefs::GetInt(kLastTimeVideo30);
        if (start == 0) {
            showPopUp(page->error4H);
            engine::Prefs::SetInt(kLastTimeVideo30, now);
            return;
        }
        // The sum is widened to 64 bits so that a late start cannot overflow.
        if (now < static_cast<std::int64_t>(start) + VideoAdsManager::kFourHours) {
            showPopUp(page->noTime);
            return;
        }
        // The three values are cleared in one batch. With the count at 0 the short wait below is
        // passed over and this tap goes straight to a video.
        engine::Prefs::Batch()
            .SetInt(kLastTimeVideo, 0)
            .SetInt(kVideoShow, 0)
            .SetInt(kLastTimeVideo30, 0)
            .Commit();
    }
    // Counts 0 to 4 play at once. At 5 the first tap stores the start, taps within 600 seconds
    // show noTime, and the first one after that plays.
    if (engine::Prefs::GetInt(kVideoShow) >= VideoAdsManager::kFreeViews) {
        const int start = engine::Prefs::GetInt(kLastTimeVideo);
        if (start == 0) {
            showPopUp(page->error10M);
            engine::Prefs::SetInt(kLastTimeVideo, now);
            return;
        }
        if (now < static_cast<std::int64_t>(start) + VideoAdsManager::kTenMinutes) {
            showPopUp(page->noTime);
            return;
        }
        // Back to "no wait", so that the next tap at five or more views starts a fresh one.
        engine::Prefs::SetInt(kLastTimeVideo, 0);
    }
    // Must precede ShowAd: the reward of slot 6 names no track, and RunAddView takes it from here.
    page->videoIndex = index;
    if (auto* video = VideoConfig::Instance()) video->ShowAd(6);
}

void VideoAdsObj::GetButton() {
    auto* page = VideoAdsManager::Instance();
    if (!page) return;
    // GetVideoReward takes its track from this field.
    page->videoIndex = index;
    engine::Forget(page->GetVideoReward());
}

void VideoAdsObj::ShowButton() {
    auto* menu = MenuManager::Instance();
    // Suits and the pet live in different shops, each with its own carousel. A missing menu does
    // not stop the scrolling.
    if (index >= 1 && index <= 4) {
        if (menu) menu->ShowSuitShop();
        auto* manager = SuitManager::Instance();
        if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
            scroll->GotoPosition(ItemOf(index));
    } else if (index == 5) {
        if (menu) menu->ShowPetShop();
        auto* manager = PetManager::Instance();
        if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
            scroll->GotoPosition(ItemOf(index));
    }
}

void VideoAdsObj::LoadSpritef(const std::string& address) {
    if (address.empty()) return;
    engine::Forget(RunLoadSprite(address));
}

// The address is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the wait.
engine::Task<void> VideoAdsObj::RunLoadSprite(std::string address) {
    try {
        auto sprite = co_await engine::AssetCatalogue::LoadSpriteAsync(address);
        if (!sprite) co_return;  // the scene's picture stays
        // The image is resolved after the load, as it may have gone in the meantime.
        if (auto* picture = image.TryGet()) picture->SetSprite(sprite);
    } catch (const std::exception& e) {
        // A missing picture does not affect the track, so it is logged without an error panel.
        engine::log().info("video track picture {}: {}", address, e.what());
    }
}

// --- the shop buttons beside the page ------------------------------------------------------

void VideoDailyItem::GoToRewarded() {
    auto* menu = MenuManager::Instance();
    // Generic because the three managers are separate types that share only a scrollDice member.
    auto go = [](auto* manager, const char* item) {
        if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
            scroll->GotoPosition(item);
    };
    // These numbers are not ad slots. Status 0 leads to Dice5, which VideoConfig::Grant gives for
    // slot 3, and status 2 leads to Pet0, given for slot 1; a change of item has to be made in
    // both places.
    switch (RewardStatus) {
        case 0:
        case 1:
            if (menu) menu->ShowDiceShop();
            go(DiceManager::Instance(), RewardStatus == 0 ? "Dice5" : "Dice3");
            break;
        case 2:
            if (menu) menu->ShowPetShop();
            go(PetManager::Instance(), "Pet0");
            break;
        case 3:
        case 4:
            if (menu) menu->ShowSuitShop();
            go(SuitManager::Instance(), RewardStatus == 3 ? "BoyOral" : "GirlOral");
            break;
        default:
            break;
    }
}

}  // namespace forest
