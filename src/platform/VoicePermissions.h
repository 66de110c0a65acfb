#pragma once
// The platform's runtime permissions as the party voice asks for the microphone: whether one is
// granted, and a request for it whose answer arrives later. The stand-in keeps the grants in
// the process; a test answers the pending requests. Main thread only.
#include <map>
#include <string>

namespace platform {

class RuntimePermissions {
  public:
    static constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";

    static bool IsGranted(const std::string& permission);
    static void Request(const std::string& permission);

    // Stand-in: requests asked so far, the answer to the pending ones, a fresh start.
    static int Requests(const std::string& permission);
    static void Answer(const std::string& permission, bool granted);
    static void Reset();
};

}  // namespace platform
