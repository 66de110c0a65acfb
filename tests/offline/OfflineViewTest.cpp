// What the offline board shows of the turn loop, on the virtual clock: pawns glide tile by tile
// and a placement (exit, resume) ends any glide under way; a tree opens on its picture for the
// table and closes; a won card flies from the pile to its seat and lights a won-card mark.
#include "app/scenes/OfflineScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "OfflineTable.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "core/CheckPing.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using offlinetest::Table;

engine::SpritePtr Art(const std::string& address) {
    return engine::AssetCatalogue::LoadSprite(address);
}

engine::Vector2 At(engine::GameObject* o) {
    return o->GetComponent<engine::RectTransform>()->anchoredPosition();
}

// The boot scene with a two-seat game of people resumed, seat 0 on turn, no server.
struct ViewWorld {
    testkit::Harness h{0.02};
    testkit::ScopedSettings scoped{[] {
        engine::Settings s = engine::Settings::Current();
        s.Set(backend::ClientOptions::kPortSetting, 1);
        s.Set(backend::ClientOptions::kRequestTimeoutSetting, 1);
        return s;
    }()};
    GameManagerOffline* loop = nullptr;
    OfflineView* view = nullptr;

    explicit ViewWorld(const char* language = "English") {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Random::Seed(5);
        BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
        loop = GameManagerOffline::Instance();
        auto* page = OfflineMode::Instance();
        EXPECT_TRUE(loop && page);
        view = loop->gameObject()->GetComponent<OfflineView>();
        WriteNewGame(Table::Game(2, 0));
        page->ShowOffline();
        page->ResumeGame();
        EXPECT_TRUE(h.RunUntil([&] { return loop->turnsStarted > 0; }, 10));
        h.RunFor(0.1);
    }
    ~ViewWorld() {
        engine::Prefs::DeleteAll();
        engine::Localization::SetLanguage("Persian");
    }
    engine::GameObject* Pawn(int seat) { return view->pawns[static_cast<size_t>(seat)].Get(); }
    int Tile(int id) const { return loop->board().Board().IndexOfId(id); }
};

TEST(OfflineView, PawnsGlideToTheirTilesAndAPlacementEndsAGlideUnderWay) {
    ViewWorld w;
    ASSERT_NE(w.view, nullptr);
    moveOffilen& seat = *w.loop->players[0];
    const int home = w.loop->HomeTile();
    EXPECT_EQ(At(w.Pawn(0)), w.view->PawnPoint(0, home));

    // A jump: quick glides along the route, a slow one onto the tile.
    const int target = w.Tile(10);
    seat.InstanceServerMove(MoveRecord{10, 0, std::nullopt, -1, 0}, false);
    w.h.RunFor(0.1);
    EXPECT_NE(At(w.Pawn(0)), w.view->PawnPoint(0, target));
    ASSERT_TRUE(w.h.RunUntil([&] { return !seat.Busy(); }, 10));
    w.h.RunFor(0.1);
    EXPECT_EQ(seat.currentPosition(), target);
    EXPECT_EQ(At(w.Pawn(0)), w.view->PawnPoint(0, target));
    // A hop for each quick step, one high arc onto the tile.
    const std::vector<std::string>& clips = w.Pawn(0)->GetComponent<engine::Animation>()->playLog();
    EXPECT_GE(std::count(clips.begin(), clips.end(), "fastMovment"), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "slow"), 1);
    EXPECT_EQ(clips.back(), "Idle");

    // The walk home ends at home.
    seat.GoToStart();
    ASSERT_TRUE(w.h.RunUntil([&] { return !seat.Busy(); }, 10));
    w.h.RunFor(0.1);
    EXPECT_EQ(At(w.Pawn(0)), w.view->PawnPoint(0, home));

    // A resume's placement in the middle of a slow glide: the pawn stays where it was put.
    seat.InstanceServerMove(MoveRecord{10, 0, std::nullopt, -1, 0}, false);
    ASSERT_TRUE(w.h.RunUntil([&] { return seat.glideSeconds > 0.5; }, 5));
    w.h.RunFor(0.1);
    seat.SetPlayerBackToGame(3);
    w.h.RunFor(1.5);
    EXPECT_EQ(At(w.Pawn(0)), w.view->PawnPoint(0, w.Tile(3)));
}

// Each opening: the tree lifted to the middle and open on its own picture, the light only behind
// a found one, closed again by the end; only a right guess sends a card to its seat.
TEST(OfflineView, TreesOpenForTheTableAndAWonCardFliesToItsSeat) {
    struct Case {
        const char* name;
        OfflineReveal::Kind kind;
    };
    for (const Case& k :
         {Case{"peek", OfflineReveal::Kind::Peek}, Case{"right guess", OfflineReveal::Kind::Right},
          Case{"wrong guess", OfflineReveal::Kind::Wrong}}) {
        SCOPED_TRACE(k.name);
        ViewWorld w;
        ASSERT_NE(w.view, nullptr);
        moveOffilen& seat = *w.loop->players[0];
        const int sought = w.loop->SoughtPicture();
        const int picture = k.kind == OfflineReveal::Kind::Wrong   ? (sought + 3) % 13
                            : k.kind == OfflineReveal::Kind::Right ? sought
                                                                   : 6;
        if (k.kind == OfflineReveal::Kind::Peek) {
            seat.tempBox = w.loop->TileOfPicture(picture);
            w.loop->ShowBlackPage();
            w.loop->SeeTree();
        } else {
            w.loop->GuessOffline(picture);
        }
        const double open = w.loop->reveal.seconds;
        ASSERT_GT(open, 1.7);
        w.h.RunFor(1.6);
        engine::GameObject* reveal = w.view->reveal.Get();
        ASSERT_TRUE(reveal->activeSelf());
        EXPECT_NEAR(At(reveal).x, 0, 0.01);
        EXPECT_NEAR(At(reveal).y, 10, 0.01);
        EXPECT_TRUE(w.view->revealPicture->gameObject()->activeSelf());
        EXPECT_EQ(w.view->revealPicture->sprite(),
                  Art("board/treasure-" + std::to_string(picture)));
        EXPECT_EQ(w.view->revealGlow->gameObject()->activeSelf(),
                  k.kind == OfflineReveal::Kind::Right);
        w.h.RunFor(0.4);  // the card is off the pile by now
        engine::GameObject* card = w.view->flyingCard->gameObject();
        EXPECT_EQ(card->activeSelf(), k.kind == OfflineReveal::Kind::Right);
        if (card->activeSelf()) {
            EXPECT_EQ(w.view->flyingCard->sprite(),
                      Art("board/card-face-" + std::to_string(picture)));
        }
        w.h.RunFor(open);
        EXPECT_FALSE(reveal->activeSelf());
        EXPECT_FALSE(card->activeSelf());
        if (k.kind == OfflineReveal::Kind::Right) {
            EXPECT_EQ(At(card), At(w.view->cards[0]->gameObject()));
            EXPECT_FLOAT_EQ(w.view->wonCards[0][0]->color().a, 1.0f);
            EXPECT_FLOAT_EQ(w.view->wonCards[0][1]->color().a, 0.25f);
        }
    }
}

// The central dice tumble while the roll runs, then show the roll; a used die dims.
TEST(OfflineView, TheDiceTumbleThenShowTheRollAndDimAUsedDie) {
    ViewWorld w;
    ASSERT_NE(w.view, nullptr);
    engine::Image* first = w.view->dice[0].Get();
    engine::Image* second = w.view->dice[1].Get();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    w.loop->DiceRoll();
    w.h.RunFor(1.0);
    ASSERT_TRUE(first->gameObject()->activeSelf());
    const engine::SpritePtr before = first->sprite();
    w.h.RunFor(0.1);
    EXPECT_NE(first->sprite(), before);
    w.h.RunFor(2.0);
    ASSERT_FALSE(w.loop->dice3d);
    EXPECT_EQ(first->sprite(), Art("dice/Dice0-" + std::to_string(w.loop->dice.diceNumber1)));
    EXPECT_EQ(second->sprite(), Art("dice/Dice0-" + std::to_string(w.loop->dice.diceNumber2)));
    EXPECT_FLOAT_EQ(first->color().a, 1.0f);
    w.loop->DiceManagerCheck(true, false);
    w.h.RunFrames(1);
    EXPECT_FLOAT_EQ(first->color().a, 0.4f);
    EXPECT_FLOAT_EQ(second->color().a, 1.0f);
}

TEST(OfflineView, LeavingTheGameClosesAnOpenTree) {
    ViewWorld w;
    ASSERT_NE(w.view, nullptr);
    w.loop->GuessOffline(w.loop->SoughtPicture());
    w.h.RunFor(1.6);
    ASSERT_TRUE(w.view->reveal->activeSelf());
    OfflineMode::Instance()->ExitGame();
    w.h.RunFor(0.1);
    EXPECT_FALSE(w.view->reveal->activeSelf());
    EXPECT_FALSE(w.view->flyingCard->gameObject()->activeSelf());
}

// Each seated pawn carries its seat's name, white on the seat on turn and dimmed on the others
// (the hand-over swaps them); at home the names of the pawns standing in a column lie clear of
// each other, and off home a name rides over its pawn's head.
TEST(OfflineView, EachPawnCarriesItsSeatsNameDimmedOffItsTurn) {
    ViewWorld w;
    ASSERT_NE(w.view, nullptr);
    auto name = [&w](int seat) {
        return w.Pawn(seat)->transform()->Find("Name/Text")->GetComponent<engine::RtlText>();
    };
    auto box = [&w](int seat) {
        engine::Vector3 c[4];
        w.Pawn(seat)
            ->transform()
            ->Find("Name")
            ->GetComponent<engine::RectTransform>()
            ->GetWorldCorners(c);
        return std::pair{c[0], c[2]};
    };
    for (int seat : {0, 1}) {
        SCOPED_TRACE(seat);
        ASSERT_TRUE(w.Pawn(seat)->activeInHierarchy());
        EXPECT_EQ(name(seat)->text(), engine::RtlText::EscapeTags(w.loop->SeatName(seat)));
        EXPECT_FALSE(name(seat)->text().empty());
    }
    const auto a = box(0), b = box(1);
    EXPECT_TRUE(a.second.y <= b.first.y || b.second.y <= a.first.y) << "the home names overlap";
    const engine::Color white = engine::Color::White();
    EXPECT_EQ(name(0)->color(), white);
    EXPECT_NE(name(1)->color(), white);
    w.loop->ChangeTurn();
    w.h.RunFor(0.1);
    EXPECT_NE(name(0)->color(), white);
    EXPECT_EQ(name(1)->color(), white);

    w.loop->players[1]->SetPlayerBackToGame(10);
    w.h.RunFor(1.5);
    const auto over = box(1);
    engine::Vector3 pawn[4];
    w.Pawn(1)->GetComponent<engine::RectTransform>()->GetWorldCorners(pawn);
    EXPECT_GE(over.first.y, pawn[2].y - 1) << "the name covers the pawn";
    EXPECT_NEAR((over.first.x + over.second.x) / 2, (pawn[0].x + pawn[2].x) / 2, 1);
}

// A right guess as the table sees it: the tree open in the middle on its picture, the won card
// lifted off the pile beside it.
TEST(OfflineViewShot, ARightGuessInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        ViewWorld w(language);
        w.loop->GuessOffline(w.loop->SoughtPicture());
        w.h.RunFor(2.3);
        testkit::ExpectFrameMatchesReference("offline", std::string("offline_reveal_") + language,
                                             kLoginScreenWidth, kLoginScreenHeight);
    }
}

// The person on turn chooses: the roll on the central dice, its tiles lit.
TEST(OfflineViewShot, TheRollInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        ViewWorld w(language);
        w.loop->DiceRoll();
        w.h.RunFor(3.1);
        testkit::ExpectFrameMatchesReference("offline", std::string("offline_roll_") + language,
                                             kLoginScreenWidth, kLoginScreenHeight);
    }
}

}  // namespace
}  // namespace forest
