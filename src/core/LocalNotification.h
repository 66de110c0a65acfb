#pragma once
// The Android reminders that bring the player back: two come-back reminders renewed at every
// start, the daily-coin reminder and the free-spin reminder. Each kind keeps the id of its last
// scheduled reminder in the stored settings, so the next start can cancel it. Main thread only.
#include "engine/Singleton.h"

namespace forest {

class LocalNotification : public engine::Singleton<LocalNotification> {
  public:
    void DailyLocalNotification();
    void DailyLocalNotification2();
    void DailyGoldLocalNotification();
    void DailySpineLocalNotification(double time);  // milliseconds from now
    void DailyLocalNotificationDelet();
    void DailyLocalNotificationDelet2();
    void DailyGoldLocalNotificationDelet();
    void DailySpineLocalNotificationDelet();
    void CancelAll();

  protected:
    void Start() override;
};

}  // namespace forest
