/*
 * Checks the tile objects of a board (PathObj) and the PathManager that builds them from a
 * BoardModel. The logical state lives in the model and changes through the board's state; the tile
 * objects read it and switch their highlight objects when a frame runs, which is why the tests run
 * a frame between a search and its check. Sprite animation runs on simulated time, and taps reach
 * the game through recorded services. Tile(i) takes a zero-based index, TileById an id that is one
 * higher.
 */
#include "board/PathObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/BoardSearch.h"
#include "board/PathManager.h"
#include "board/RecordingBoardServices.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Takes the model by value and moves it into the manager, so a caller has to make its changes to
// the model before this call. The game object belongs to the engine, and the returned pointer is
// not for the caller to delete.
PathManager* BuildBoard(BoardModel model) {
    return PathManager::Build(engine::GameObject::Create("Board"), std::move(model));
}

TEST(PathManager, EnablingNumbersTilesInListOrderAndLeavesNothingLit) {
    testkit::Harness harness;
    PathManager* board = BuildBoard(testing::RingBoard());
    // Each round dirties a tile with a highlight and the used flag, then switches the board off
    // and on. The second round shows that the cleaning happens on each enabling and not just the
    // first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Starts from the tile's present marks so that applying them changes pathActivate and
        // nothing else.
        TileMarks lit = MarksOf(board->model()[4], 4);
        lit.pathActivate = true;
        board->state().Apply(SetHighlights{{lit}});
        board->Tile(4)->used = true;
        board->gameObject()->SetActive(false);
        board->gameObject()->SetActive(true);
        ASSERT_EQ(board->daBoss.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(board->Tile(i)->idPosition(), i + 1);
            EXPECT_FALSE(board->Tile(i)->pathActivate());
            EXPECT_FALSE(board->Tile(i)->used);
            EXPECT_FALSE(board->Tile(i)->Offlie);
        }
    }
    // Index links of the model come out as pointers between tile objects, and a direction without
    // a neighbour as null.
    EXPECT_EQ(board->TileById(6)->upPath(), nullptr);
    EXPECT_EQ(board->TileById(6)->leftPath(), board->TileById(7));
    EXPECT_EQ(board->TileById(6)->downPath(), board->TileById(5));
    EXPECT_TRUE(board->TileById(1)->homeLocation());
    EXPECT_TRUE(board->TileById(4)->box);
    EXPECT_TRUE(board->TileById(6)->keyLocation());
}

TEST(PathManager, OfflineBoardMarksItsTiles) {
    testkit::Harness harness;
    BoardModel model = testing::SquareBoard();
    model.offlineMode = true;
    PathManager* board = BuildBoard(std::move(model));
    for (const auto& tile : board->daBoss) EXPECT_TRUE(tile->Offlie);
}

TEST(PathManager, HighlightObjectsFollowTheSearch) {
    testkit::Harness harness;
    PathManager* board = BuildBoard(testing::RingBoard());
    TurnDice dice{4, 4, true, true};
    BoardSearch search(board->state(), dice);
    // This is an index, so the pawn stands on id 2. Four steps round the loop of ids 2 to 9 end on
    // id 6 in either direction, which is why tile 6 is the one expected to be lit.
    search.currentPosition = 1;
    search.ActivePath();
    harness.RunFrame();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(board->Tile(i)->colliderPosition->activeSelf(), board->model()[i].highlightShown)
            << "tile " << i + 1;
    }
    // Without this check the loop above would also pass if nothing at all were lit, as both sides
    // would be false.
    EXPECT_TRUE(board->TileById(6)->colliderPosition->activeSelf());
    search.ResetObj();
    harness.RunFrame();
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(board->Tile(i)->colliderPosition->activeSelf());
}

TEST(PathManager, HighlightObjectsChangeOnlyWithTheirTilesHighlight) {
    testkit::Harness harness;
    PathManager* board = BuildBoard(testing::RingBoard());
    TurnDice dice{4, 0, true, false};
    BoardSearch search(board->state(), dice);
    search.currentPosition = 1;
    search.ActivePath();
    harness.RunFrame();
    engine::GameObject* lit = board->TileById(6)->colliderPosition.Get();
    engine::GameObject* unlit = board->TileById(3)->colliderPosition.Get();
    ASSERT_TRUE(lit->activeSelf());
    ASSERT_FALSE(unlit->activeSelf());

    // The tutorial points at other tiles itself; frames and unrelated changes leave that alone.
    lit->SetActive(false);
    unlit->SetActive(true);
    harness.RunFrames(3);
    // A state change that has nothing to do with these two highlights. If the objects were
    // rewritten on any change instead of on a change of their own tile, the manual settings would
    // be lost here.
    board->state().Apply(HandOverTap{6});
    harness.RunFrame();
    EXPECT_FALSE(lit->activeSelf());
    EXPECT_TRUE(unlit->activeSelf());

    // A reset switches off what it changed; the tile it did not touch stays as the tutorial set.
    lit->SetActive(true);
    search.ResetObj();
    harness.RunFrame();
    EXPECT_FALSE(lit->activeSelf());
    EXPECT_TRUE(unlit->activeSelf());
}

// One PlayAnimation call and what the tile shows at each stage. A tile ends up used if the walk
// lands on it (last) or if it was used before, and then it keeps its sprite; a tile merely passed
// returns to normal. The trigger sprite needs animation2 to be present.
struct AnimationCase {
    const char* name;
    float time1, time2;
    bool box, last;
    bool usedBefore;
    bool withAnimation2;
    const char* during;  // sprite between time1 and time1 + time2
    const char* after;   // sprite after both waits
    bool usedAfter;
};

TEST(PathObjAnimation, StepSprites) {
    const std::vector<AnimationCase> cases = {
        {"passed tile of a walk", 0.2f, 0.1f, false, false, false, true, "step", "normal", false},
        {"landing tile keeps the step sprite", 0.2f, 0.2f, false, true, false, true, "step", "step",
         true},
        {"landing on a tree shows the trigger sprite", 0.6f, 0.5f, true, true, false, true,
         "trigger", "trigger", true},
        {"no trigger sprite falls back to the step", 0.5f, 0.5f, true, true, false, false, "step",
         "step", true},
        {"a used tile keeps its step sprite", 0.15f, 0.2f, false, false, true, true, "step", "step",
         true},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame of 1/64 s is exact in binary, so adding up frames brings no rounding drift near
        // the switching times.
        testkit::Harness harness(1.0 / 64.0);
        PathManager* board = BuildBoard(testing::SquareBoard());
        PathObj* tile = board->Tile(2);
        const engine::SpritePtr normal = tile->normal;
        ASSERT_TRUE(normal);
        if (!c.withAnimation2) tile->animation2 = nullptr;
        tile->used = c.usedBefore;
        // Names the sprite by comparing pointers. The normal sprite was saved and checked for null
        // before the animation began, so "normal" cannot come from two missing sprites being
        // equal.
        auto name = [&] {
            const engine::SpritePtr s = tile->renderer->sprite();
            return s == normal             ? "normal"
                   : s == tile->animation  ? "step"
                   : s == tile->animation2 ? "trigger"
                                           : "other";
        };

        tile->PlayAnimation(c.time1, c.time2, c.box, c.last);
        // Samples in the middle of each wait and then 0.1 s past the end, away from the switches.
        // With 0.2 and 0.1 that means looking at 0.1, 0.25 and 0.4 s, while the sprite changes at
        // 0.2 and 0.3 s.
        harness.RunFor(c.time1 / 2);
        EXPECT_STREQ(name(), "normal");
        harness.RunFor(c.time1 / 2 + c.time2 / 2);
        EXPECT_STREQ(name(), c.during);
        harness.RunFor(c.time2 / 2 + 0.1);
        EXPECT_STREQ(name(), c.after);
        EXPECT_EQ(tile->used, c.usedAfter);

        tile->SetToNormal();
        EXPECT_STREQ(name(), "normal");
        EXPECT_FALSE(tile->used);
    }
}

TEST(PathObjAnimation, SetToNormalStopsARunningStep) {
    testkit::Harness harness(1.0 / 64.0);
    PathManager* board = BuildBoard(testing::SquareBoard());
    PathObj* tile = board->Tile(2);
    tile->PlayAnimation(0.1f, 0.1f, false, true);
    // Still inside the first wait of 0.1 s. If the stopped animation went on, the half second
    // after SetToNormal would be enough to show the step sprite and mark the tile as used.
    harness.RunFor(0.05);
    tile->SetToNormal();
    harness.RunFor(0.5);
    EXPECT_EQ(tile->renderer->sprite(), tile->normal);
    EXPECT_FALSE(tile->used);
}

TEST(PathObjAnimation, ATileWithoutRendererOnlyClearsUsed) {
    testkit::Harness harness(1.0 / 64.0);
    PathManager* board = BuildBoard(testing::SquareBoard());
    PathObj* tile = board->Tile(2);
    engine::Object::Destroy(tile->renderer.Get());
    // Destruction needs a frame to take effect; after that the reference is reset so that the tile
    // has no renderer at all.
    harness.RunFrame();
    tile->renderer.Reset();
    tile->used = true;
    tile->PlayAnimation(0.0f, 0.1f, false, true);
    harness.RunFor(0.3);
    EXPECT_TRUE(tile->used);
    tile->SetToNormal();
    EXPECT_FALSE(tile->used);
}

TEST(PathObjTap, ALitTileHandsOverOnceOnMyTurn) {
    testkit::Harness harness;
    PathManager* board = BuildBoard(testing::SquareBoard());
    RecordingBoardServices services;
    // Makes it the local user's turn, and the pawn is placed on index 1, the same tile the search
    // starts from.
    services.turn = services.localUser = "me";
    services.controllerTile = 1;
    board->services = services.All();
    TurnDice dice{5, 4, true, true};
    BoardSearch search(board->state(), dice);
    search.currentPosition = 1;
    search.ActivePath();
    ASSERT_TRUE(board->Tile(2)->pathActivate());
    ASSERT_TRUE(board->Tile(1)->pathActivate());  // the pawn's own tile, lit by the loop

    board->Tile(1)->OnMouseDown();
    board->Tile(4)->OnMouseDown();  // not lit
    board->Tile(2)->OnMouseDown();
    board->Tile(2)->OnMouseDown();  // the first tap cleared pathActivate

    // Four taps give one move. The pawn's own tile is ignored although it is lit, index 4 is not
    // lit, and the second tap on index 2 finds the highlight already cleared by the first. The
    // number in "Move 2" is the tile index.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"Move 2", "ZoomOut"}));
    EXPECT_FALSE(board->Tile(2)->pathActivate());
}

}  // namespace
}  // namespace forest
