#pragma once
// The stand-in server's developer RPCs: "test" answers {} to any payload.
#include "testkit/server/StandInServer.h"

namespace testkit {

class DevHandlers {
  public:
    explicit DevHandlers(StandInServer& server);
    ~DevHandlers();
    DevHandlers(const DevHandlers&) = delete;
    DevHandlers& operator=(const DevHandlers&) = delete;

  private:
    StandInServer& server_;
};

}  // namespace testkit
