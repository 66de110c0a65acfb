#pragma once
// The engine's bridge to Android intents. Off Android nothing is opened: every intent is logged
// and recorded, so a desktop run and the tests see what would have started.
// Thread-safety: every member may be called from any thread.
#include <string>
#include <vector>

namespace platform {

struct AndroidIntent {
    static constexpr const char* kActionEdit = "android.intent.action.EDIT";

    std::string action;
    std::string data;           // the data URI
    std::string targetPackage;  // empty: any app that handles it

    bool operator==(const AndroidIntent&) const = default;

    // Starts the intent from the current activity.
    static void StartActivity(const AndroidIntent& intent);
    static std::vector<AndroidIntent> Started();
    static void Clear();
};

}  // namespace platform
