// One own turn after another through a stand-in dispatcher: start, intro, roll, tap, the record
// that goes out, the echo and the walk, the next turn onto the key tile, the guess and its result.
#include "testkit/BoardRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TurnRig.h"

namespace forest {
namespace {

using testing::TurnRig;

// Joins the rig to a deck, a score board, a rival pawn and a router that carries messages between
// them. The router is the last member and so is destroyed first, before the controller and key it
// was built with.
struct Scenario {
    TurnRig rig;
    LookCatalogue looks;
    CardManager* deck = nullptr;
    RankInGameManager* rank = nullptr;
    PlayerFace* rivalFace = nullptr;
    engine::Behaviour* hub = nullptr;
    std::unique_ptr<testkit::BoardRouter> router;

    Scenario() {
        looks.dices = {{"fire", "fire-1", "fire-2"}};
        looks.pets = {{"owl", "owl-front", "owl-back", PetSpecial::TreeLastSee}};
        rig.controller->playerFace->catalogue = &looks;
        rivalFace = engine::GameObject::Create("RivalPawn")->AddComponent<PlayerFace>();
        rivalFace->catalogue = &looks;

        engine::GameObject* deckObject = engine::GameObject::Create("Deck");
        deck = deckObject->AddComponent<CardManager>();
        deck->Bind(&rig.match);
        deck->showButton = engine::Ref<engine::GameObject>(engine::GameObject::Create("Peek"));
        deck->showButton->SetActive(false);
        // Deck and key point at the same 13 cards, so the order the key paints can be read from
        // the deck. The deck's index starts at 12, the last card, and goes down to 11 after a
        // right guess.
        for (int i = 0; i < 13; ++i) {
            engine::GameObject* c = engine::GameObject::Create("Card", deckObject->transform());
            deck->cards.emplace_back(c->AddComponent<Card>());
            rig.key->allCards.emplace_back(deck->cards.back().TryGet());
        }
        rank = engine::GameObject::Create("Rank")->AddComponent<RankInGameManager>();
        rank->Bind(&rig.match);
        for (int i = 0; i < 2; ++i) {
            rank->players.emplace_back(
                engine::GameObject::Create("Row")->AddComponent<RankInGameObj>());
        }

        hub = engine::GameObject::Create("Hub")->AddComponent<engine::Behaviour>();
        router = std::make_unique<testkit::BoardRouter>(*rig.controller, *rig.key, deck, rank,
                                                        rig.match, *hub);
        router->seats = {{"me", nullptr}, {"rival", rivalFace}};
        // Reads the services back and passes them on unchanged, so that binding again replaces
        // just the receiver in the last argument with the router. This has to follow the router's
        // creation and come before the reset.
        BoardServices s = rig.controller->services();
        rig.controller->Bind(rig.board, &rig.match, s, router.get());
        rig.key->Bind(&rig.match, router.get());
        rig.controller->ResetScenes();  // joining a match
    }

    // Takes a tile id, which is one more than the board's index.
    void Tap(int id) { rig.board->Tile(id - 1)->OnMouseDown(); }
    MoveEcho Echo(int position, std::vector<int> route, int dice1, int dice2) {
        MoveEcho e;
        e.Position = position;
        e.Sender = e.Turn = "me";
        e.IdPos = std::move(route);
        e.Dice1 = dice1;
        e.Dice2 = dice2;
        return e;
    }
};

// The parameter says whether the guess is right. Both runs share the path up to the key tile and
// part at the guess.
class OwnTurn : public ::testing::TestWithParam<bool> {};

TEST_P(OwnTurn, FromTheStartToTheGuessResult) {
    const bool right = GetParam();
    Scenario sc;
    TurnRig& rig = sc.rig;
    testkit::BoardRouter& router = *sc.router;

    MatchState m = rig.Match();
    m.turn = "me";
    // Set before the start, so the first roll of the match plays 3 and 5.
    m.dice1 = 3;
    m.dice2 = 5;
    // The skins matter later: my owl has TreeLastSee, which marks the tree after the peek, and the
    // rival's "fire" dice supply the "fire-1" texture checked on the rival's roll.
    sc.router->Start(m, {R"({"name":"me","skin":{"Dice":"","Pet":"owl","Skin":""}})",
                         R"({"name":"rival","skin":{"Dice":"fire","Pet":"","Skin":""}})"});
    EXPECT_TRUE(rig.controller->playerFace->petActive);
    EXPECT_TRUE(sc.rivalFace->diceSkin.has_value());
    rig.harness.RunFor(1.9);
    EXPECT_TRUE(rig.controller->resetGame);  // nothing starts before the 2 s
    ASSERT_TRUE(
        rig.harness.RunUntil([&] { return rig.controller->diceRoll->activeSelf(); }, 8));
    EXPECT_EQ(rig.controller->profileManager->timer, "18");  // the first turn of a match
    EXPECT_TRUE(rig.controller->arrowTimer->activeSelf());
    rig.harness.RunFor(0.5);
    EXPECT_TRUE(rig.trees[0]->tree->activeSelf());
    EXPECT_TRUE(rig.controller->allCanvas->activeSelf());
    EXPECT_EQ(router.Count("DropSeat 1"), 1);
    EXPECT_TRUE(sc.deck->showButton->activeSelf());
    EXPECT_EQ(sc.deck->curentImage, 12);
    EXPECT_EQ(sc.deck->cards[0]->face, 11);  // the key painted the deck order

    // Roll, tap the tree on 4 by die 1; the record goes out, the pawn waits.
    rig.controller->DiceRoll();
    rig.harness.RunFor(3.1);
    sc.Tap(4);
    ASSERT_EQ(router.sent,
              std::vector<std::string>{
                  R"(1 {"Position":4,"Dice":3,"IdPos":[2,3,4],"TreeSee":7,"Steps":3})"});
    EXPECT_EQ(rig.Here(), 1);

    // The echo walks the pawn; it peeks, the owl marks the tree, the second die lights.
    router.Echo(sc.Echo(4, {2, 3, 4}, 0, 5));
    // Seven seconds cover the three-tile walk, the peek and the five-second wait before the second
    // die lights.
    rig.harness.RunFor(7);
    EXPECT_EQ(rig.Here(), 4);
    EXPECT_TRUE(rig.trees[0]->rememberTree->activeSelf());
    EXPECT_TRUE(rig.controller->ActivePathStatus());
    EXPECT_TRUE(rig.controller->yourSecondDice->activeSelf());

    // The turn passes to the rival and back; die 2 reaches the key tile.
    router.TurnState("rival", 6, 2);
    rig.harness.RunFor(4);
    EXPECT_EQ(router.Count("SetSeatDice 1 6,2 20"), 1);
    EXPECT_EQ(rig.controller->dice1Texture, "fire-1");
    // New dice for my next turn. From tile 4, die 2 leads over 5 to the key tile 6, so the record
    // carries Dice 2 and the route 5, 6; the echo then leaves die 1 with its 1.
    router.TurnState("me", 1, 2);
    rig.controller->DiceRoll();
    rig.harness.RunFor(3.1);
    sc.Tap(6);
    ASSERT_EQ(router.sent.size(), 2u);
    EXPECT_EQ(router.sent[1], R"(1 {"Position":6,"Dice":2,"IdPos":[5,6],"TreeSee":-1,"Steps":2})");
    router.Echo(sc.Echo(6, {5, 6}, 1, 0));
    rig.harness.RunFor(3);
    // Guess mode opens when the echoed walk reaches the key tile. The assert guards the tap below,
    // which would otherwise send nothing.
    ASSERT_TRUE(rig.controller->keyPositionActivate);
    EXPECT_TRUE(rig.key->hint->activeSelf());

    // The guess: tree 1 hides 11, the sought picture.
    rig.trees[right ? 1 : 0]->OnMouseDown();
    ASSERT_EQ(router.sent.size(), 3u);
    EXPECT_EQ(router.sent[2], right ? R"(5 {"Guess":11})" : R"(5 {"Guess":7})");
    GuessResult result;
    result.Sender = "me";
    result.Guess = right;
    result.ImageNumber = right ? 11 : 7;
    // A right answer moves the match on to picture number 1; a wrong one keeps 0, so the same
    // picture is still sought.
    result.CurrentImageNumber = right ? 1 : 0;
    result.TrueAnswer = right ? 1 : 0;
    router.Guess(result);
    rig.harness.RunFor(6);
    if (right) {
        EXPECT_EQ(router.Count("ShowCardTrue 1 0"), 1);
        EXPECT_EQ(rig.controller->sumTrueAnswer, "1");
        EXPECT_EQ(sc.deck->curentImage, 11);
        // A right guess leaves the pawn on the key tile, while a wrong one sends it home to 1 and
        // shakes the camera once.
        EXPECT_EQ(rig.Here(), 6);
    } else {
        EXPECT_EQ(router.Count("ShowCardTrue 1 0"), 0);
        EXPECT_EQ(rig.Here(), 1);
        EXPECT_EQ(router.Count("ShakeCamera"), 1);
    }
    EXPECT_EQ(rig.Match().currentImageNumber, right ? 1 : 0);

    // The score board, asked and answered.
    rig.harness.RunFor(6);
    sc.rank->GetRank();
    EXPECT_EQ(router.sent.back(), "11 {}");
    RankRecord record;
    // Right: my 1 in the first varying number beats the rival's 0. Wrong: that number is 0 for
    // both, and my 1 in the next one puts the rival first, although its record comes second.
    record[0] = {"me", 0, right ? 1 : 0, right ? 0 : 1, 0, 0};
    record[1] = {"rival", 1, 0, 0, 0, 0};
    router.Rank(record);
    EXPECT_EQ(sc.rank->players2.front()->userName, right ? "me" : "rival");
}

INSTANTIATE_TEST_SUITE_P(Guess, OwnTurn, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "right" : "wrong"; });

}  // namespace
}  // namespace forest
