#pragma once
// The rewarded-video manager, as far as the session's pause rule needs it: whether a rewarded
// video is on screen (the app is then away on purpose and must not be disconnected).
#include "engine/Singleton.h"

namespace forest {

class VideoConfig : public engine::Singleton<VideoConfig> {
  public:
    bool videoPlay = false;
};

}  // namespace forest
