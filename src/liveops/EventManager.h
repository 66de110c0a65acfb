#pragma once
// The two timed event screens the server runs: the win-ladder event (12 wins, three losses end a
// run unless tickets buy a retry) and the item-collection event (300 items picked up on match
// boards). Each reads the server's event reply, shows its state panels, countdown, bar and
// reward slots, and sends the retry, claim and wheel requests; the server decides every count
// and grant and each accepted request ends with a fresh read of the whole event.
// Countdowns move one second per second of physics time and read the wall clock only when they
// start and when the screen is enabled again. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "core/RewardBurst.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "engine/Vector3.h"
#include "liveops/EventManagerPorts.h"
#include "liveops/EventReward.h"

namespace forest {

// What both event screens share: countdowns, claim guard, wheel turn, slots and pictures.
template <class T>
class EventManagerBase : public engine::Singleton<T>, public EventRewardScreen {
  public:
    static constexpr const char* kEndText = "رویداد پایان یافته!";

    bool activeEvent = false;
    std::string eventName;
    double startTime = 0, endTime = 0;  // seconds since the epoch, server clock
    double _timer = 0;
    double fristStartTime = 0;  // wall clock (UTC seconds) when a countdown last started
    bool _timerShow = false, _timerShow2 = false;
    bool showing = false;
    bool _status = false;  // a claim is in flight
    std::int32_t myValue = 0;

    engine::Ref<engine::RtlText> timer, textBar;
    engine::Ref<engine::Image> eventImage, iconImage, backImage, bar;
    engine::Ref<engine::GameObject> liveEvent, noStarted, ended, spin;

    void ShowEvent() { showing = true; }
    // Stops the running countdown only; the pre-start one goes on.
    void HideEvent();
    void GetRewardMission(const std::string& slotKey, engine::Vector3 position) override;
    void GetDailySpin(int segment);
    void startTimer(double nowMs, double endMs);
    void startTimer2(double nowMs, double startMs);
    void Load(engine::Ref<engine::Image> image, const std::string& name);

    // The countdown label of `seconds` left: running or before the start.
    static std::string TimeLeft(double seconds, bool running);

  protected:
    void FixedUpdate() override;
    void OnEnable() override;

    virtual const char* ClaimRpc() const = 0;
    virtual EventRefetch Refetch() const = 0;
    virtual EventScreenId Wheel() const = 0;
    virtual void OnClaimReply() {}
    virtual void PreStartEnded() { EventPorts::Current().Refetch(Refetch()); }
    // The state panels and countdowns from the reply's times; true while the event runs.
    enum class Phase { Ended, Running, NotStarted };
    Phase ReadPhase(const nlohmann::json& reply);

    // Slots in order: the first "p" fills the big display before its own draw; without one,
    // slot 1 does after the last.
    template <class Slot>
    static void DrawSlots(const nlohmann::json& reply, const std::vector<engine::Ref<Slot>>& slots);

  private:
    engine::Task<void> RunClaim(std::string slotKey, engine::Vector3 position);
    engine::Task<void> RunSpin(int segment);
    void Start(double nowMs, double toMs, bool running);

    enum class Countdown { None, Running, PreStart };
    Countdown last_ = Countdown::None;
    bool lastEnded_ = false;
    double countdownStart_ = 0;
};

class EventManager : public EventManagerBase<EventManager>, public WinLadderLoadOwner {
  public:
    static constexpr int kWins = 12;
    static constexpr int kLossMarks = 3;

    std::string eventTable = "event1";
    std::int32_t ticket = 0;
    engine::Ref<engine::RtlText> winText, tryAgainFirst, tryAgainContinue;
    engine::Ref<engine::GameObject> playGame, playAgain;
    std::vector<engine::Ref<engine::GameObject>> loses;
    std::vector<engine::Ref<EventReward>> reward;

    void GetEvent(const nlohmann::json& reply) override;
    void SetMissionValue(const nlohmann::json& reply);
    void PlayGame();
    void TryAgain();
    void TryAgainContinue();

    // The tickets the continue button shows, checks and sends.
    std::int32_t ContinuePrice() const { return ticket + myValue; }
    bool retrying() const { return retrying_; }

  protected:
    const char* ClaimRpc() const override { return "collectRewardEvent"; }
    EventRefetch Refetch() const override { return EventRefetch::WinLadder; }
    EventScreenId Wheel() const override { return EventScreenId::WinLadder; }

  private:
    void Retry(std::int32_t price);
    engine::Task<void> RunRetry(std::int32_t price);
    bool retrying_ = false;
};

class EventManagerVer2 : public EventManagerBase<EventManagerVer2>, public ItemEventLoadOwner {
  public:
    static constexpr int kGoal = 300;
    static constexpr float kFill = 0.0033333334f;

    engine::Ref<engine::RtlText> itemText;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::GameObject> textGame, rewardClime;
    engine::SpritePtr items;
    engine::Ref<RewardBurst> itemParticle;
    std::vector<engine::Ref<engine::Image>> itemFlyers;  // the burst's flyer pictures
    std::vector<engine::Ref<EventRewardVer2>> reward;

    void GetEvent(const nlohmann::json& reply) override;
    void GetEventAfterGame(const nlohmann::json& reply) override;
    void SetMissionValue(const nlohmann::json& reply);
    void LoadSprite(const std::string& name);

  protected:
    const char* ClaimRpc() const override { return "collectRewardEventVer2"; }
    EventRefetch Refetch() const override { return EventRefetch::ItemCollectionClaim; }
    EventScreenId Wheel() const override { return EventScreenId::ItemCollection; }
    void OnClaimReply() override;

  private:
    void ApplyPhase(const nlohmann::json& reply, bool showNotStarted);
    engine::Task<void> RunLoadSprite(std::string name);
};

}  // namespace forest
