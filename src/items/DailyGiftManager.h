#pragma once
// The seven-day login calendar. The server keeps how many days are claimed and when the last
// claim was; the client fetches that once per run, marks the claimed days, puts the page up
// when a day is due, and after a granted claim mirrors that day's fixed gift. Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "core/TutorialProgress.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

// One day of the calendar; each day's button calls the method of its own day.
class DailyGiftObj : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> button, recived;

    void GetDay1() { Claim(1); }
    void GetDay2() { Claim(2); }
    void GetDay3() { Claim(3); }
    void GetDay4() { Claim(4); }
    void GetDay5() { Claim(5); }
    void GetDay6() { Claim(6); }
    void GetDay7() { Claim(7); }

    // The claim of day 1..7.
    void Claim(int day);

  private:
    engine::Task<void> RunClaim(int day);
    void Mirror(int day);
};

class DailyGiftManager : public engine::Singleton<DailyGiftManager>, public CalendarLoadOwner {
  public:
    static constexpr double kDayMs = 86'400'000;
    // The "Tutorial" progress from which the page may come up on its own.
    static constexpr TutorialProgress kTutorialDone = TutorialProgress::HintsDone;

    engine::Ref<engine::GameObject> dailyPage, dailyRewarded;
    std::vector<engine::Ref<DailyGiftObj>> dailyObject;
    bool _dailyGenerate = false;
    bool showDaily = false;

    engine::Task<void> GetDataDailyGift() override;
    void SetDataDailyGift(const nlohmann::json& reply);

    // A day's fixed gift: its analytics name ("day N reward").
    static std::string DayName(int day);
};

}  // namespace forest
