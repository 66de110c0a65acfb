// Windowed frame cost: the client showing its boot screen in a window, beside a minimal SDL
// program presenting one full-window texture in the same window size, both run here as child
// processes. CPU per frame is the difference between a short and a long run over the extra
// frames (start-up cancels out); memory is the peak resident size of the long run. Needs a
// display (Xvfb will do: `xvfb-run -a bench_window_frame`); without one it says so and passes.
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/SdlRenderer.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;  // the client's window
constexpr int kShortRun = 60, kLongRun = 360;

// The floor: one full-window texture presented every frame, window and renderer made as the
// client makes them.
int RunFloor(int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     kWidth, kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (w == nullptr) return 2;
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (r == nullptr) return 2;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | (i * 2654435761u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), kWidth * 4);
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

struct Usage {
    double cpuSeconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

Usage RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return {};
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return {};
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(ru.ru_utime) + seconds(ru.ru_stime), static_cast<double>(ru.ru_maxrss) / 1024.0,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

struct Figure {
    double msPerFrame = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Median over three pairs of runs.
template <class Args>
Figure Measure(Args&& argsFor) {
    std::vector<double> ms, mib;
    for (int i = 0; i < 3; ++i) {
        const Usage a = RunChild(argsFor(kShortRun)), b = RunChild(argsFor(kLongRun));
        if (!a.ok || !b.ok) return {};
        ms.push_back((b.cpuSeconds - a.cpuSeconds) * 1000.0 / (kLongRun - kShortRun));
        mib.push_back(b.peakMiB);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(mib.begin(), mib.end());
    return {ms[1], mib[1], true};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) return RunFloor(std::atoi(argv[2]));
    if (!engine::SdlRenderer::DisplayAvailable()) {
        std::printf("windowed frame: skipped, no display (run under xvfb-run)\n");
        return 0;
    }
    namespace fs = std::filesystem;
    const fs::path self = fs::canonical("/proc/self/exe");
    // FOREST_BENCH_CLIENT picks another client build (for a before-and-after in one run).
    const char* other = std::getenv("FOREST_BENCH_CLIENT");
    const std::string client =
        other != nullptr ? std::string(other) : (self.parent_path() / "forest").string();
    if (!fs::exists(client)) {
        std::printf("windowed frame: skipped, no client at %s\n", client.c_str());
        return 0;
    }
    const std::string data = (fs::temp_directory_path() / "forest_bench_window").string();
    const Figure floor = Measure([&](int frames) {
        return std::vector<std::string>{self.string(), "--floor", std::to_string(frames)};
    });
    const Figure boot = Measure([&](int frames) {
        return std::vector<std::string>{client, "--frames", std::to_string(frames), "--data-dir",
                                        data};
    });
    if (!floor.ok || !boot.ok) {
        std::printf("windowed frame: a run failed (floor %s, client %s)\n",
                    floor.ok ? "ok" : "failed", boot.ok ? "ok" : "failed");
        return 1;
    }
    std::printf("windowed floor (one full-window texture): %.2f ms CPU per frame, %.1f MiB\n",
                floor.msPerFrame, floor.peakMiB);
    std::printf(
        "windowed boot screen: %.2f ms CPU per frame (%.2fx floor, target at most 1.30x = "
        "%.2f ms), %.1f MiB (floor + %.1f MiB, target at most + 12 MiB = %.1f MiB)\n",
        boot.msPerFrame, boot.msPerFrame / floor.msPerFrame, floor.msPerFrame * 1.3, boot.peakMiB,
        boot.peakMiB - floor.peakMiB, floor.peakMiB + 12);
    return 0;
}
