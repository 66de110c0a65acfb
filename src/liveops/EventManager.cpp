/*
 * Turns a server event reply into what the two event screens show, and sends their claim, wheel
 * and retry requests. GetEvent loads the pictures, lets ReadPhase choose the phase and start its
 * countdown, then lets SetMissionValue draw the counts; that order matters because the counts can
 * override the phase's panels. Requests run as detached tasks, and the claim and retry tasks look
 * their screen up again through a Ref after the wait, since it may be gone by then. Gold and card
 * claims, wheel turns and accepted retries ask for a refetch instead of adjusting the event counts
 * here.
 */
#include "liveops/EventManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/Analytics.h"

namespace forest {

using json = nlohmann::json;
using eventjson::Member;

namespace {

// A reference that resolves to nothing is skipped, here and in the helpers below, so a scene may
// leave out a panel, label or image.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* o = object.TryGet()) o->SetActive(on);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    auto* o = object.TryGet();
    return o != nullptr && o->activeSelf();
}

void Write(const engine::Ref<engine::RtlText>& label, std::string text) {
    if (auto* l = label.TryGet()) l->SetText(std::move(text));
}

void Fill(const engine::Ref<engine::Image>& image, float amount) {
    if (auto* i = image.TryGet()) i->SetFillAmount(amount);
}

void Overlay(bool on) {
    if (auto* menu = GamePorts::Menu()) on ? menu->ShowLoading() : menu->HideLoading();
}

void ShowError() {
    if (auto* menu = GamePorts::Menu()) menu->ShowError();
}

// Used only for differences between two readings; the server's clock is never compared with it.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(engine::Time::UtcNow().time_since_epoch()).count();
}

// "Status" must be the boolean true; anything else leaves the screen as it was.
bool Running(const json& reply) {
    // Member yields null for a missing key or a non-object, so the chained lookup holds for a
    // reply of any shape.
    const json& status = Member(Member(reply, "data"), "Status");
    return status.is_boolean() && status.get<bool>();
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------

template <class T>
std::string EventManagerBase<T>::TimeLeft(double seconds, bool running) {
    const std::string prefix = running ? "زمان باقی مانده: " : "شروع رویداد تا: ";
    // Fractions are cut, not rounded: 59.9 seconds shows as 59.
    const auto total = static_cast<std::int64_t>(std::trunc(seconds));
    // For 93784 seconds this gives 1 day, 2 hours, 3 minutes and 4 seconds. The label starts at
    // the largest unit that is not zero, and the seconds are left out once there is a whole day.
    const auto days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60,
               secs = total % 60;
    auto n = [](std::int64_t v) { return std::to_string(v); };
    if (days > 0) return prefix + n(days) + " روز" + n(hours) + " ساعت " + n(minutes) + " دقیقه ";
    if (hours > 0)
        return prefix + n(hours) + " ساعت " + n(minutes) + " دقیقه " + n(secs) + " ثانیه";
    if (minutes > 0) return prefix + n(minutes) + " دقیقه " + n(secs) + " ثانیه";
    return prefix + n(secs) + " ثانیه";
}

template <class T>
void EventManagerBase<T>::HideEvent() {
    // The stored start stays, so OnEnable can set the running countdown going again.
    showing = false;
    _timerShow = false;
}

// Both countdowns begin here. The times arrive in milliseconds of the server's clock and are kept
// in seconds; the wall clock is noted beside them so that OnEnable can measure how long the screen
// was away.
template <class T>
void EventManagerBase<T>::Start(double nowMs, double toMs, bool running) {
    startTime = nowMs / 1000;
    endTime = toMs / 1000;
    fristStartTime = WallSeconds();
    // FixedUpdate advances startTime, so the untouched start has to be kept apart for OnEnable to
    // count from.
    countdownStart_ = startTime;
    last_ = running ? Countdown::Running : Countdown::PreStart;
    lastEnded_ = false;
    (running ? _timerShow : _timerShow2) = true;
}

template <class T>
void EventManagerBase<T>::startTimer(double nowMs, double endMs) {
    Start(nowMs, endMs, true);
}

template <class T>
void EventManagerBase<T>::startTimer2(double nowMs, double startMs) {
    Start(nowMs, startMs, false);
}

// Here startTime serves as the current server time, moved on by one second whenever a full second
// of physics time has gathered. It moves while the event is hidden too; only the label waits for
// showing. When both flags are set, the running countdown is the one served.
template <class T>
void EventManagerBase<T>::FixedUpdate() {
    const bool running = _timerShow;
    if (!running && !_timerShow2) return;
    _timer += engine::Time::fixedDeltaTime();
    if (_timer < 1) return;
    startTime += 1;
    // Subtracting keeps the fraction for the next second; resetting to zero would lose a little
    // time at each step.
    _timer -= 1;
    const double left = endTime - startTime;
    if (showing) Write(timer, TimeLeft(left, running));
    if (left > 0) return;
    // Marks the countdown as finished so that OnEnable does not start it again. It is set before
    // PreStartEnded, which asks for a new reply.
    lastEnded_ = true;
    if (running) {
        _timerShow = false;
        Write(timer, kEndText);
    } else {
        _timerShow2 = false;
        PreStartEnded();
    }
}

template <class T>
void EventManagerBase<T>::OnEnable() {
    // The countdown picks up from its own start by the wall time since then, so the seconds
    // stepped before the screen went away are not counted twice.
    if (fristStartTime <= 0 || last_ == Countdown::None || lastEnded_) return;
    // With a start of 1000 noted at wall time 5000, enabling at 5090 gives 1090, however many
    // steps were made in between. The lower bound of zero keeps a wall clock that was set back
    // from lengthening the countdown. If the end has passed meanwhile, the next full second in
    // FixedUpdate finishes it.
    startTime = countdownStart_ + std::max(0.0, WallSeconds() - fristStartTime);
    (last_ == Countdown::Running ? _timerShow : _timerShow2) = true;
}

// Picks the phase from the reply's own times, so the device clock has no say. The start belongs to
// the event and the end does not: with a start of 5000 and an end of 9000, now at 5000 is Running
// and now at 9000 is Ended. A missing time reads as 0, so a reply without EndTime counts as ended.
template <class T>
typename EventManagerBase<T>::Phase EventManagerBase<T>::ReadPhase(const json& reply) {
    const json& data = Member(reply, "data");
    const double now = eventjson::Number(reply, "nowTime");
    const double start = eventjson::Number(data, "StartTime");
    const double end = eventjson::Number(data, "EndTime");
    if (end <= now) {
        // A countdown of an earlier reply would write over the end text.
        _timerShow = _timerShow2 = false;
        // Without this, OnEnable would bring back the countdown of an earlier reply.
        lastEnded_ = true;
        Write(timer, kEndText);
        Show(ended, true);
        return Phase::Ended;
    }
    if (now >= start) {
        startTimer(now, end);
        return Phase::Running;
    }
    startTimer2(now, start);
    return Phase::NotStarted;
}

// Slot k reads the key numbered k + 1, so slots[0] goes with "rew1". An empty reference is passed
// over without shifting the numbers after it. If "rew2" and "rew4" are both "p", only slot 2 fills
// the big display, while both still draw themselves.
template <class T>
template <class Slot>
void EventManagerBase<T>::DrawSlots(const json& reply,
                                    const std::vector<engine::Ref<Slot>>& slots) {
    const json& mine = Member(reply, "myData");
    bool current = false;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        auto* slot = slots[k].TryGet();
        if (slot == nullptr) continue;
        const std::string key = "rew" + std::to_string(k + 1);
        if (!current && eventjson::Text(mine, key.c_str()) == "p") {
            current = true;
            slot->SetAllReward(reply, key);
        }
        slot->SetReward(reply, static_cast<std::int32_t>(k + 1));
    }
    if (!current && !slots.empty())
        if (auto* first = slots.front().TryGet()) first->SetAllReward(reply, "rew1");
}

template <class T>
void EventManagerBase<T>::Load(engine::Ref<engine::Image> image, const std::string& name) {
    LoadEventPicture(std::move(image), name);
}

template <class T>
void EventManagerBase<T>::GetRewardMission(const std::string& slotKey, engine::Vector3 position) {
    // One claim at a time: RunClaim raises the flag and lowers it when the reply or the failure
    // arrives, so taps in between are dropped.
    if (_status) return;
    engine::Forget(RunClaim(slotKey, position));
}

// Sends one claim and grants what the reply names. After the co_await, members are reached only
// through the pointer looked up again, because the screen can be destroyed during the call.
template <class T>
engine::Task<void> EventManagerBase<T>::RunClaim(std::string slotKey, engine::Vector3 position) {
    engine::Ref<T> self(static_cast<T*>(this));
    // The virtual call is made before the wait, while this is still valid; the log lines below
    // then use the local copy.
    const std::string rpc = ClaimRpc();
    _status = true;
    Overlay(true);
    json request = json::object();
    request["MisNumber"] = slotKey;
    std::string payload = request.dump();
    json reply;
    try {
        reply = co_await EventPorts::Current().Call(rpc, std::move(payload));
    } catch (const std::exception& e) {
        engine::log().warn("{} failed: {}", rpc, e.what());
        if (auto* me = self.TryGet()) me->_status = false;
        Overlay(false);
        ShowError();
        co_return;
    }
    EventManagerBase* me = self.TryGet();
    // The overlay belongs to the menu, so it comes down even when this screen no longer exists.
    Overlay(false);
    if (me == nullptr) co_return;
    // The hook runs for each reply that arrives, ahead of the error check below.
    me->OnClaimReply();
    me->_status = false;
    if (eventjson::Text(reply, "Error") == "error") {
        ShowError();
        co_return;
    }
    if (!reply.is_object() || reply.empty()) co_return;
    const json& item = Member(reply, "item");
    // Read now so that the last step needs nothing more from the screen.
    const auto refetch = me->Refetch();
    // One kind of reward is granted per claim, tried in the order Gold, Spiner, Pet, Dice, Suit.
    // Gold may come as a number or as digits in a string: 50 and "50" both add 50, while 50.5 is
    // logged and adds nothing. The refetch follows in either case.
    if (!Member(item, "Gold").is_null()) {
        if (const auto gold = eventjson::Whole(Member(item, "Gold"))) {
            if (auto* wallet = CurancyManager::Instance())
                wallet->AddCurancy(static_cast<double>(*gold), "reward", "mission", position);
        } else {
            engine::log().warn("{}: \"Gold\" is not a whole number: {}", rpc, reply.dump());
        }
    } else if (!Member(item, "Spiner").is_null()) {
        Show(me->spin, true);
        co_return;  // the wheel turn reads the event again
    } else {
        for (auto [key, kind] :
             {std::pair{"Pet", RewardKind::Pet}, std::pair{"Dice", RewardKind::Dice},
              std::pair{"Suit", RewardKind::Suit}}) {
            if (Member(item, key).is_null()) continue;
            const std::string name = eventjson::Text(item, key);
            const auto& grant = EventPorts::Current().grantCard;
            if (!grant || !grant(kind, name, eventjson::Int(item, "Sum")))
                engine::log().warn("{}: no card named \"{}\" to grant", rpc, name);
            break;
        }
    }
    EventPorts::Current().Refetch(refetch);
}

template <class T>
void EventManagerBase<T>::GetDailySpin(int segment) {
    engine::Forget(RunSpin(segment));
}

template <class T>
engine::Task<void> EventManagerBase<T>::RunSpin(int segment) {
    engine::Ref<T> self(static_cast<T*>(this));
    // Both values come from virtual calls on the screen, so they are taken before the wait and
    // used as plain copies after it.
    const auto wheel = Wheel();
    const auto refetch = Refetch();
    json request = json::object();
    // Segments count from 0 here and from 1 in the request: segment 0 is sent as the string "1".
    request["reward"] = std::to_string(segment + 1);
    request["MisNumber"] = lastMiss;
    std::string payload = request.dump();
    try {
        Overlay(true);
        auto reply = co_await EventPorts::Current().Call("getDailySpineEvent", std::move(payload));
        const auto gold = eventjson::Whole(Member(reply, "Gold"));
        // Throwing sends a reply without a usable amount down the same path as a failed call: the
        // wheel is told, the overlay comes down and the error shows.
        if (!gold) throw std::runtime_error("no whole \"Gold\" in " + reply.dump());
        if (const auto& turn = EventPorts::Current().wheelTurn)
            turn(wheel, static_cast<int>(*gold));
        else
            Overlay(false);
        EventPorts::Current().Refetch(refetch);
        platform::Analytics::NewDesignEvent("getEventSpine");
    } catch (const std::exception& e) {
        engine::log().warn("getDailySpineEvent failed: {}", e.what());
        if (const auto& failed = EventPorts::Current().wheelFailed) failed(wheel);
        Overlay(false);
        ShowError();
    }
}

// The template's members are defined in this source file, so other files can link only against the
// instantiations listed here. A further screen type needs its own line.
template class EventManagerBase<EventManager>;
template class EventManagerBase<EventManagerVer2>;

// ---- win ladder --------------------------------------------------------------------------------

void EventManager::GetEvent(const json& reply) {
    if (!Running(reply)) return;
    const json& data = Member(reply, "data");
    eventName = eventjson::Text(data, "EventName");
    eventTable = eventjson::Text(data, "Table");
    Load(eventImage, eventName + "-pic");
    Load(iconImage, eventName + "-icon");
    Load(backImage, eventName + "-back");
    Show(liveEvent, true);
    activeEvent = true;
    switch (ReadPhase(reply)) {
        case Phase::Ended:
            break;
        case Phase::Running:
            Show(playGame, true);
            break;
        case Phase::NotStarted:
            Show(noStarted, true);
            break;
    }
    // Must follow the switch: with three losses it swaps playGame for playAgain, but only if the
    // switch has already made playGame visible.
    SetMissionValue(reply);
}

void EventManager::SetMissionValue(const json& reply) {
    const json& data = Member(reply, "data");
    const json& mine = Member(reply, "myData");
    // Both ticket and myValue must be set before the retry labels are written, because
    // ContinuePrice() adds them: 5 tickets and 4 wins show 5 for a new try and 9 to continue.
    ticket = eventjson::Int(data, "ticket");
    myValue = eventjson::Int(mine, "v");
    const std::int32_t lose = eventjson::Int(mine, "lose");
    // All marks are cleared first so that a lower count after a retry removes old ones. With lose
    // at 2, the first two marks light up; a count above 3 lights no more than three.
    for (auto& mark : loses) Show(mark, false);
    for (std::size_t i = 0; i < loses.size() && static_cast<std::int32_t>(i) < std::min(lose, 3);
         ++i)
        Show(loses[i], true);
    // The two panels are swapped only when the other one is visible, so an event that has not
    // started or has ended shows neither. Once a retry brings the losses down to 2 or fewer, the
    // second branch swaps them back.
    if (lose > 2 && Shown(playGame)) {
        Show(playGame, false);
        Show(playAgain, true);
        Write(tryAgainFirst, std::to_string(ticket) + " بلیت");
        Write(tryAgainContinue, std::to_string(ContinuePrice()) + " بلیت");
    } else if (lose <= 2 && Shown(playAgain)) {
        Show(playGame, true);
        Show(playAgain, false);
    }
    const std::string all = std::to_string(kWins);
    // Reaching 12 wins closes the ladder whatever the phase or the losses say, so this comes after
    // the panels above and overrides them.
    if (myValue > kWins - 1) {
        Write(textBar, all);
        Fill(bar, 1.0f);
        Write(winText, "بردها: " + all + " از " + all);
        Show(playGame, false);
        Show(playAgain, false);
        Show(noStarted, false);
        Show(ended, true);
    } else {
        Write(textBar, std::to_string(myValue) + " برد");
        Write(winText, "بردها: " + std::to_string(myValue) + " از " + all);
        // The cast avoids integer division: 3 wins fill 0.25 of the bar, where whole numbers would
        // give 0.
        Fill(bar, std::clamp(static_cast<float>(myValue) / kWins, 0.0f, 1.0f));
    }
    DrawSlots(reply, reward);
}

void EventManager::PlayGame() {
    if (const auto& play = EventPorts::Current().matchMakerEvent)
        play(eventTable);
    else
        engine::log().warn("no matchmaking for event table {}", eventTable);
}

void EventManager::TryAgain() {
    Retry(ticket);
}

void EventManager::TryAgainContinue() {
    Retry(ContinuePrice());
}

void EventManager::Retry(std::int32_t price) {
    // A second tap while a paid retry is in flight would pay twice.
    if (retrying_) return;
    auto* wallet = CurancyManager::Instance();
    // The local check only spares a hopeless request. Without a wallet the request still goes out,
    // and the reply decides.
    if (wallet != nullptr && wallet->ticket < price) {
        Show(wallet->noTicket, true);
        return;
    }
    engine::Forget(RunRetry(price));
}

// Sends one paid retry. Each way out after the wait lowers retrying_ if the screen still exists;
// otherwise Retry would ignore later taps.
engine::Task<void> EventManager::RunRetry(std::int32_t price) {
    engine::Ref<EventManager> self(this);
    retrying_ = true;
    Overlay(true);
    json request = json::object();
    request["ticket"] = price;
    std::string payload = request.dump();
    json reply;
    try {
        reply = co_await EventPorts::Current().Call("TryAgainEvent", std::move(payload));
    } catch (const std::exception& e) {
        engine::log().warn("TryAgainEvent failed: {}", e.what());
        if (auto* me = self.TryGet()) me->retrying_ = false;
        Overlay(false);
        ShowError();
        co_return;
    }
    Overlay(false);
    engine::log().info("TryAgainEvent: {}", reply.dump());
    auto* me = self.TryGet();
    if (me == nullptr) co_return;
    me->retrying_ = false;
    if (eventjson::Text(reply, "Error") == "error") {
        ShowError();
        co_return;
    }
    if (!reply.is_object() || reply.empty()) co_return;
    me->_status = false;
    const json& status = Member(reply, "status");
    // A null or false status is a refusal, so no tickets are taken and no refetch is asked for.
    if (status.is_null() || (status.is_boolean() && !status.get<bool>())) {
        ShowError();
        co_return;
    }
    // The wallet is charged the amount in the reply, not the price that was sent: a status of 9
    // takes 9 tickets. A status that is no whole number is logged, and the refetch still follows.
    if (const auto spent = eventjson::Whole(status)) {
        if (auto* wallet = CurancyManager::Instance())
            wallet->SubTicket(static_cast<double>(*spent), "Event", me->eventName);
    } else {
        engine::log().warn("TryAgainEvent: \"status\" is not a whole number: {}", reply.dump());
    }
    EventPorts::Current().Refetch(EventRefetch::WinLadder);
}

// ---- item collection ---------------------------------------------------------------------------

void EventManagerVer2::ApplyPhase(const json& reply, bool showNotStarted) {
    // ReadPhase also starts or stops the countdown, so it is called once per reply. activeEvent
    // ends up true only while the event runs.
    switch (ReadPhase(reply)) {
        case Phase::Ended:
            Show(textGame, false);
            activeEvent = false;
            break;
        case Phase::Running:
            Show(textGame, true);
            activeEvent = true;
            break;
        case Phase::NotStarted:
            if (showNotStarted) Show(noStarted, true);
            activeEvent = false;
            break;
    }
}

void EventManagerVer2::GetEvent(const json& reply) {
    if (!Running(reply)) return;
    eventName = eventjson::Text(Member(reply, "data"), "EventName");
    Load(eventImage, eventName + "-pic");
    Load(iconImage, eventName + "-icon");
    Load(backImage, eventName + "-back");
    Load(itemImage, eventName + "-item");
    LoadSprite(eventName + "-item");
    Show(liveEvent, true);
    ApplyPhase(reply, true);
    SetMissionValue(reply);
}

void EventManagerVer2::GetEventAfterGame(const json& reply) {
    if (!Running(reply)) return;
    eventName = eventjson::Text(Member(reply, "data"), "EventName");
    Show(liveEvent, true);
    ApplyPhase(reply, false);
    // myValue still holds the count from before this reply; SetMissionValue overwrites it below.
    // With 40 held and 46 in the reply, 6 items are reported, so the report has to come first.
    const std::int32_t count = eventjson::Int(Member(reply, "myData"), "item");
    platform::Analytics::NewResourceEvent(platform::ResourceFlow::Source, "Coin",
                                          static_cast<int>(static_cast<float>(count - myValue)),
                                          "eventItem", eventName);
    if (auto* burst = itemParticle.TryGet()) burst->StartParticle({0, 0, 0});
    SetMissionValue(reply);
}

void EventManagerVer2::SetMissionValue(const json& reply) {
    myValue = eventjson::Int(Member(reply, "myData"), "item");
    const bool persian = engine::Localization::IsPersian();
    std::string count = persian ? "" : "x";  // appended: GCC 12 warns falsely on "x" + temporary
    count += std::to_string(myValue);
    if (persian) count += " عدد";
    Write(itemText, count);
    const char* word = persian ? " آیتم" : " Items";
    // Runs after ApplyPhase, so a full collection hides the running and not-started panels even
    // while the event goes on.
    if (myValue >= kGoal) {
        Write(textBar, std::to_string(kGoal) + word);
        Fill(bar, 1.0f);
        Show(textGame, false);
        Show(noStarted, false);
        Show(ended, true);
    } else {
        Write(textBar, std::to_string(myValue) + word);
        // kFill is one three-hundredth, matching kGoal: 150 items fill half the bar. A change to
        // one needs a change to the other.
        Fill(bar, std::clamp(static_cast<float>(myValue) * kFill, 0.0f, 1.0f));
    }
    DrawSlots(reply, reward);
}

void EventManagerVer2::OnClaimReply() {
    Show(rewardClime, true);
}

void EventManagerVer2::LoadSprite(const std::string& name) {
    engine::Forget(RunLoadSprite(name));
}

// Loads the picture that is kept in items and put on each of the burst's flyers. The name is taken
// by value because the caller's string may be gone before the load ends.
engine::Task<void> EventManagerVer2::RunLoadSprite(std::string name) {
    engine::Ref<EventManagerVer2> self(this);
    engine::SpritePtr sprite;
    try {
        sprite = co_await EventPorts::Current().Sprite(name);
    } catch (const std::exception& e) {
        engine::log().warn("item sprite {} failed to load: {}", name, e.what());
    }
    auto* me = self.TryGet();
    // An exception and an empty result both leave sprite null, and then the earlier pictures stay.
    if (me == nullptr || !sprite) co_return;
    me->items = sprite;
    for (auto& flyer : me->itemFlyers)
        if (auto* image = flyer.TryGet()) image->SetSprite(sprite);
}

}  // namespace forest
