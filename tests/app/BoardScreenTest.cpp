#include "app/scenes/BoardScreen.h"

#include <gtest/gtest.h>

// The app target is no library: the scene builder is compiled into this suite.
#include "app/scenes/BoardScreen.cpp"

#include "engine/Application.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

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
    const std::string out = testkit::RenderFrameToPng(*renderer, "board");
    ASSERT_FALSE(out.empty());
    const testkit::Pixels frame = testkit::LoadPng(out);
    ASSERT_EQ(frame.w, kWidth);

    auto screenOf = [&](int tile) {
        const auto& p = model[tile].position;
        auto s = screen.camera->WorldToScreenPoint({p.x, p.y, p.z});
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
    auto yellowness = [&](int x, int y) {
        const auto* p = frame.at(x, y);
        return int{p[0]} + int{p[1]} - 2 * int{p[2]};
    };
    EXPECT_GT(yellowness(lx, ly), yellowness(ux, uy))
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
