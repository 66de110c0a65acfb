#pragma once
// The video help: a paged panel whose pages each have a short clip. A clip is fetched once from
// the game server's web host, kept in the persistent data folder and played from there ever
// after. Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Settings.h"
#include "platform/VideoPlayer.h"

namespace forest {

class VideoToturialManager : public engine::Behaviour {
  public:
    // Where the clips are fetched from; empty: "https://" + the game server's host + "/Video/".
    static const engine::SettingKey<std::string> kVideoBaseUrlSetting;
    // A clip larger than this is refused and nothing is written.
    static const engine::SettingKey<int> kVideoMaxBytesSetting;

    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::GameObject> videoProjector;
    std::vector<engine::Ref<engine::GameObject>> step;
    engine::Ref<platform::VideoPlayer> player;
    int lastStep = 0;

    void ShowTutorial();
    void NextPack();
    void PreviousPack();
    void ShowVideo();
    engine::Routine DownloadVideo(std::string clip);
    static bool FileChk(const std::string& path);

    static std::string ClipName(int page) { return "videoStep" + std::to_string(page); }
    static std::string LocalPath(const std::string& clip);
    static std::string BaseUrl();

  private:
    // The page change a routine was started for: one started for a page no longer shown still
    // caches its clip but leaves the player and the projector to the newer one.
    int shown_ = 0;
    void Play(const std::string& path);
};

}  // namespace forest
