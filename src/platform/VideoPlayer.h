#pragma once
// The clip player: plays a clip from a URL or a local file. There is no decoder on this
// platform: playing records the clip and, when a frame label is set, names the clip on it (the
// labelled frame a window shows). Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace platform {

class VideoPlayer : public engine::Behaviour {
  public:
    std::string url;
    engine::Ref<engine::RtlText> frameLabel;  // may be empty

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    // Every clip started, in order (tests read it).
    static std::vector<std::string>& PlayLog();

  private:
    bool playing_ = false;
};

}  // namespace platform
