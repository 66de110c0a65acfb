/*
 * Keeps three server-timed rewards in step with the server and runs their claims. GetDataDailyGift
 * fetches the times, SetDataDailyGift stores the server's clock in startTime and opens each reward
 * or starts its countdown, and FixedUpdate advances that clock and fetches again when a countdown
 * ends. The three TimeShow flags also act as locks: while one is set, the matching claim method
 * returns at once. Requests hold a Ref to this object and look it up again after the wait, since
 * it may be gone by then. The badges are written from coinOpen_ and spinOpen_ alone.
 */
#include "items/Gift.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/LocalNotification.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "items/ItemPorts.h"
#include "items/ShopRequests.h"
#include "items/SpinWheel.h"
#include "platform/Analytics.h"
#include "platform/AttributionEvents.h"
#include "ui/TabMenuManager.h"

namespace forest {

namespace {

using json = nlohmann::json;

using family::Label;
using family::Overlay;
using family::Show;
using family::ShowError;

void Face(const engine::Ref<engine::Image>& button, const engine::SpritePtr& sprite) {
    if (auto* image = button.TryGet()) image->SetSprite(sprite);
}

std::string ClaimText() {
    return engine::Localization::IsPersian() ? "دریافت" : "Claim";
}

// A server time in ms; a missing or non-numeric one reads 0, which is always open.
double Time(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// The result refers into the reply or to the static empty object, so it must not outlive the
// reply. With the empty object the times read from it are 0.
const json& Value(const json& reply) {
    static const json kEmpty = json::object();
    if (!reply.is_object()) return kEmpty;
    auto it = reply.find("value");
    return it != reply.end() && it->is_object() ? *it : kEmpty;
}

void LogClaim(const std::string& name) {
    platform::Analytics::NewDesignEvent(name);
    platform::AttributionEvents::Report(name, 0);
}

engine::Vector3 PositionOf(const engine::Ref<engine::Image>& button) {
    if (auto* image = button.TryGet()) return image->transform()->position();
    return {0, 0, 0};
}

}  // namespace

// A string is returned directly because dump would put quotes around it; the number 50 and the
// string "50" both give 50.
std::string Gift::Text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

// The parse must use up the whole text. 120 passes as a number or a string, 12.5 stops at the dot
// and is refused, and a value too large for 64 bits fails through ec.
std::optional<std::int64_t> Gift::WholeGold(const json& reply) {
    if (!reply.is_object() || !reply.contains("Gold")) return std::nullopt;
    const std::string text = Text(reply["Gold"]);
    std::int64_t gold = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, gold);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return gold;
}

// Fractions of a second are cut off: 3,725,900 ms is 3725 s and reads 01:02:05. 25 hours reads
// 01:00:00, and since hours stay below 24 the text fits the buffer.
std::string Gift::Countdown(double remainingMs) {
    const auto total = static_cast<std::int64_t>(std::fabs(remainingMs) / 1000.0);
    const auto hours = (total / 3600) % 24;
    const auto minutes = (total / 60) % 60;
    const auto seconds = total % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

void Gift::SetConfig(const json& freeSpin, const json& specialSpin, const json& gift) {
    for (auto* wheel : {spineFree.TryGet(), spineMission.TryGet(), spineEvent.TryGet()})
        if (wheel) wheel->SetConfig(freeSpin);
    if (auto* wheel = specialSpine.TryGet()) wheel->SetConfig(specialSpin);
    // A null value that lives as long as the two references below. Text turns it into an empty
    // string, so a missing amount leaves just the word for coins on the label.
    const json none;
    const json& daily =
        gift.is_object() && gift.contains("dailyReward") ? gift["dailyReward"] : none;
    const json& video =
        gift.is_object() && gift.contains("videoReward") ? gift["videoReward"] : none;
    Label(dailyCoin, Text(daily) + " سکه");
    Label(videoCoin, Text(video) + " سکه");
}

engine::Task<void> Gift::GetDataDailyGift() {
    if (_dailyGenerate) co_return;
    engine::Ref<Gift> self(this);
    try {
        auto reply = co_await ItemPorts::Current().Call("getDailyGift", "");
        auto* gift = self.TryGet();
        if (!gift) co_return;
        // Raised only once a reply has arrived, so after a failed call the next one asks the
        // server again.
        gift->_dailyGenerate = true;
        gift->SetDataDailyGift(reply);
    } catch (const std::exception& e) {
        engine::log().error("getDailyGift failed: {}", e.what());
        Overlay(false);
        ShowError();
    }
}

void Gift::SetDataDailyGift(const json& reply) {
    // Must be set before ApplyCoinTimes runs, because the opening times are compared with it.
    startTime = Time(reply, "nowTime");
    const json& value = Value(reply);
    ApplyCoinTimes(value);

    const double spinAt = Time(value, "dailySpin");
    auto* free = spineFree.TryGet();
    auto* paid = specialSpine.TryGet();
    // A time equal to the clock already counts as open. With nowTime 1000, a dailySpin of 1000
    // shows the free wheel, while 5000 shows the paid wheel and stores 5000 for FixedUpdate to
    // wait on.
    if (spinAt <= startTime) {
        if (free) free->gameObject()->SetActive(true);
        if (paid) paid->gameObject()->SetActive(false);
        ShowAlert();
        ShowAlertSpine();
        if (auto* tabs = tabMenu.TryGet()) tabs->ShowTab(1);
        if (free) free->spinning = false;
        dailySpineTimeShow = false;
    } else {
        if (free) free->gameObject()->SetActive(false);
        if (paid) paid->gameObject()->SetActive(true);
        dailySpineTime = spinAt;
        dailySpineTimeShow = true;
    }
}

// Serves both the full fetch and the replies to the two coin claims. It compares against startTime
// as it stands, so a claim's new times are measured on the running estimate.
void Gift::ApplyCoinTimes(const json& value) {
    const double coinAt = Time(value, "dailyCoin");
    if (coinAt <= startTime) {
        Label(timeDailyCoin, ClaimText());
        Face(buttonDailyCoin, buttonOn);
        dailyCoinTimeShow = false;
        ShowAlert();
        ShowAlertCoin();
    } else {
        Face(buttonDailyCoin, buttonOff);
        dailyCoinTime = coinAt;
        dailyCoinTimeShow = true;
    }
    // The video reward changes its label and button but raises no badge; the badges cover the
    // daily coins and the free spin.
    const double videoAt = Time(value, "dailyCoinVideo");
    if (videoAt <= startTime) {
        Label(timeReset, ClaimText());
        videoTimeShow = false;
        Face(buttonVideoCoin, buttonOn);
    } else {
        videoTime = videoAt;
        Face(buttonVideoCoin, buttonOff);
        videoTimeShow = true;
    }
}

void Gift::CallBackToGift(const json& reply) {
    ApplyCoinTimes(Value(reply));
}

void Gift::Fetch() {
    // Has to come first, as GetDataDailyGift returns without asking while the flag is set.
    _dailyGenerate = false;
    engine::Forget(GetDataDailyGift());
}

void Gift::FixedUpdate() {
    // Collects fixed steps until a full second has passed, then moves the millisecond clock on by
    // 1000.
    _timer += static_cast<float>(engine::Time::fixedDeltaTime());
    if (_timer < 1.0f) return;
    startTime += 1000;
    // Subtracting instead of resetting keeps the remainder, so the clock does not fall behind:
    // four steps of 0.3 s make 1.2, one second is counted and 0.2 is carried over.
    _timer -= 1.0f;
    if (dailyCoinTimeShow) {
        const double left = dailyCoinTime - startTime;
        Label(timeDailyCoin, Countdown(left));
        // The flag drops before the fetch, so the next second does not start another one. With an
        // opening time of 10,000 and the clock at 9,000 the label reads 00:00:01, and one second
        // later the fetch runs.
        if (left <= 0) {
            dailyCoinTimeShow = false;
            Fetch();
        }
    }
    // The free spin's wait writes no label here; its end only triggers the fetch.
    if (dailySpineTimeShow && dailySpineTime - startTime <= 0) {
        dailySpineTimeShow = false;
        Fetch();
    }
    if (videoTimeShow) {
        const double left = videoTime - startTime;
        Label(timeReset, Countdown(left));
        if (left <= 0) {
            videoTimeShow = false;
            Fetch();
        }
    }
}

void Gift::GetDailyCoin() {
    if (dailyCoinTimeShow) return;
    engine::Forget(RunDailyCoin());
}

engine::Task<void> Gift::RunDailyCoin() {
    engine::Ref<Gift> self(this);
    Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call("getDailyCoinReward", "");
        const auto gold = WholeGold(reply);
        // Thrown so that a reply without a usable amount takes the same path as a failed call,
        // before the wallet or the times are touched.
        if (!gold) throw std::runtime_error("Gold is not a whole number: " + reply.dump());
        Overlay(false);
        auto* gift = self.TryGet();
        if (!gift) co_return;
        if (auto* wallet = CurancyManager::Instance())
            wallet->AddCurancy(static_cast<double>(*gold), "reward", "freeDailyCoin",
                               PositionOf(gift->buttonDailyCoin));
        // Lowered before the new times apply, so a reply that is open again raises them again.
        gift->HideAlert();
        // Clears coinOpen_, which CallBackToGift sets again only if the new dailyCoin time is
        // already due.
        gift->HideAlertCoin();
        gift->CallBackToGift(reply);
        if (auto* reminders = LocalNotification::Instance())
            reminders->DailyGoldLocalNotification();
        LogClaim("getDailyCoin");
    } catch (const std::exception& e) {
        engine::log().warn("getDailyCoinReward failed: {}", e.what());
        Overlay(false);
    }
}

void Gift::GetDailyVideo() {
    if (videoTimeShow) return;
    engine::Forget(RunDailyVideo());
}

engine::Task<void> Gift::RunDailyVideo() {
    engine::Ref<Gift> self(this);
    Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call("getDailyVideo", "");
        const auto gold = WholeGold(reply);
        if (!gold) throw std::runtime_error("Gold is not a whole number: " + reply.dump());
        auto* gift = self.TryGet();
        if (!gift) co_return;
        if (auto* wallet = CurancyManager::Instance())
            wallet->AddCurancy(static_cast<double>(*gold), "reward", "freeDailyVideo",
                               PositionOf(gift->buttonVideoCoin));
        Overlay(false);
        // Normally puts the video button back into its countdown, which locks GetDailyVideo until
        // the new time is reached.
        gift->CallBackToGift(reply);
        LogClaim("getDailyVideoCoin");
    } catch (const std::exception& e) {
        engine::log().warn("getDailyVideo failed: {}", e.what());
        Overlay(false);
        ShowError();
    }
}

void Gift::GetDailySpin(int itemNumber) {
    if (dailySpineTimeShow) return;
    engine::Forget(RunDailySpin(itemNumber));
}

engine::Task<void> Gift::RunDailySpin(int itemNumber) {
    engine::Ref<Gift> self(this);
    // The reward is sent one higher than the item number, so item 0 goes out as reward 1.
    const std::string payload = json{{"reward", itemNumber + 1}}.dump();
    Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call("getDailySpine", payload);
        const auto gold = WholeGold(reply);
        if (!gold) throw std::runtime_error("Gold is not a whole number: " + reply.dump());
        auto* gift = self.TryGet();
        if (!gift) co_return;
        if (auto* wheel = gift->spineFree.TryGet()) {
            // The wallet is not touched here. The amount is handed to the wheel, and it must be
            // stored before CallBackSpine so that the callback finds it.
            wheel->rewarded = static_cast<std::int32_t>(*gold);
            wheel->CallBackSpine();
        }
        gift->HideAlert();
        gift->HideAlertSpine();
        if (auto* reminders = LocalNotification::Instance())
            reminders->DailySpineLocalNotification(Time(reply, "endTime"));
        LogClaim("getDailySpine");
    } catch (const std::exception& e) {
        engine::log().warn("getDailySpine failed: {}", e.what());
        // The wheel is told as well, since it takes part in this request and gets no CallBackSpine
        // when the call fails.
        if (auto* gift = self.TryGet())
            if (auto* wheel = gift->spineFree.TryGet()) wheel->EndFailedRequest();
        Overlay(false);
        ShowError();
    }
}

// Recomputes every count from the two flags instead of adding and subtracting, so repeated calls
// cannot make the total drift. Coins open and spin closed gives 1, 0 and a total of 1; both open
// gives 2.
void Gift::WriteBadges() {
    _sumAlertCoin = coinOpen_ ? 1 : 0;
    _sumAlertSpin = spinOpen_ ? 1 : 0;
    _sumAlert = _sumAlertCoin + _sumAlertSpin;
    Show(alert, _sumAlert > 0);
    Show(alertPopUp, _sumAlert > 0);
    Show(alertCoin, coinOpen_);
    Show(alertSpine, spinOpen_);
    Label(alertText, std::to_string(_sumAlert));
    Label(alertTextCoin, std::to_string(_sumAlertCoin));
    Label(alertTextSpine, std::to_string(_sumAlertSpin));
}

// Changes no flag, and neither does HideAlert; both only redraw. Calling HideAlert while the coins
// are open therefore leaves the total at 1 or more, and only the coin and spin variants change
// what is shown.
void Gift::ShowAlert() {
    WriteBadges();
}
void Gift::ShowAlertCoin() {
    coinOpen_ = true;
    WriteBadges();
}
void Gift::ShowAlertSpine() {
    spinOpen_ = true;
    WriteBadges();
}
void Gift::HideAlert() {
    WriteBadges();
}
void Gift::HideAlertCoin() {
    coinOpen_ = false;
    WriteBadges();
}
void Gift::HideAlertSpine() {
    spinOpen_ = false;
    WriteBadges();
}

// Hides every picture before showing a random one, so a single picture is visible at a time. The
// index relies on Range leaving out its upper bound: three pictures give 0 to 2.
void Gift::ShowDailyReward() {
    ++showDailyRewardCalls;
    for (auto& picture : videoReward) Show(picture, false);
    if (videoReward.empty()) return;
    Show(videoReward[static_cast<std::size_t>(
             engine::Random::Range(0, static_cast<int>(videoReward.size())))],
         true);
}

}  // namespace forest
