#include "app/scenes/MatchBoardView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Transform.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

struct ViewRig {
    testkit::Harness harness;
    testing::RecordingOutbox outbox;
    testing::RecordingTurnPeers peers;
    RecordingBoardServices turn;
    BoardState match;
    MatchBoardView view;

    ViewRig() {
        engine::Application::SetScreenSize(960, 540);
        MatchState m;
        m.Pos = {"me", "rival"};
        m.image = {11, 7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
        m.box = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        m.turn = "me";
        match.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
        match.SetOutbox(&outbox);
        turn.localUser = turn.turn = "me";
        view = BuildMatchBoardView(match, turn, peers);
    }
    // A press and release of the pointer over a world point.
    void Press(const BoardPoint& p) {
        const engine::Vector3 s = view.screen.camera->WorldToScreenPoint({p.x, p.y, p.z});
        engine::Input::SetMousePosition({s.x, s.y});
        engine::Input::SetMouseButton(0, true);
        harness.RunFrame();
        engine::Input::SetMouseButton(0, false);
        harness.RunFrame();
    }
};

TEST(MatchBoardView, ATappedLitTileSendsItsRecordAndATreeTapInGuessModeItsGuess) {
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    move& c = *rig.view.controller;
    const BoardModel& model = rig.view.screen.board->model();
    ASSERT_EQ(c.box.size(), 13u);
    c.StartGame(true);
    rig.view.key->StartGame();
    EXPECT_TRUE(c.box[0]->tree->activeSelf());
    EXPECT_EQ(rig.view.deck->cards[12]->face, 11);  // deck position 0 on list entry 12

    c.CallBackDice(3, 5);
    c.ChangeYourTurn();
    c.DiceRoll();
    rig.harness.RunFor(3.1);
    int lit = kNoTile;
    for (int i = 0; i < model.size() && lit == kNoTile; ++i) {
        if (model[i].pathActivate && model[i].dice1 && !model[i].keyLocation) lit = i;
    }
    ASSERT_NE(lit, kNoTile);
    rig.Press(model[lit].position);
    ASSERT_EQ(rig.outbox.sends.size(), 1u);
    EXPECT_NE(rig.outbox.sends[0].find("\"Position\":" + std::to_string(lit + 1) + ",\"Dice\":3"),
              std::string::npos);

    // On the key tile the trees take the taps.
    c.OffUi();
    c.SetPlayerBackToGame(OnlineKeyTileId);
    c.ChangeYourTurn();
    ASSERT_TRUE(c.keyPositionActivate);
    const int treeTile = model.treeTiles[5];
    rig.Press(model[treeTile].position);
    ASSERT_EQ(rig.outbox.sends.size(), 2u);
    EXPECT_EQ(rig.outbox.sends[1], "guess 5");
    EXPECT_FALSE(c.keyPositionActivate);
    // Out of guess mode the same press is the tile's again (unlit: nothing goes out).
    rig.Press(model[treeTile].position);
    EXPECT_EQ(rig.outbox.sends.size(), 2u);
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

// The view while the local player chooses: trees standing, the roll of 3 and 5 lit, the pawn on
// its start, in both languages.
TEST(MatchBoardViewShot, ChoosingInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        ViewRig rig;
        engine::Presentation::EnsureInstalled();
        move& c = *rig.view.controller;
        c.StartGame(true);
        c.CallBackDice(3, 5);
        c.ChangeYourTurn();
        c.DiceRoll();
        rig.harness.RunFor(3.1);
        rig.harness.RunFrames(2);
        testkit::ExpectFrameMatchesReference("board", std::string("match_view_") + language, 960,
                                             540);
    }
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
