#pragma once
// Plays the tutorial match of the login scene from its opening through the guess, tapping the
// script's tile objects, and checks where the pawns rest on the way. The tutorial root must be
// active (the opening typing). Call from a test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "board/GameManager.h"
#include "board/PathManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "offline/DialogManager.h"
#include "offline/TutorialBoardLink.h"
#include "offline/TutorialManager.h"
#include "testkit/Harness.h"

namespace forest::tutorialplay {

// Where a pawn on tile `id` stands.
inline bool StandsOn(const engine::GameObject* pawn, const PathManager& board, int id) {
    const BoardPoint at = board.model()[board.model().IndexOfId(id)].position;
    const engine::Vector3 p = pawn->transform()->position();
    return std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y - 0.55f) < 0.1f;
}

inline void TapObject(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    auto* tile = object->GetComponent<ButtonTile>();
    ASSERT_NE(tile, nullptr) << object->name();
    tile->OnMouseDown();
}

// `beforeGuess` runs with the pawn on the key tile, just before the tree is tapped.
inline void PlayTutorialThroughTheGuess(testkit::Harness& h,
                                        const std::function<void()>& beforeGuess = {}) {
    auto* dialog = DialogManager::Instance();
    auto* script = TutorialManager::Instance();
    ASSERT_TRUE(dialog && script);
    auto* link = dynamic_cast<TutorialBoardLink*>(script->board());
    ASSERT_NE(link, nullptr);
    PathManager& board = *link->board;
    engine::GameObject* pawn = link->controller->gameObject();
    engine::GameObject* rival = link->opponent->gameObject();
    auto highlight = [&](int id) { return board.TileById(id)->colliderPosition.TryGet(); };
    auto& match = GameManager::Instance()->state();

    for (int guard = 0; guard < 10 && !script->qustion->activeSelf(); ++guard) {
        h.RunFor(4);
        dialog->Skip();
        h.RunFor(1.1);
    }
    ASSERT_TRUE(script->qustion->activeSelf());
    dialog->ActiveSteps("step2");
    script->FirstDiceFunction();
    h.RunFor(4.1);
    EXPECT_TRUE(highlight(2)->activeSelf());
    TapObject(highlight(5));
    h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 5));
    TapObject(highlight(18));
    h.RunFor(16);
    EXPECT_TRUE(StandsOn(pawn, board, 18));
    EXPECT_TRUE(rival->activeSelf());
    EXPECT_TRUE(StandsOn(rival, board, 6));
    for (int guard = 0; guard < 5 && !script->dice->activeSelf(); ++guard) {
        dialog->Skip();
        h.RunFor(4);
    }
    ASSERT_TRUE(script->dice->activeSelf());
    script->DiceFunctionDouble();
    h.RunFor(6.1);
    TapObject(highlight(48));
    h.RunFor(12);
    EXPECT_TRUE(StandsOn(pawn, board, 48));
    EXPECT_TRUE(StandsOn(rival, board, 21));
    script->DiceFunction2();
    h.RunFor(3.1);
    TapObject(highlight(40));
    h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 40));
    TapObject(highlight(46));
    h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 46));
    EXPECT_EQ(match.View().match.positionId, (std::vector<int>{46, 21}));
    if (beforeGuess) beforeGuess();
    TapObject(link->controller->box[0]->gameObject());
    h.RunFor(3);
}

}  // namespace forest::tutorialplay
