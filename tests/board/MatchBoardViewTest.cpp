#include "app/scenes/MatchBoardView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/BoardArt.h"
#include "board/TurnRig.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/SpriteRenderer.h"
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
    // The roll stands upright beside the board.
    for (size_t k = 0; k < 2; ++k) {
        const engine::SpriteRenderer* face = rig.view.dieFaces[k]->face.Get();
        EXPECT_EQ(face->sprite(),
                  engine::AssetCatalogue::LoadSprite(k == 0 ? "dice/Dice0-3" : "dice/Dice0-5"))
            << k;
        EXPECT_FLOAT_EQ(face->color.a, 1.0f);
    }
    rig.Press(model[lit].position);
    ASSERT_EQ(rig.outbox.sends.size(), 1u);
    EXPECT_NE(rig.outbox.sends[0].find("\"Position\":" + std::to_string(lit + 1) + ",\"Dice\":3"),
              std::string::npos);

    // On the key tile the trees take the taps.
    c.OffUi();
    c.SetPlayerBackToGame(OnlineKeyTileId);
    c.ChangeYourTurn();
    ASSERT_TRUE(c.keyPositionActivate);
    // Each tree's ring shows and pulses while the trees take the taps.
    engine::GameObject* ring = c.box[5]->colliderPosition.Get();
    ASSERT_TRUE(ring->activeSelf());
    EXPECT_TRUE(ring->GetComponent<engine::Animation>()->IsPlaying("pulse"));
    EXPECT_NE(ring->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
    const int treeTile = model.treeTiles[5];
    rig.Press(model[treeTile].position);
    ASSERT_EQ(rig.outbox.sends.size(), 2u);
    EXPECT_EQ(rig.outbox.sends[1], "guess 5");
    EXPECT_FALSE(c.keyPositionActivate);
    // Out of guess mode the same press is the tile's again (unlit: nothing goes out).
    rig.Press(model[treeTile].position);
    EXPECT_EQ(rig.outbox.sends.size(), 2u);
}

engine::SpritePtr Art(const std::string& address) {
    return engine::AssetCatalogue::LoadSprite(address);
}

engine::SpriteRenderer* Part(engine::GameObject* o, const char* path) {
    engine::Transform* t = o ? o->transform()->Find(path) : nullptr;
    return t ? t->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The deal paints each card with its picture's face and one shared hidden side; once dealt, the
// sought card rests turned over, its face towards the camera, and the pile's controls work.
TEST(MatchBoardView, DealtCardsShowTheirPicturesAndTheSoughtOneRestsFaceUp) {
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    CardManager& deck = *rig.view.deck;
    rig.view.controller->StartGame(true);
    rig.view.key->StartGame();
    const std::vector<int>& order = rig.match.View().match.image;
    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        Card* card = deck.CardAt(12 - k);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->card->sprite(),
                  Art("board/card-face-" + std::to_string(order[static_cast<size_t>(k)])));
        ASSERT_NE(card->backCard->sprite(), nullptr);
        EXPECT_EQ(card->backCard->sprite(), deck.CardAt(0)->backCard->sprite());
    }
    deck.StartCardGenerate();
    rig.harness.RunFor(4.3);
    Card* sought = deck.CardAt(12);
    const engine::Vector3 camera = rig.view.screen.camera->transform()->position();
    auto distance = [&camera](engine::SpriteRenderer* r) {
        return r->transform()->position().z - camera.z;
    };
    EXPECT_LT(distance(sought->card.Get()), distance(sought->backCard.Get()));
    // Cards still face down show their hidden side, under the sought one.
    for (int i = 0; i < 12; ++i) {
        Card* hidden = deck.CardAt(i);
        EXPECT_GT(distance(hidden->card.Get()), distance(hidden->backCard.Get())) << i;
        EXPECT_GT(distance(hidden->backCard.Get()), distance(sought->card.Get())) << i;
    }
    EXPECT_EQ(sought->Order(), kCardOrderPile);

    // A tap on the pile peeks, a tap on the peeked card puts it back.
    ASSERT_TRUE(deck.showButton->activeSelf());
    const engine::Vector3 pile = deck.showButton->transform()->position();
    rig.Press({pile.x, pile.y, 0});
    EXPECT_EQ(sought->Order(), kCardOrderLifted);
    rig.harness.RunFor(0.8);
    ASSERT_TRUE(deck.hideButton->activeSelf());
    const engine::Vector3 lifted = deck.hideButton->transform()->position();
    rig.Press({lifted.x, lifted.y, 0});
    rig.harness.RunFor(0.8);
    EXPECT_EQ(sought->Order(), kCardOrderPile);
    EXPECT_TRUE(deck.showButton->activeSelf());
}

// Each reveal opens on the tree's own picture, or never opens (another seat's wrong guess), and
// closes again with the crown whole.
TEST(MatchBoardView, RevealsShowTheTreesPictureAndCloseAgain) {
    struct Case {
        const char* name;
        Tree3d::Reveal reveal;
        bool opens;
    };
    const Case cases[] = {
        {"peek", Tree3d::Reveal::Peek, true},
        {"right", Tree3d::Reveal::Right, true},
        {"own wrong", Tree3d::Reveal::OwnWrong, true},
        {"other wrong", Tree3d::Reveal::OtherWrong, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ViewRig rig;
        ASSERT_NE(rig.view.controller, nullptr);
        rig.view.controller->StartGame(true);
        box* tree = rig.view.controller->box[3].Get();
        Tree3d& reveal = *rig.view.reveal;
        switch (k.reveal) {
            case Tree3d::Reveal::Peek:
                reveal.Show3dTree(tree);
                break;
            case Tree3d::Reveal::Right:
                reveal.Show3dTreeTrue(tree);
                break;
            case Tree3d::Reveal::OwnWrong:
                reveal.Show3dTreeFalesMy(tree);
                break;
            case Tree3d::Reveal::OtherWrong:
                reveal.Show3dTreeFalseOpp(tree);
                break;
        }
        engine::GameObject* shown =
            k.reveal == Tree3d::Reveal::Peek ? reveal.tree.Get() : reveal.treeGuess.Get();
        engine::SpriteRenderer* picture = Part(shown, "Picture");
        ASSERT_NE(picture, nullptr);
        rig.harness.RunFor(1.7);
        EXPECT_EQ(picture->gameObject()->activeSelf(), k.opens);
        if (k.opens) {
            EXPECT_EQ(picture->sprite(),
                      Art("board/treasure-" + std::to_string(tree->imageNumber)));
        }
        rig.harness.RunFor(Tree3d::Length(k.reveal));
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_FALSE(picture->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(Part(shown, "Crown")->color.a, 1.0f);
        EXPECT_TRUE(tree->tree->activeSelf());
    }
}

TEST(MatchBoardView, ARememberedMarkShowsItsTreesCard) {
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    rig.view.controller->StartGame(true);
    box* tree = rig.view.controller->box[8].Get();
    tree->ShowRemember();
    rig.harness.RunFrames(1);
    EXPECT_EQ(Part(tree->rememberTree.Get(), "Picture")->sprite(),
              Art("board/card-face-" + std::to_string(tree->imageNumber)));
    tree->ShowOutTree();
    EXPECT_EQ(tree->outTree->GetComponent<engine::SpriteRenderer>()->sprite(),
              Art("board/tree-out"));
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
        rig.view.key->StartGame();
        rig.view.deck->StartCardGenerate();
        rig.harness.RunFor(4.3);  // the deal ends with the sought card on the pile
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

// A right guess: the tree lifted to the middle, open on its picture over the gold backdrop, the
// right-guess banner over the board.
TEST(MatchBoardViewShot, RightGuessRevealInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        ViewRig rig;
        engine::Presentation::EnsureInstalled();
        move& c = *rig.view.controller;
        c.StartGame(true);
        rig.view.key->StartGame();
        rig.view.deck->StartCardGenerate();
        rig.harness.RunFor(4.3);
        const int sought = rig.match.View().match.image[0];
        GuessResult right;
        right.Guess = true;
        right.ImageNumber = sought;
        right.CurrentImageNumber = 1;
        right.TrueAnswer = 1;
        right.Sender = "me";
        rig.view.key->GuessMy(right);
        rig.harness.RunFor(2.2);
        EXPECT_TRUE(rig.view.key->showBoxTrue->activeSelf());
        rig.harness.RunFrames(2);
        testkit::ExpectFrameMatchesReference("board", std::string("right_guess_") + language, 960,
                                             540);
    }
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
