/*
 * Turns the server's mission reply into the mission panel, runs its countdown and sends the reward
 * claims. GetMission checks the reply, draws it through SetMissionValue and starts the timer;
 * FixedUpdate then ticks until the end and asks for a new mission. A claim goes from Claim through
 * GetRewardMission to RunClaim, which either credits coins or opens the wheel, whose turn RunSpin
 * sends under the key kept in lastMiss. Both requests suspend, so what they need is copied or read
 * beforehand, and RunClaim looks its manager up again afterwards.
 */
#include "liveops/MissionManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "liveops/EventManagerPorts.h"
#include "platform/Analytics.h"

namespace forest {

using json = nlohmann::json;
using eventjson::Member;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* o = object.TryGet()) o->SetActive(on);
}

void Write(const engine::Ref<engine::RtlText>& label, std::string text) {
    if (auto* l = label.TryGet()) l->SetText(std::move(text));
}

void Overlay(bool on) {
    if (auto* menu = GamePorts::Menu()) on ? menu->ShowLoading() : menu->HideLoading();
}

void ShowError() {
    if (auto* menu = GamePorts::Menu()) menu->ShowError();
}

// Wall time keeps running while the object is disabled. OnEnable uses the difference of two
// readings, so the device clock need not agree with the server's.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(engine::Time::UtcNow().time_since_epoch()).count();
}

// Keeps empty fields, so "1,,5" gives three and an empty string gives one; Sum3 relies on the
// exact number to reject a wrong shape.
std::vector<std::string> Fields(const std::string& miss) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const auto at = miss.find(',', from);
        fields.push_back(miss.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

// The Persian text follows the count, while the English one is split around it.
struct TitleText {
    const char* persian;
    const char* prefix;
    const char* suffix;
};

// By kind "1".."5" and mode "0", "4", "6".
const TitleText kTitles[5][3] = {
    {{" بازی ،نفر اول شو! ", "Be the first in ", " games"},
     {" بازی جهار نفره، نفر اول شو! ", "Be the first in ", " times in four players games"},
     {" بازی شش نفره، نفر اول شو! ", "Be the first in ", " times in six players games"}},
    {{" بار بازی کن! ", "Play ", " times"},
     {" بار چهار نفره، بازی کن! ", "Play ", " times in four players games"},
     {" بار شش نفره، بازی کن! ", "Play ", " times in six players games"}},
    {{" بار حدس بزن! ", "Guess ", " times"},
     {" بار در بازی چهار نفره، حدس بزن! ", "Guess ", " times in four players games"},
     {" بار در بازی شش نفره، حدس بزن! ", "Guess ", " times in six players games"}},
    {{" بار حدس درست بزن! ", "Guess true ", " times"},
     {" بار در بازی چهار نفره، حدس درست بزن! ", "Guess true ", " times in four players games"},
     {" بار در بازی شش نفره، حدس درست بزن! ", "Guess true ", " times in six players games"}},
    {{" بار حریف رو بزن! ", "Hit the opponent ", " times"},
     {" بار در بازی چهار نفره، حریف رو بزن! ", "Hit the opponent ", " times in four players games"},
     {" بار در بازی شش نفره، حریف رو بزن! ", "Hit the opponent ", " times in six players games"}},
};

}  // namespace

std::int32_t MissionManager::Sum3(const std::string& miss) {
    const auto fields = Fields(miss);
    if (fields.size() != 3)
        throw std::runtime_error("mission \"" + miss + "\" is not kind,mode,count");
    const std::string& text = fields[2];
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The whole field must be a number that fits 32 bits: "15" passes, while "15x", " 15" and an
    // overflowing count throw.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error("mission \"" + miss + "\" has no whole count");
    return n;
}

// Gives an empty string instead of throwing for an unknown kind or mode, so the rest of the
// mission can still be drawn. "2,4,15" picks row 1, column 1: "Play 15 times in four players
// games".
std::string MissionManager::Title3(const std::string& miss) {
    const auto fields = Fields(miss);
    if (fields.size() < 3) return {};
    const std::string& kind = fields[0];
    const std::string& mode = fields[1];
    if (kind.size() != 1 || kind[0] < '1' || kind[0] > '5') return {};
    const int m = mode == "0" ? 0 : mode == "4" ? 1 : mode == "6" ? 2 : -1;
    if (m < 0) return {};
    const TitleText& t = kTitles[kind[0] - '1'][m];
    const std::string& n = fields[2];
    if (engine::Localization::IsPersian()) return n + t.persian;
    return t.prefix + n + t.suffix;
}

std::string MissionManager::Clock(double seconds) {
    // The sign and the fraction are dropped and whole days wrap away: 90061 seconds, a day and
    // 01:01:01, reads "01:01:01".
    const auto total = static_cast<long long>(std::trunc(std::fabs(seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60,
                  total % 60);
    return text;
}

void MissionManager::GetMission(const json& reply) {
    const json& mission = Member(reply, "mission");
    // Called only for its exception, which leaves before any widget or timer has changed.
    Sum3(eventjson::Text(mission, "miss"));  // a malformed mission draws nothing
    SetMissionValue(reply);
    startTimer(eventjson::Number(reply, "time"), eventjson::Number(mission, "time"));
}

// Redraws the mission without touching the countdown. It parses the count itself, so it throws on
// a malformed mission when called directly too.
void MissionManager::SetMissionValue(const json& reply) {
    const json& mission = Member(reply, "mission");
    const std::string miss = eventjson::Text(mission, "miss");
    const std::int32_t progress = eventjson::Int(Member(reply, "mis"), "v");
    const std::int32_t count = Sum3(miss);
    std::string heading = Title3(miss);
    if (heading.empty())
        engine::log().warn("mission \"{}\": kind or mode outside the title table, no title", miss);
    Write(title, std::move(heading));
    // Slot k pairs with "status1" to "status3". State "r" shows the button and counts towards the
    // badge, "c" shows the tick, and any other state hides both.
    std::int32_t* flags[3] = {&intReward1, &intReward2, &intReward3};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string state =
            eventjson::Text(mission, ("status" + std::to_string(k + 1)).c_str());
        Show(rewardButton[k], state == "r");
        Show(tik[k], state == "c");
        *flags[k] = state == "r" ? 1 : 0;
    }
    // Has to follow the loop, because it adds up the three flags just set.
    ShowAlert();
    // A count of 0 with no progress takes the other branch, so it never divides by zero. 3 of 12
    // fills 0.25; 15 of 12 is shown as 12 with a full bar.
    if (progress < count) {
        Write(textBar, std::to_string(progress));
        if (auto* b = bar.TryGet())
            b->SetFillAmount(
                std::clamp(static_cast<float>(progress) / static_cast<float>(count), 0.0f, 1.0f));
    } else {
        Write(textBar, std::to_string(count));
        if (auto* b = bar.TryGet()) b->SetFillAmount(1.0f);
    }
    // The reward labels and pictures are filled in once. The flag is set only after all three
    // slots, so a pass cut short by an exception is repeated on the next call.
    if (generate) return;
    const bool persian = engine::Localization::IsPersian();
    for (std::size_t k = 0; k < 3; ++k) {
        const std::int32_t coins = eventjson::Int(mission, ("rew" + std::to_string(k + 1)).c_str());
        // A reward of 50 reads "50 coin"; 0 marks a wheel turn and gets the spinner picture.
        if (coins != 0) {
            Write(reward[k], std::to_string(coins) + (persian ? " سکه" : " coin"));
            LoadEventPicture(rewardImage[k], "Shiop Coins 02");
        } else {
            Write(reward[k], persian ? "گردونه شانس" : "Spin");
            LoadEventPicture(rewardImage[k], "Spinner Icon");
        }
    }
    generate = true;
}

void MissionManager::ShowAlert() {
    _sumAlert = intReward1 + intReward2 + intReward3;
    Write(alertText, std::to_string(_sumAlert));
    if (_sumAlert == 0) {
        Show(alert, false);
        return;
    }
    Show(alert, true);
    ShowRewarded();
}

void MissionManager::ShowRewarded() {
    const int shown = engine::Prefs::GetInt("showRewarded", 0);
    auto* popUp = popUpReward.TryGet();
    // Counts 0, 1 and 2 let the pop-up open and 3 stops it. One that is already open is not
    // counted again, and the stored count rises only when it really opens.
    if (shown > 2 || engine::Prefs::GetInt("Tutorial", 0) <= 2 || !popUp || popUp->activeSelf())
        return;
    popUp->SetActive(true);
    engine::Prefs::SetInt("showRewarded", shown + 1);
}

void MissionManager::CloseRewarded() {
    Show(popUpReward, false);
}

// Takes the server's present and end times in milliseconds: 1000000 and 1090000 leave 90 seconds.
// The starting server time is stored beside a local wall-clock reading, and OnEnable needs that
// pair to work out the present server time again.
void MissionManager::startTimer(double nowMs, double endMs) {
    startTime = nowMs / 1000;
    endTime = endMs / 1000;
    fristStartTime = WallSeconds();
    countdownStart_ = startTime;
    started_ = true;
    _timerShow = true;
}

void MissionManager::FixedUpdate() {
    if (!_timerShow) return;
    _timer += engine::Time::fixedDeltaTime();
    if (_timer < 1) return;
    startTime += 1;
    // Subtracting 1 instead of clearing carries the leftover fraction into the next second, so the
    // countdown does not drift by part of a physics step at each tick.
    _timer -= 1;
    const double left = endTime - startTime;
    Write(menuTimer, Clock(left));
    Write(timer, Clock(left));
    if (left > 0) return;
    // Both flags fall before the request, so later steps do not ask again and OnEnable does not
    // revive the ended countdown. The next startTimer sets them again.
    _timerShow = false;
    started_ = false;
    EventPorts::Current().Refetch(EventRefetch::NewMission);
}

void MissionManager::OnEnable() {
    if (fristStartTime <= 0 || !started_) return;
    // Recomputed from the stored pair, not added to the running value: a start of 1000 and 90
    // seconds on the wall clock give 1090. A device clock set back counts as no time passed. If
    // the end went by meanwhile, the next tick in FixedUpdate finds it.
    startTime = countdownStart_ + std::max(0.0, WallSeconds() - fristStartTime);
    _timerShow = true;
}

void MissionManager::OnDisable() {
    // started_ stays set, which tells OnEnable that there is a countdown to resume.
    _timerShow = false;
}

// k must be 1 to 3, as k - 1 indexes the reward pictures unchecked. Claim(2) sends "mis2", and
// lastMiss keeps that key for a wheel turn won with it.
void MissionManager::Claim(int k) {
    const std::string key = "mis" + std::to_string(k);
    lastMiss = key;
    engine::Vector3 position{0, 0, 0};
    if (auto* image = rewardImage[static_cast<std::size_t>(k - 1)].TryGet())
        position = image->transform()->position();
    GetRewardMission(key, position);
    platform::Analytics::NewDesignEvent("getRewardMission:" + key);
    platform::Analytics::LogEvent("getRewardMission", platform::kParamItems, key);
}

void MissionManager::GetRewardMission(const std::string& key, engine::Vector3 position) {
    // One claim at a time: a press while another waits for its answer is dropped, so that answer
    // has to clear the flag on success and failure alike.
    if (_status) return;
    engine::Forget(RunClaim(key, position));
}

// The key is taken by value because the caller's string may be gone when the coroutine resumes.
engine::Task<void> MissionManager::RunClaim(std::string key, engine::Vector3 position) {
    engine::Ref<MissionManager> self(this);
    _status = true;
    Overlay(true);
    json request = json::object();
    request["MisNumber"] = key;
    std::string payload = request.dump();
    json reply;
    try {
        reply = co_await EventPorts::Current().Call("collectRewardMission", std::move(payload));
    } catch (const std::exception& e) {
        engine::log().warn("collectRewardMission failed: {}", e.what());
        if (auto* me = self.TryGet()) me->_status = false;
        Overlay(false);
        ShowError();
        co_return;
    }
    // Comes before the owner check, so the loading screen closes even if the manager was destroyed
    // during the wait.
    Overlay(false);
    auto* me = self.TryGet();
    if (me == nullptr) co_return;
    me->_status = false;
    // The call itself can succeed and still carry a refusal in its body.
    if (eventjson::Text(reply, "Error") == "error") {
        ShowError();
        co_return;
    }
    const json& item = Member(reply, "item");
    // "Gold" is looked at first, so "Spiner" counts only without it. A "Gold" that is not whole
    // credits nothing but still refetches the mission.
    if (!Member(item, "Gold").is_null()) {
        if (const auto gold = eventjson::Whole(Member(item, "Gold"))) {
            if (auto* wallet = CurancyManager::Instance())
                wallet->AddCurancy(static_cast<double>(*gold), "reward", "mission", position);
        } else {
            engine::log().warn("collectRewardMission: \"Gold\" is not whole: {}", reply.dump());
        }
        EventPorts::Current().Refetch(EventRefetch::MissionAfterReward);
    } else if (!Member(item, "Spiner").is_null()) {
        // No refetch on this path; RunSpin asks for one after the wheel's turn.
        Show(me->spin, true);
    }
}

void MissionManager::GetDailySpin(int segment) {
    engine::Forget(RunSpin(segment));
}

engine::Task<void> MissionManager::RunSpin(int segment) {
    json request = json::object();
    // Segments count from 0 here and from 1 in the request, so segment 0 is sent as "1".
    request["reward"] = std::to_string(segment + 1);
    request["MisNumber"] = lastMiss;
    std::string payload = request.dump();
    try {
        Overlay(true);
        auto reply =
            co_await EventPorts::Current().Call("getDailySpineMission", std::move(payload));
        const auto gold = eventjson::Whole(Member(reply, "Gold"));
        if (!gold) throw std::runtime_error("no whole \"Gold\" in " + reply.dump());
        // With a wheel handler set, the overlay is not closed here on success; without one this
        // code closes it.
        if (const auto& turn = EventPorts::Current().wheelTurn)
            turn(EventScreenId::Mission, static_cast<int>(*gold));
        else
            Overlay(false);
        EventPorts::Current().Refetch(EventRefetch::MissionAfterReward);
        platform::Analytics::NewDesignEvent("getMissionSpine");
        // An exception from the call, the "Gold" check or the wheel handler ends in the same
        // place, where the wheel is told of the failure and the overlay is closed.
        platform::Analytics::LogEvent("getMissionSpine");
    } catch (const std::exception& e) {
        engine::log().warn("getDailySpineMission failed: {}", e.what());
        if (const auto& failed = EventPorts::Current().wheelFailed) failed(EventScreenId::Mission);
        Overlay(false);
        ShowError();
    }
}

}  // namespace forest
