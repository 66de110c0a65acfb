/*
 * Shows one help page at a time and plays its clip, from disk when it is there and otherwise after
 * a download. Each page change goes through ShowVideo, which hides the projector, raises shown_
 * and starts DownloadVideo. Downloads may overlap, and comparing shown_ after the wait decides
 * which of them may still play.
 */
#include "offline/VideoToturialManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backend/Client.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Web.h"

namespace forest {

const engine::SettingKey<std::string> VideoToturialManager::kVideoBaseUrlSetting{"videoBaseUrl",
                                                                                 ""};
// The default is 33,554,432 bytes. Zero and negative values fail the check, which also keeps the
// cast to std::size_t in DownloadVideo from turning a negative cap into a huge one.
const engine::SettingKey<int> VideoToturialManager::kVideoMaxBytesSetting{
    "videoMaxBytes", 32 * 1024 * 1024,
    [](const int& v) -> const char* { return v > 0 ? nullptr : "must be positive"; }};

std::string VideoToturialManager::LocalPath(const std::string& clip) {
    return engine::Application::persistentDataPath() + "/" + clip + ".mp4";
}

std::string VideoToturialManager::BaseUrl() {
    const auto& settings = engine::Settings::Current();
    std::string base = settings.Get(kVideoBaseUrlSetting);
    // A configured base has to end with a slash, because DownloadVideo appends a name such as
    // "videoStep0.mp4" directly to it.
    if (base.empty()) {
        base = "https://" + settings.Get(backend::ClientOptions::kHostSetting) + "/Video/";
    }
    return base;
}

bool VideoToturialManager::FileChk(const std::string& path) {
    // The error_code form reports a missing or unreadable path as false instead of throwing; a
    // directory of that name is false too.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void VideoToturialManager::ShowTutorial() {
    lastStep = 0;
    if (auto* panel = tutorialPanel.TryGet()) panel->SetActive(true);
    ShowVideo();
}

void VideoToturialManager::NextPack() {
    // With three pages the last index is 2, and 2 + 1 < 3 fails, so the page stays. The cast to
    // int keeps the comparison signed, and an empty list never advances.
    if (lastStep + 1 < static_cast<int>(step.size())) {
        ++lastStep;
        ShowVideo();
    }
}

void VideoToturialManager::PreviousPack() {
    if (lastStep - 1 >= 0) {
        --lastStep;
        ShowVideo();
    }
}

void VideoToturialManager::ShowVideo() {
    for (auto& page : step) {
        if (auto* go = page.TryGet()) go->SetActive(false);
    }
    if (lastStep >= 0 && lastStep < static_cast<int>(step.size())) {
        if (auto* go = step[static_cast<std::size_t>(lastStep)].TryGet()) go->SetActive(true);
    }
    if (auto* projector = videoProjector.TryGet()) projector->SetActive(false);
    // Raised before the routine starts, so that the routine reads the number of its own page
    // change.
    ++shown_;
    StartCoroutine(DownloadVideo(ClipName(lastStep)));
}

void VideoToturialManager::Play(const std::string& path) {
    auto* video = player.TryGet();
    if (video) video->url = path;
    engine::log().info("Load Locally");
    if (auto* projector = videoProjector.TryGet()) projector->SetActive(true);
    if (video) video->Play();
}

engine::Routine VideoToturialManager::DownloadVideo(std::string clip) {
    // Read before the wait. If page 0 starts as change 1 and the user moves on, shown_ becomes 2,
    // and 1 != 2 later keeps page 0's clip from playing.
    const int mine = shown_;
    const std::string path = LocalPath(clip);
    if (FileChk(path)) {
        Play(path);
        co_return;
    }
    engine::WebRequest request;
    request.url = BaseUrl() + clip + ".mp4";
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    const auto cap =
        static_cast<std::size_t>(engine::Settings::Current().Get(kVideoMaxBytesSetting));
    request.maxBodyBytes = cap;
    const engine::WebResponse response = co_await engine::Web::Get(std::move(request));
    // A body of exactly cap bytes is accepted.
    if (response.IsSuccess() && response.body.size() > cap) {
        engine::log().info("{}: {} bytes, over the {} allowed", clip, response.body.size(), cap);
        co_return;
    }
    if (!response.IsSuccess()) {
        engine::log().info("{}", response.IsNetworkError()
                                     ? response.error
                                     : "HTTP/1.1 " + std::to_string(response.status));
        co_return;
    }
    // Written aside and renamed into place: a failed write never leaves a file that would be
    // taken for the clip.
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
        // Flushed before the test, so an error in bytes still buffered is seen as well. The stream
        // is closed before the file is removed or, at the end of the block, renamed, since some
        // platforms refuse both on an open file.
        out.flush();
        if (!out) {
            out.close();
            std::remove(partial.c_str());
            engine::log().error("{}: the clip could not be written", path);
            co_return;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::remove(partial.c_str());
        engine::log().error("{}: {}", path, error.message());
        co_return;
    }
    engine::log().info("Saved successfully!");
    // A newer page took over while this one was fetched: its clip stays cached for later.
    if (mine != shown_ || !FileChk(path)) co_return;
    Play(path);
}

}  // namespace forest
