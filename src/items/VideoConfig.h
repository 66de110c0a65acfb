#pragma once
// The rewarded-video manager, as far as the session's pause rule needs it: whether a rewarded
// video is on screen (the app is then away on purpose and must not be disconnected).
#include "core/GamePorts.h"
#include "engine/Singleton.h"

namespace forest {

class VideoConfig : public engine::Singleton<VideoConfig>, public RewardedVideo {
  public:
    bool videoPlay = false;

    bool IsShowing() const override { return videoPlay; }
    void EndShowing() override { videoPlay = false; }
};

}  // namespace forest
