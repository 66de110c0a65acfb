#include "app/scenes/BoardScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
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

    // The whole frame against its reference: the art, the trees and the lit tiles as drawn.
    const std::string reference = std::string(FOREST_TESTS_DIR) + "/board/reference/online.png";
    testkit::UpdateReferenceIfAsked(out, reference);
    const testkit::Pixels want = testkit::LoadPng(reference);
    ASSERT_EQ(want.w, frame.w) << "missing reference " << reference;
    ASSERT_EQ(want.h, frame.h);
    const int off = testkit::CountDifferingPixels(frame, want);
    EXPECT_LT(off, kWidth * kHeight / 500) << off << " pixels differ; new frame at " << out;
}

TEST(BoardScreenTest, TilesStepsHighlightHomeKeyAndTreesAreDrawnArt) {
    testkit::Harness harness;
    BoardScreen screen = BuildBoardScreen("online", 3, 5);
    ASSERT_NE(screen.board, nullptr);
    const auto& model = screen.board->model();
    auto addressOf = [](engine::GameObject* go) {
        auto* r = go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->sprite() && !r->sprite()->IsShape() ? r->sprite()->address : std::string();
    };
    std::set<std::string> trees;
    int homes = 0, keys = 0;
    for (int i = 0; i < model.size(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i + 1));
        PathObj* tile = screen.board->Tile(i);
        ASSERT_NE(tile, nullptr);
        const std::string ground = addressOf(tile->gameObject());
        if (model[i].homeLocation) {
            EXPECT_EQ(ground, "board/home");
            ++homes;
        } else if (model[i].keyLocation) {
            EXPECT_EQ(ground, "board/key");
            ++keys;
        } else {
            EXPECT_EQ(ground.rfind("board/tile", 0), 0u) << ground;
        }
        EXPECT_EQ(addressOf(tile->colliderPosition.TryGet()), "board/tile-highlight");
        ASSERT_TRUE(tile->animation && tile->animation2);
        EXPECT_EQ(tile->animation->address, "board/tile-step");
        EXPECT_EQ(tile->animation2->address, "board/tile-step-trigger");
        if (model[i].tree >= 0) trees.insert(addressOf(tile->box.TryGet()));
    }
    EXPECT_GT(homes, 0);
    EXPECT_GT(keys, 0);
    // Each of the thirteen trees has its own drawing.
    EXPECT_EQ(trees.size(), model.treeTiles.size());
    EXPECT_FALSE(trees.count(""));
}

TEST(BoardScreenTest, MissingBoardGivesAnEmptyScreen) {
    testkit::Harness harness;
    BoardScreen screen = BuildBoardScreen("no-such-board", 3, 5);
    EXPECT_EQ(screen.board, nullptr);
    EXPECT_NE(screen.camera, nullptr);
}

}  // namespace
}  // namespace forest
