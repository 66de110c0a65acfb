#pragma once
// "TutorialSet": the tutorial's one server call, with the progress the server keeps ("step2" or
// "finished"). The session form authenticates again first when the session is stale.
#include <string>

#include "engine/Task.h"

namespace forest {

class TutorialServer {
  public:
    virtual ~TutorialServer() = default;
    // Completes when the server answered; throws on any failure. The reply is not read.
    virtual engine::Task<void> TutorialSet(std::string status) = 0;
};

class SessionTutorialServer : public TutorialServer {
  public:
    engine::Task<void> TutorialSet(std::string status) override;
};

// Sends "TutorialSet" through `server` (the session form when null) and logs a failure; never
// throws, never retries.
engine::Task<void> SendTutorialSet(TutorialServer* server, std::string status);

}  // namespace forest
