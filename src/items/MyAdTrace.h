#pragma once
// Starts the attribution SDK when its scene object is created: the app token for production,
// the log level the scene chose, no-op handlers, the app secret (a secret id and four integers
// put together at run time), deferred deep links and the installed-apps upload. Token and secret
// are settings; neither is logged.
#include "engine/Behaviour.h"
#include "platform/AdAttribution.h"

namespace forest {

class MyAdTrace : public engine::Behaviour {
  public:
    platform::AttributionLogLevel logLevel = platform::AttributionLogLevel::Info;

    // The configuration handed to the SDK, from the settings in force.
    platform::AttributionConfig Configuration() const;

  protected:
    void Start() override;
};

}  // namespace forest
