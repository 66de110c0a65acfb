#pragma once
// Registers the device with the push-messaging service and passes the push token to the
// attribution SDKs. The token is stored, never logged and never sent to the game server.
#include <string>

#include "engine/Singleton.h"

namespace forest {

class FireBaseManager : public engine::Singleton<FireBaseManager> {
  public:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& message);

  protected:
    void Start() override;
};

}  // namespace forest
