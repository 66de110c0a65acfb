#pragma once
// The stand-in server's tutorial progress: "TutorialCheck" answers {"status"} of the calling
// account ("step1" for an account that never set one, or the configured start), "TutorialSet"
// stores "step2" or "finished" and answers {}, and refuses any other status with an RPC error.
// Thread-safe: RPCs arrive on the server's IO threads.
#include <map>
#include <mutex>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class TutorialHandlers {
  public:
    // `startStatus`: what an account that never set one reports ("step1" for a new player,
    // "finished" to start every account past the tutorial).
    explicit TutorialHandlers(StandInServer& server, std::string startStatus = "step1");
    ~TutorialHandlers();
    TutorialHandlers(const TutorialHandlers&) = delete;
    TutorialHandlers& operator=(const TutorialHandlers&) = delete;

    RpcReply TutorialCheck(const std::string& userId);
    RpcReply TutorialSet(const std::string& userId, const std::string& payload);
    std::string StatusOf(const std::string& userId);

  private:
    StandInServer& server_;
    std::string startStatus_;
    std::mutex mutex_;
    std::map<std::string, std::string> status_;
};

}  // namespace testkit
