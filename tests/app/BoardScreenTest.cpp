#include "app/scenes/BoardScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/RtlText.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The board a match shows mid-game: a roll of 3 and 5 lights two tiles, and six pawns in the seat
// colours stand where they hide most (home, both lit tiles, the key, two tree tiles). The board
// screen places no pawns yet, so the pawn sprites are put on the tiles here.
constexpr std::array<const char*, 6> kSeatColours = {"Red",   "Blue",   "Yellow",
                                                     "Green", "Purple", "Black"};
constexpr int kPawnOrder = 4;  // over the highlight, as a pawn standing on a lit tile is

std::vector<int> PlacePawns(const BoardScreen& screen) {
    const auto& model = screen.board->model();
    std::vector<int> tiles{model.StartTile()};
    for (int i = 0; i < model.size(); ++i)
        if (model[i].highlightShown) tiles.push_back(i);
    tiles.push_back(model.keyTiles.front());
    for (int i = 0; i < 2; ++i) tiles.push_back(model.treeTiles[static_cast<size_t>(i)]);
    for (size_t seat = 0; seat < tiles.size() && seat < kSeatColours.size(); ++seat) {
        const auto& p = model[tiles[seat]].position;
        auto* pawn = engine::GameObject::Create(std::string("Pawn ") + kSeatColours[seat]);
        pawn->SetTag("Pawn");
        pawn->transform()->SetPosition({p.x, p.y, p.z});
        auto* r = pawn->AddComponent<engine::SpriteRenderer>();
        r->SetSpriteAddress(std::string("board/pawn-") + kSeatColours[seat] + "-down");
        r->size = {0.5f, 0.62f};
        r->sortingOrder = kPawnOrder;
    }
    return tiles;
}

struct ScreenSize {
    int w, h;
};
constexpr std::array<ScreenSize, 2> kSizes = {ScreenSize{800, 600}, ScreenSize{540, 960}};

engine::GameObject* LabelOf(PathObj* tile) {
    engine::Transform* t = tile->gameObject()->transform()->Find("Label");
    return t ? t->gameObject() : nullptr;
}

// The frame's pixel rectangle a world sprite covers.
struct PixelBox {
    int x0, y0, x1, y1;
};
PixelBox BoxOf(const engine::Camera& camera, const engine::SpriteRenderer& r, int height) {
    engine::Vector3 corners[4];
    r.GetWorldCorners(corners);
    const auto bl = camera.WorldToScreenPoint(corners[0]);
    const auto tr = camera.WorldToScreenPoint(corners[2]);
    return {static_cast<int>(bl.x), height - 1 - static_cast<int>(tr.y), static_cast<int>(tr.x),
            height - 1 - static_cast<int>(bl.y)};
}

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

// Every tile keeps its number, or its home or key marker, on screen with six pawns, thirteen trees
// and two lit tiles: nothing is drawn over a label, and a number's light glyphs show on its dark
// plate.
TEST(BoardScreenTest, EveryTileNumberOrMarkerShowsOverPawnsTreesAndHighlights) {
    for (const ScreenSize size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        testkit::Harness harness;
        engine::Localization::SetLanguage("English");
        engine::Application::SetScreenSize(size.w, size.h);
        engine::Presentation::EnsureInstalled();
        BoardScreen screen = BuildBoardScreen("online", 3, 5);
        ASSERT_NE(screen.board, nullptr);
        const auto& model = screen.board->model();
        int lit = 0;
        for (int i = 0; i < model.size(); ++i) lit += model[i].highlightShown ? 1 : 0;
        ASSERT_EQ(lit, 2);
        ASSERT_EQ(model.treeTiles.size(), 13u);
        const std::vector<int> crowded = PlacePawns(screen);
        harness.RunFrames(2);

        auto renderer = engine::SdlRenderer::CreateOffscreen(size.w, size.h);
        ASSERT_NE(renderer, nullptr);
        const testkit::Pixels shown =
            testkit::LoadPng(testkit::RenderFrameToPng(*renderer, "labels"));
        // The same board with only the stones and their labels: where a label is, the two frames
        // match when nothing stands, grows or glows over it.
        for (auto* go : engine::GameObject::FindGameObjectsWithTag("Pawn")) go->SetActive(false);
        for (int i = 0; i < model.size(); ++i) {
            PathObj* tile = screen.board->Tile(i);
            if (tile->box) tile->box->SetActive(false);
            tile->colliderPosition->SetActive(false);
        }
        const testkit::Pixels bare =
            testkit::LoadPng(testkit::RenderFrameToPng(*renderer, "labels_bare"));
        ASSERT_EQ(shown.w, size.w);
        ASSERT_EQ(bare.w, size.w);

        for (int i = 0; i < model.size(); ++i) {
            const bool underPawn = std::find(crowded.begin(), crowded.end(), i) != crowded.end();
            SCOPED_TRACE("tile " + std::to_string(i + 1) + (underPawn ? " under a pawn" : "") +
                         (model[i].highlightShown ? " lit" : ""));
            engine::GameObject* label = LabelOf(screen.board->Tile(i));
            ASSERT_NE(label, nullptr);
            auto* plate = label->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(plate && plate->sprite());
            const std::string want = model[i].homeLocation  ? "board/tile-label-home"
                                     : model[i].keyLocation ? "board/tile-label-key"
                                                            : "board/tile-label";
            EXPECT_EQ(plate->sprite()->address, want);
            engine::Transform* numberObject = label->transform()->Find("Number");
            const bool marker = model[i].homeLocation || model[i].keyLocation;
            EXPECT_EQ(numberObject != nullptr, !marker);
            if (numberObject) {
                auto* number = numberObject->gameObject()->GetComponent<engine::RtlText>();
                ASSERT_NE(number, nullptr);
                EXPECT_EQ(number->displayedText(), std::to_string(i + 1));
            }

            // The plate's inner part: unchanged by the pawns, trees and highlights, a good part of
            // it the plate's dark face, and on a number plate partly the number's light ink.
            const PixelBox box = BoxOf(*screen.camera, *plate, size.h);
            const int insetX = (box.x1 - box.x0) / 4, insetY = (box.y1 - box.y0) / 4;
            int total = 0, covered = 0, dark = 0, light = 0;
            for (int y = box.y0 + insetY; y <= box.y1 - insetY; ++y) {
                for (int x = box.x0 + insetX; x <= box.x1 - insetX; ++x) {
                    if (x < 0 || y < 0 || x >= size.w || y >= size.h) continue;
                    const auto* a = shown.at(x, y);
                    const auto* b = bare.at(x, y);
                    ++total;
                    int d = 0;
                    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a[c]} - int{b[c]}));
                    covered += d > 24 ? 1 : 0;
                    const int sum = int{a[0]} + int{a[1]} + int{a[2]};
                    dark += sum < 3 * 80 ? 1 : 0;
                    light += sum > 3 * 170 ? 1 : 0;
                }
            }
            ASSERT_GT(total, 20) << "the plate is too small to read";
            EXPECT_EQ(covered, 0) << "of " << total << " pixels";
            EXPECT_GT(dark * 3, total) << dark << " of " << total << " pixels";
            if (!marker) {
                EXPECT_GT(light, total / 25) << "number ink: " << light << " of " << total;
            }
        }
    }
    engine::Localization::SetLanguage("Persian");
}

// The board mid-game as a player sees it, in both languages (Persian digits in Persian), at a
// desktop and a phone-shaped size, against its references.
TEST(BoardScreenshot, LitTilesPawnsAndTreesInBothLanguagesAndSizes) {
    for (const char* language : {"Persian", "English"}) {
        for (const ScreenSize size : kSizes) {
            const std::string name = std::string("board_") + language + "_" +
                                     std::to_string(size.w) + "x" + std::to_string(size.h);
            SCOPED_TRACE(name);
            testkit::Harness harness;
            engine::Localization::SetLanguage(language);
            engine::Application::SetScreenSize(size.w, size.h);
            engine::Presentation::EnsureInstalled();
            BoardScreen screen = BuildBoardScreen("online", 3, 5);
            ASSERT_NE(screen.board, nullptr);
            PlacePawns(screen);
            harness.RunFrames(2);

            testkit::ExpectFrameMatchesReference("board", name, size.w, size.h);
        }
    }
    engine::Localization::SetLanguage("Persian");
}

TEST(BoardScreenTest, MissingBoardGivesAnEmptyScreen) {
    testkit::Harness harness;
    BoardScreen screen = BuildBoardScreen("no-such-board", 3, 5);
    EXPECT_EQ(screen.board, nullptr);
    EXPECT_NE(screen.camera, nullptr);
}

}  // namespace
}  // namespace forest
