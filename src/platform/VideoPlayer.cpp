/*
 * Play sets the flag, then appends the URL to a process-wide log.
 */
#include "platform/VideoPlayer.h"

#include "engine/Log.h"

namespace platform {

std::vector<std::string>& VideoPlayer::PlayLog() {
    static std::vector<std::string> log;
    return log;
}

void VideoPlayer::Play() {
    playing_ = true;
    PlayLog().push_back(url);
    // "clips/intro.mp4" is shown as "intro.mp4"; a URL without a slash is shown whole.
    const auto slash = url.find_last_of('/');
    if (auto* label = frameLabel.TryGet()) {
        label->SetText(slash == std::string::npos ? url : url.substr(slash + 1));
    }
    engine::log().info("video player: playing {}", url);
}

void VideoPlayer::Stop() {
    playing_ = false;
}

}  // namespace platform
