#pragma once
// The device's local notifications, as a stand-in: what is sent is kept with its fire time on the
// device's wall clock (local time), in the stored settings, so it survives a restart of the app
// like the system's own list; a notification whose time has come reads as delivered. Main thread.
#include <chrono>
#include <string>
#include <vector>

namespace platform {

struct LocalNotificationSpec {
    std::string title, text, smallIcon, largeIcon;
    std::chrono::system_clock::time_point fireTime;  // device local time
};

enum class LocalNotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotificationSpec spec;
};

class LocalNotifications {
  public:
    static void RegisterChannel(const std::string& id, const std::string& name,
                                const std::string& description, int importance);
    // Returns the notification's id.
    static int Send(const LocalNotificationSpec& spec, const std::string& channel);
    static LocalNotificationStatus CheckStatus(int id);
    static void Cancel(int id);
    static void CancelAll();

    // Every notification sent and not cancelled (delivered ones too).
    static std::vector<ScheduledNotification> All();
    static std::vector<std::string> Channels();
};

}  // namespace platform
