#include "app/scenes/MatchBoardView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/scenes/BoardArt.h"
#include "board/PathManager.h"
#include "board/TurnRig.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/RtlText.h"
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
    // Seats the first `count` of six players on their panels, as the match start does.
    void Seat(std::size_t count) {
        static const char* const kNames[] = {"me", "Sara", "Dariush", "Nima", "Roya", "Kian"};
        for (std::size_t i = 0; i < count && i < view.panels.size(); ++i) {
            view.panels[i]->gameObject()->SetActive(true);
            view.panels[i]->SetName(kNames[i], kNames[i], std::to_string(i));
        }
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

engine::RtlText* PanelText(Profile* panel, const char* path) {
    engine::Transform* t = panel->transform()->Find(path);
    t = t ? t->Find("Text") : nullptr;
    return t ? t->GetComponent<engine::RtlText>() : nullptr;
}

// A world rectangle of a drawn part.
struct Box {
    float left, right, bottom, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box BoxOf(const engine::SpriteRenderer& r) {
    engine::Vector3 c[4];
    r.GetWorldCorners(c);
    return {c[0].x, c[2].x, c[0].y, c[2].y};
}

// Seated panels show, in the margins and clear of every tile even while pulsing, each with its
// player's name; the others stay hidden. The own panel leads the left column (the right one in
// Persian).
TEST(MatchBoardView, SeatedPanelsShowTheirNamesBesideTheBoard) {
    for (const char* language : {"English", "Persian"}) {
        for (std::size_t seated : {2u, 4u, 6u}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(seated));
            engine::Localization::SetLanguage(language);
            ViewRig rig;
            ASSERT_NE(rig.view.controller, nullptr);
            rig.Seat(seated);
            rig.harness.RunFrames(1);
            const engine::Camera& cam = *rig.view.screen.camera;
            const float halfHeight = cam.orthographicSize;
            const float halfWidth = halfHeight * cam.aspect();
            const engine::Vector3 centre = cam.transform()->position();
            const BoardModel& model = rig.view.screen.board->model();
            for (std::size_t i = 0; i < rig.view.panels.size(); ++i) {
                SCOPED_TRACE(i);
                Profile* panel = rig.view.panels[i];
                ASSERT_EQ(panel->gameObject()->activeInHierarchy(), i < seated);
                if (i >= seated) continue;
                EXPECT_EQ(PanelText(panel, "Name")->text(), panel->shownName);
                panel->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});  // the turn pulse
                const Box plate = BoxOf(
                    *panel->transform()->Find("Plate")->GetComponent<engine::SpriteRenderer>());
                panel->transform()->SetLocalScale({1, 1, 1});
                EXPECT_GE(plate.left, centre.x - halfWidth);
                EXPECT_LE(plate.right, centre.x + halfWidth);
                EXPECT_GE(plate.bottom, centre.y - halfHeight);
                EXPECT_LE(plate.top, centre.y + halfHeight);
                for (int t = 0; t < model.size(); ++t) {
                    const BoardPoint p = model[t].position;
                    const Box tile{p.x - 0.5f, p.x + 0.5f, p.y - 0.5f, p.y + 0.5f};
                    EXPECT_FALSE(plate.Overlaps(tile)) << "tile " << t;
                }
                const bool left = panel->transform()->position().x < centre.x;
                const bool leadsLeft = std::string(language) == "English";
                EXPECT_EQ(left, (i % 2 == 0) == leadsLeft);
            }
        }
    }
    engine::Localization::SetLanguage("Persian");
}

// A panel follows its seat's state: the countdown and its bar while the timer runs, the turn
// glow while pulsed, the miss marks, the result label, and the own won cards; it keeps its place
// on the screen through a zoom.
TEST(MatchBoardView, ThePanelDrawsTimerMarksLabelAndWonCards) {
    engine::Localization::SetLanguage("English");
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    rig.Seat(2);
    Profile& own = *rig.view.panels[0];
    auto shown = [&own](const char* path) {
        return own.transform()->Find(path)->gameObject()->activeSelf();
    };
    own.StartTimer(19);
    own.ScaleUp();
    rig.harness.RunFor(1.05);
    EXPECT_TRUE(shown("Countdown"));
    EXPECT_EQ(PanelText(&own, "Countdown")->text(), "18");
    EXPECT_TRUE(shown("TurnGlow"));
    const float bar =
        own.transform()->Find("TimerBar")->GetComponent<engine::SpriteRenderer>()->size.x;
    EXPECT_LT(bar, 2.3f);
    EXPECT_GT(bar, 2.0f);
    own.EndTimer();
    own.ScaleDown();
    own.TurnPass(1);
    own.SetTextInfo(kLabelSecond);
    rig.view.controller->TrueAnswer(2);
    rig.harness.RunFrames(1);
    EXPECT_FALSE(shown("Countdown"));
    EXPECT_FALSE(shown("TimerBar"));
    EXPECT_FALSE(shown("TurnGlow"));
    EXPECT_EQ(own.fault[0]->activeSelf(), true);
    EXPECT_EQ(own.fault[1]->activeSelf(), false);
    EXPECT_TRUE(shown("Label"));
    EXPECT_EQ(PanelText(&own, "Label/Caption")->text(), "2st");
    const objectTrue& cards = *rig.view.cardMarks[0];
    ASSERT_EQ(cards.imageTrueAnswer.size(), 3u);
    EXPECT_TRUE(cards.imageTrueAnswer[1]->activeSelf());
    EXPECT_FALSE(cards.imageTrueAnswer[2]->activeSelf());
    EXPECT_EQ(own.transform()
                  ->Find("Cards")
                  ->Find("CardCount")
                  ->Find("Text")
                  ->GetComponent<engine::RtlText>()
                  ->text(),
              "2");
    // A zoom leaves the panel where it was on the screen.
    rig.harness.RunFor(1.6);  // the camera's settling at the start is over
    engine::Camera& cam = *rig.view.screen.camera;
    const engine::Vector3 before = cam.WorldToScreenPoint(own.transform()->position());
    cam.orthographicSize *= 0.6f;
    rig.harness.RunFrames(1);
    const engine::Vector3 after = cam.WorldToScreenPoint(own.transform()->position());
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    engine::Localization::SetLanguage("Persian");
}

engine::RtlText* PawnWords(engine::GameObject* pawn, const char* path) {
    engine::Transform* t = pawn->transform()->Find(path);
    t = t ? t->Find("Text") : nullptr;
    return t ? t->GetComponent<engine::RtlText>() : nullptr;
}

// The own name rides over the pawn from the intro on, as the panel's `SetName` gives it (shaped
// right to left in Persian), over the tiles' numbers, tinted by the look; the reset hides it.
TEST(MatchBoardView, TheOwnNameRidesOverThePawnInTheLooksTint) {
    for (const char* language : {"English", "Persian"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        ViewRig rig;
        ASSERT_NE(rig.view.controller, nullptr);
        move& c = *rig.view.controller;
        engine::GameObject* pawn = c.gameObject();
        rig.Seat(2);
        rig.harness.RunFrames(1);
        ASSERT_TRUE(c.nameTag);
        EXPECT_FALSE(c.nameTag->activeInHierarchy()) << "the name shows before the intro";
        c.StartGame(true);
        rig.harness.RunFrames(1);
        ASSERT_TRUE(c.nameTag->activeInHierarchy());
        engine::RtlText* name = PawnWords(pawn, "Name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "me");
        EXPECT_EQ(name->farsi, engine::Localization::IsPersian());
        EXPECT_GT(name->sortingOrder, kTileLabelOrder + 1);
        const engine::Vector3 head = pawn->transform()->position();
        EXPECT_NEAR(name->transform()->position().x, head.x, 1e-4f);
        EXPECT_GT(name->transform()->position().y, head.y + 0.31f) << "the name covers the pawn";

        rig.view.panels[0]->SetName("بهار", "me", "0");
        rig.harness.RunFrames(1);
        EXPECT_EQ(name->text(), "بهار");
        PlayerFace& face = *c.playerFace;
        face.HidePlayer();
        rig.harness.RunFrames(1);
        EXPECT_EQ(name->color(), face.color);
        face.ShowPlayer();
        rig.harness.RunFrames(1);
        EXPECT_EQ(name->color(), engine::Color::White());
        // The gold colour is the panel's name only.
        rig.view.panels[0]->nameColor = rig.view.panels[0]->gold;
        rig.harness.RunFrames(1);
        EXPECT_EQ(name->color(), engine::Color::White());

        // The name moves with the pawn.
        pawn->transform()->SetPosition({head.x + 3, head.y - 2, head.z});
        rig.harness.RunFrames(1);
        EXPECT_NEAR(name->transform()->position().x, head.x + 3, 1e-4f);
        c.ResetScenes();
        rig.harness.RunFrames(1);
        EXPECT_FALSE(c.nameTag->activeSelf());
    }
    engine::Localization::SetLanguage("Persian");
}

// The placement label over the own pawn shows the first label in its colour, keeps it, and the
// match reset clears it; the name stays where it was under it.
TEST(MatchBoardView, ThePawnsPlacementLabelShowsTheFirstLabelUntilTheReset) {
    struct Case {
        const char* language;
        const char* first;
        const char* shown;
    };
    const Case cases[] = {
        {"English", kLabelFirst, "1st"},
        {"English", kLabelKicked, "kicked"},
        {"Persian", kLabelSecond, kLabelSecond},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.language) + " " + k.shown);
        engine::Localization::SetLanguage(k.language);
        ViewRig rig;
        ASSERT_NE(rig.view.controller, nullptr);
        move& c = *rig.view.controller;
        engine::GameObject* pawn = c.gameObject();
        rig.Seat(2);
        PlayerFace& face = *c.playerFace;
        face.colours.aval = engine::Color::Red();
        face.colours.ban = engine::Color::Blue();
        face.colours.dovom = engine::Color::Green();
        c.StartGame(true);
        rig.harness.RunFrames(1);
        engine::GameObject* holder = pawn->transform()->Find("PlacementLabel")->gameObject();
        EXPECT_FALSE(holder->activeSelf());
        face.SetCharacterText(k.first);
        face.SetCharacterText(kLabelThird);  // a later label changes nothing
        rig.harness.RunFrames(1);
        ASSERT_TRUE(holder->activeInHierarchy());
        engine::RtlText* label = PawnWords(pawn, "PlacementLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), k.shown);
        EXPECT_EQ(label->color(), face.textColor);
        EXPECT_NE(label->color(), engine::Color::White());
        EXPECT_GT(holder->transform()->position().y, pawn->transform()->Find("Name")->position().y);
        c.ResetScenes();
        rig.harness.RunFrames(1);
        EXPECT_FALSE(holder->activeSelf());
        EXPECT_EQ(label->text(), "");
    }
    engine::Localization::SetLanguage("Persian");
}

// Through a zoom the resting deck keeps its size and place on the screen, and the pile's peek
// control still lies over it.
TEST(MatchBoardView, TheRestingDeckKeepsItsScreenSizeThroughAZoom) {
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    rig.view.controller->StartGame(true);
    rig.view.key->StartGame();
    rig.view.deck->StartCardGenerate();
    rig.harness.RunFor(4.3);
    engine::Camera& cam = *rig.view.screen.camera;
    Card* sought = rig.view.deck->CardAt(12);
    ASSERT_NE(sought, nullptr);
    auto screenCorners = [&cam](const engine::SpriteRenderer& r) {
        engine::Vector3 c[4];
        r.GetWorldCorners(c);
        return std::pair{cam.WorldToScreenPoint(c[0]), cam.WorldToScreenPoint(c[2])};
    };
    auto peekAt = [&] {
        return cam.WorldToScreenPoint(rig.view.deck->showButton->transform()->position());
    };
    const auto before = screenCorners(*sought->card);
    const engine::Vector3 peekBefore = peekAt();
    for (float zoom : {0.6f, 1.0f}) {
        SCOPED_TRACE(zoom);
        cam.orthographicSize = rig.view.camera->orginalSize * zoom;
        rig.harness.RunFrames(1);
        const auto after = screenCorners(*sought->card);
        EXPECT_NEAR(after.first.x, before.first.x, 0.5f);
        EXPECT_NEAR(after.first.y, before.first.y, 0.5f);
        EXPECT_NEAR(after.second.x, before.second.x, 0.5f);
        EXPECT_NEAR(after.second.y, before.second.y, 0.5f);
        EXPECT_NEAR(peekAt().x, peekBefore.x, 0.5f);
        EXPECT_NEAR(peekAt().y, peekBefore.y, 0.5f);
    }
}

// The doubles banner shows when the roll lands on a pair and goes again by itself.
TEST(MatchBoardView, TheDoublesBannerShowsForAWhileAfterAPair) {
    ViewRig rig;
    ASSERT_NE(rig.view.controller, nullptr);
    move& c = *rig.view.controller;
    c.StartGame(true);
    rig.harness.RunFor(2);
    c.CallBackDice(4, 4);
    c.ChangeYourTurn();
    c.DiceRoll();
    rig.harness.RunFor(3.2);
    EXPECT_TRUE(c.doubleDiceText->activeInHierarchy());
    rig.harness.RunFor(2);
    EXPECT_FALSE(c.doubleDiceText->activeSelf());
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

// The view while the local player chooses: trees standing, the roll of 3 and 5 lit, the pawn on
// its start, the seated players' panels (the own one counting down), in both languages.
TEST(MatchBoardViewShot, ChoosingInBothLanguages) {
    struct Case {
        std::size_t seats;
        const char* suffix;
    };
    for (const char* language : {"Persian", "English"}) {
        for (const Case& k : {Case{2, ""}, Case{4, "_4_seats"}, Case{6, "_6_seats"}}) {
            SCOPED_TRACE(std::string(language) + k.suffix);
            engine::Localization::SetLanguage(language);
            engine::Prefs::SetInt("arrowTimer", 2);  // a later match: no timer tip
            ViewRig rig;
            engine::Presentation::EnsureInstalled();
            rig.Seat(k.seats);
            move& c = *rig.view.controller;
            c.StartGame(true);
            rig.view.key->StartGame();
            rig.view.deck->StartCardGenerate();
            rig.harness.RunFor(4.3);  // the deal ends with the sought card on the pile
            c.CallBackDice(3, 5);
            c.ChangeYourTurn();
            c.DiceRoll();
            rig.harness.RunFor(3.1);
            // Another seat has won a card and missed a turn.
            rig.view.cardMarks[1]->imageTrueAnswer[0]->SetActive(true);
            rig.view.cardMarks[1]->sum->SetText("1");
            rig.view.panels[1]->TurnPass(2);
            rig.harness.RunFrames(2);
            testkit::ExpectFrameMatchesReference(
                "board", std::string("match_view_") + language + k.suffix, 960, 540);
        }
    }
    engine::Localization::SetLanguage("Persian");
}

// The first turn of a first match: the turn banner and the timer's tip beside the own panel.
TEST(MatchBoardViewShot, TurnStartInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        engine::Prefs::DeleteKey("arrowTimer");
        ViewRig rig;
        engine::Presentation::EnsureInstalled();
        rig.Seat(3);
        move& c = *rig.view.controller;
        c.StartGame(true);
        rig.view.key->StartGame();
        rig.harness.RunFor(2);
        c.CallBackDice(2, 6);
        c.ChangeYourTurn();
        rig.harness.RunFor(1);  // the panel's pulse has settled
        EXPECT_TRUE(c.yourTurn->activeInHierarchy());
        EXPECT_TRUE(c.arrowTimer->activeInHierarchy());
        testkit::ExpectFrameMatchesReference("board", std::string("turn_start_") + language, 960,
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
        rig.Seat(2);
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
