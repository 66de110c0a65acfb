/*
 * Renders a frame to a PNG and compares it with a stored one. ExpectFrameMatchesReference runs the
 * whole path: render, save, refresh the reference if asked, load both files and count the
 * differing pixels. Both images come back through LoadPng, so they are compared in the same pixel
 * format.
 */
#include "testkit/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"

namespace testkit {

Pixels LoadPng(const std::string& path) {
    Pixels p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s == nullptr) return p;
    // RGBA32 gives the bytes in red, green, blue, alpha order on any platform, as the channel loop
    // in CountDifferingPixels expects.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (c == nullptr) return p;
    p.w = c->w;
    p.h = c->h;
    const auto rowBytes = static_cast<std::size_t>(p.w) * 4;
    p.rgba.resize(rowBytes * static_cast<std::size_t>(p.h));
    // Copies row by row because a surface's pitch may exceed w * 4, while Pixels::at relies on
    // tightly packed rows.
    for (int y = 0; y < p.h; ++y) {
        std::memcpy(p.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch, rowBytes);
    }
    SDL_FreeSurface(c);
    return p;
}

std::string RenderFrameToPng(engine::SdlRenderer& renderer, const std::string& name) {
    engine::Presentation::LayoutPass();
    engine::Presentation::RenderFrame(renderer);
    // One file a process: two runs of the suite on one machine must not read each other's frame.
    std::string file = "forest_" + name;
    file += "_";
    file += std::to_string(getpid());
    file += ".png";
    const std::string out = (std::filesystem::temp_directory_path() / file).string();
    return renderer.SavePng(out) ? out : std::string();
}

void UpdateReferenceIfAsked(const std::string& frame, const std::string& reference) {
    if (std::getenv("FOREST_UPDATE_REFERENCE") == nullptr || frame.empty()) return;
    std::filesystem::copy_file(frame, reference, std::filesystem::copy_options::overwrite_existing);
}

int CountDifferingPixels(const Pixels& got, const Pixels& want, int tolerance) {
    // Must come before the loops, since at() does no bounds check.
    if (got.w != want.w || got.h != want.h) return -1;
    int off = 0;
    for (int y = 0; y < got.h; ++y) {
        for (int x = 0; x < got.w; ++x) {
            const std::uint8_t *a = got.at(x, y), *b = want.at(x, y);
            int d = 0;
            // Takes the largest channel difference and ignores alpha: (10, 20, 30) against (10,
            // 50, 30) gives 30, which is over a tolerance of 24.
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(int{a[ch]} - int{b[ch]}));
            if (d > tolerance) ++off;
        }
    }
    return off;
}

void ExpectFrameMatchesReference(const std::string& folder, const std::string& name, int w, int h) {
    SCOPED_TRACE(name);
    auto renderer = engine::SdlRenderer::CreateOffscreen(w, h);
    ASSERT_NE(renderer, nullptr);
    const std::string out = RenderFrameToPng(*renderer, name);
    ASSERT_FALSE(out.empty());
    const std::string reference =
        std::string(FOREST_TESTS_DIR) + "/" + folder + "/reference/" + name + ".png";
    // Runs before the files are loaded, so an updating run compares the frame with its own copy.
    UpdateReferenceIfAsked(out, reference);
    const Pixels got = LoadPng(out), want = LoadPng(reference);
    ASSERT_EQ(got.w, w);
    // A missing reference loads with width 0 and stops here.
    ASSERT_EQ(want.w, got.w) << "missing reference " << reference;
    ASSERT_EQ(want.h, got.h);
    const int off = CountDifferingPixels(got, want);
    // Integer division sets the limit: 800 x 600 gives 960, so 959 differing pixels pass and 960
    // fail.
    EXPECT_LT(off, got.w * got.h / 500) << off << " pixels differ; new frame at " << out;
    // A matching frame is not kept.
    if (off >= 0 && off < got.w * got.h / 500) std::filesystem::remove(out);
}

}  // namespace testkit
