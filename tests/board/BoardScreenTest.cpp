/*
 * Renders one frame of the online board offscreen, saves it as a PNG and reads it back, to compare
 * pixel colours at the places where the camera projects a lit and an unlit tile. The screen size,
 * the renderer and the pixel lookup share kWidth and kHeight, so a projected position can serve as
 * a pixel position. A board that cannot load is covered too: the screen then has a camera but a
 * null board pointer.
 */
#include "board/BoardScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Frame {
    SDL_Surface* surface = nullptr;
    ~Frame() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Brightness-independent read of one pixel: red, green, blue.
    std::array<int, 3> At(int x, int y) const {
        // Rows are found by pitch, the byte length of a row, which may exceed 4 bytes times the
        // width. x and y must lie inside the surface, as nothing here checks them.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
};

TEST(BoardScreenTest, DrawsTheBoardWithTheRollsLitTilesHighlighted) {
    testkit::Harness harness;
    engine::Application::SetScreenSize(kWidth, kHeight);
    engine::Presentation::EnsureInstalled();
    BoardScreen screen = BuildBoardScreen("online", 3, 5);
    ASSERT_NE(screen.board, nullptr);
    harness.RunFrames(2);

    const auto& model = screen.board->model();
    int lit = -1, unlit = -1;
    for (int i = 0; i < model.size(); ++i) {
        if (model[i].highlightShown && lit < 0) lit = i;
        if (!model[i].highlightShown && !model[i].homeLocation && unlit < 0) unlit = i;
    }
    ASSERT_GE(lit, 0) << "a roll of 3 and 5 from home lights tiles";
    ASSERT_GE(unlit, 0);

    auto renderer = engine::SdlRenderer::CreateOffscreen(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    engine::Presentation::LayoutPass();
    engine::Presentation::RenderFrame(*renderer);
    const std::string out = (std::filesystem::temp_directory_path() / "forest_board.png").string();
    ASSERT_TRUE(renderer->SavePng(out));
    Frame frame;
    SDL_Surface* loaded = IMG_Load(out.c_str());
    ASSERT_NE(loaded, nullptr);
    // The conversion makes a new surface, so the loaded one is freed separately, before the next
    // ASSERT could leave the test. RGBA32 puts the bytes in the order red, green, blue on every
    // platform, which At relies on.
    frame.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame.surface, nullptr);

    auto screenOf = [&](int tile) {
        const auto& p = model[tile].position;
        auto s = screen.camera->WorldToScreenPoint({p.x, p.y, p.z});
        // Screen points count y up from the bottom while surface rows count down from the top: y 0
        // becomes row 539.
        return std::pair<int, int>{static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
    };
    // Every tile is on screen.
    for (int i = 0; i < model.size(); ++i) {
        auto [x, y] = screenOf(i);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "tile " << i + 1;
    }
    // The lit tile shows the yellow highlight over it; the unlit one does not.
    auto [lx, ly] = screenOf(lit);
    auto [ux, uy] = screenOf(unlit);
    const auto litPixel = frame.At(lx, ly);
    const auto unlitPixel = frame.At(ux, uy);
    // Red + green - 2 * blue measures yellowness: any grey gives 0, pure yellow (255, 255, 0)
    // gives 510.
    EXPECT_GT(litPixel[0] + litPixel[1] - 2 * litPixel[2],
              unlitPixel[0] + unlitPixel[1] - 2 * unlitPixel[2])
        << "lit tile " << lit + 1 << " vs unlit tile " << unlit + 1 << "; frame at " << out;
}

TEST(BoardScreenTest, MissingBoardGivesAnEmptyScreen) {
    testkit::Harness harness;
    BoardScreen screen = BuildBoardScreen("no-such-board", 3, 5);
    EXPECT_EQ(screen.board, nullptr);
    EXPECT_NE(screen.camera, nullptr);
}

}  // namespace
}  // namespace forest
