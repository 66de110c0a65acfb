/*
 * Plays a thirteen-card deck through a match on virtual time: the deal, a rejoin, a second deal,
 * peeking at the sought card and winning it. The match holds an index that picks the sought card
 * from the end of the deck, and the show and hide buttons tell when a movement has finished. Most
 * checks therefore sit just before and just after the moment a button or card should change.
 */
#include "board/CardManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardState.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Thirteen cards laid out in a row under the pile; sounds named "card<i> shuffle" / "drop".
struct DeckRig {
    testkit::Harness harness{0.002};
    BoardState match;
    CardManager* deck = nullptr;

    explicit DeckRig(int deckIndex) {
        // The index goes into the match before the deck is bound and started, because dealing
        // picks the sought card from it: 12 minus the index, so 0 gives card 12 and 5 gives card
        // 7.
        SetIndex(deckIndex);
        engine::GameObject* root = engine::GameObject::Create("Deck");
        deck = root->AddComponent<CardManager>();
        deck->Bind(&match);
        deck->allCard = engine::Ref<engine::GameObject>(engine::GameObject::Create("Pile"));
        for (const char* name : {"Show", "Hide"}) {
            engine::GameObject* b = engine::GameObject::Create(name);
            // Both buttons start hidden, so a visible one later is the deck's own doing.
            b->SetActive(false);
            (name[0] == 'S' ? deck->showButton : deck->hideButton) =
                engine::Ref<engine::GameObject>(b);
        }
        for (int i = 0; i < 13; ++i) {
            engine::GameObject* o = engine::GameObject::Create("Card", deck->allCard->transform());
            // Each card has its own x and a slightly lower z, which lets a test recognise its
            // layout place: card 12 lies at x 12, z -0.12.
            o->transform()->SetLocalPosition({static_cast<float>(i), 2, -0.01f * i});
            Card* c = o->AddComponent<Card>();
            c->card =
                engine::Ref<engine::SpriteRenderer>(o->AddComponent<engine::SpriteRenderer>());
            for (const char* s : {"shuffle", "drop"}) {
                // The clip name carries the card number and the sound, so one sound of one card
                // can be counted in the log.
                o->AddComponent<engine::AudioSource>()->clip = std::make_shared<engine::AudioClip>(
                    engine::AudioClip{"card" + std::to_string(i) + " " + s, 1, ""});
            }
            deck->cards.emplace_back(c);
        }
    }
    void SetIndex(int k) {
        // Starts from a default MatchState, so a call replaces the whole match and not just the
        // index.
        MatchState m;
        m.currentImageNumber = k;
        match.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
    }
    Card& At(int i) { return *deck->cards[static_cast<size_t>(i)]; }
    engine::Vector3 Pos(int i) { return At(i).transform()->localPosition(); }
    bool TurnedOver(int i) {
        // Taking the absolute value first accepts a half turn reported as 180 or as -180. An angle
        // of 179.8 is 0.2 away and passes, while 0 is 180 away and fails.
        return std::fabs(std::fabs(At(i).transform()->localEulerAngles().y) - 180) < 0.5f;
    }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine::AudioSource::playLog()) n += p.clip == clip;
        return n;
    }
};

TEST(Deck, DealTurnsOverTheSoughtCardAndEndsAtAboutFourSeconds) {
    DeckRig rig(0);
    rig.deck->StartCardGenerate();
    EXPECT_EQ(rig.deck->curentImage, 12);
    EXPECT_EQ(rig.At(3).Order(), kCardOrderDeal);
    // The button brackets the end of the deal: still hidden at 4.0 s, visible at 4.15 s.
    rig.harness.RunFor(4.0);
    EXPECT_FALSE(rig.deck->showButton->activeSelf());
    rig.harness.RunFor(0.15);
    EXPECT_TRUE(rig.deck->showButton->activeSelf());
    EXPECT_EQ(rig.At(12).Order(), kCardOrderPile);
    EXPECT_TRUE(rig.TurnedOver(12));
    EXPECT_FALSE(rig.TurnedOver(11));
    EXPECT_NEAR(rig.Pos(12).x, -4.438f, 1e-3);
    // The sought card ends 0.31 above its layout depth, at -0.12 + 0.31 = 0.19, while card 0 keeps
    // its depth of 0.
    EXPECT_NEAR(rig.Pos(12).z, -0.12f + 0.31f, 1e-3);
    EXPECT_NEAR(rig.Pos(0).z, 0, 1e-3);
    EXPECT_EQ(DeckRig::Plays("card0 shuffle"), 1);
    EXPECT_EQ(DeckRig::Plays("card12 drop"), 1);
}

TEST(Deck, RejoinRebuildsThePileAtOnceWithoutADeal) {
    DeckRig rig(5);
    // The play log is shared by all decks, so it is emptied before the check that a rejoin plays
    // no sound.
    engine::AudioSource::ClearLog();
    rig.deck->ShowCardAgain();
    rig.harness.RunFor(0.35);
    EXPECT_EQ(rig.deck->curentImage, 7);
    EXPECT_TRUE(rig.TurnedOver(7));
    EXPECT_TRUE(rig.deck->showButton->activeSelf());
    EXPECT_TRUE(engine::AudioSource::playLog().empty());
    // With every card won no card turns over and the peek stays off.
    DeckRig done(13);
    // Index 13 gives 12 - 13 = -1, which is no card.
    done.deck->ShowCardAgain();
    done.harness.RunFor(0.35);
    EXPECT_FALSE(done.deck->showButton->activeSelf());
}

TEST(Deck, ASecondMatchRestoresTheLaidOutPositions) {
    DeckRig rig(0);
    rig.deck->StartCardGenerate();
    rig.harness.RunFor(5);
    // No frame runs after this call, so the layout has to be restored within the call itself,
    // before the new deal moves a card.
    rig.deck->StartCardGenerate();
    for (int i : {0, 6, 12}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rig.Pos(i).x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(rig.Pos(i).y, 2);
        EXPECT_FLOAT_EQ(rig.At(i).transform()->localScale().x, kCardLayoutScale);
        EXPECT_FALSE(rig.TurnedOver(i));
    }
}

TEST(Deck, PeekAndPutBackEndAtRest) {
    DeckRig rig(0);
    rig.deck->StartCardGenerate();
    rig.harness.RunFor(5);
    // Taken at 5 s, after the deal has ended, so it is the true resting place to which the card
    // must return.
    const engine::Vector3 rest = rig.Pos(12);
    rig.deck->ShowCurrentCard();
    EXPECT_FALSE(rig.deck->showButton->activeSelf());
    EXPECT_EQ(rig.At(12).Order(), kCardOrderLifted);
    rig.harness.RunFor(0.75);
    // The hide button appears only once the card has arrived, which keeps a put-back from starting
    // in mid-flight.
    EXPECT_TRUE(rig.deck->hideButton->activeSelf());
    EXPECT_NEAR(rig.Pos(12).x, -2, 1e-3);
    rig.deck->HideCurrentCard();
    EXPECT_FALSE(rig.deck->hideButton->activeSelf());
    rig.harness.RunFor(0.75);
    EXPECT_TRUE(rig.deck->showButton->activeSelf());
    EXPECT_EQ(rig.At(12).Order(), kCardOrderPile);
    EXPECT_NEAR(rig.Pos(12).x, rest.x, 1e-4);
    EXPECT_NEAR(rig.Pos(12).y, rest.y, 1e-4);
    EXPECT_NEAR(rig.Pos(12).z, rest.z, 1e-4);
    EXPECT_TRUE(rig.TurnedOver(12));
}

TEST(Deck, AWonCardFliesAndTheNextTurnsOver) {
    const struct {
        const char* name;
        int next;
        bool nextTurns;
    } cases[] = {{"a card left", 1, true}, {"the last card", 13, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 12 makes card 0 the sought one, the last left in the deck; winning it moves the
        // index to 13.
        DeckRig rig(c.next == 13 ? 12 : 0);
        rig.deck->StartCardGenerate();
        rig.harness.RunFor(5);
        // Read before the win, because curentImage moves on to the next card: from 12 to 11 in the
        // first case.
        const int won = rig.deck->curentImage;
        rig.deck->ShowCardTrue({1, -3, 0}, c.next);
        EXPECT_FALSE(rig.deck->showButton->activeSelf());
        // The won card is still visible at 1.95 s and gone at 2.05 s. The button is still hidden
        // at 4.15 s and may return by 4.25 s.
        rig.harness.RunFor(1.95);
        EXPECT_TRUE(rig.At(won).gameObject()->activeSelf());
        rig.harness.RunFor(0.1);
        EXPECT_FALSE(rig.At(won).gameObject()->activeSelf());
        rig.harness.RunFor(2.1);  // 4.15 s
        EXPECT_FALSE(rig.deck->showButton->activeSelf());
        rig.harness.RunFor(0.1);
        EXPECT_EQ(rig.deck->showButton->activeSelf(), c.nextTurns);
        if (c.nextTurns) {
            EXPECT_EQ(rig.deck->curentImage, 11);
            EXPECT_TRUE(rig.TurnedOver(11));
            EXPECT_EQ(rig.At(11).Order(), kCardOrderPile);
        } else {
            EXPECT_EQ(rig.deck->CardAt(rig.deck->curentImage), nullptr);
            // With no current card both calls must do nothing, and the button must stay hidden
            // after a full second.
            rig.deck->ShowCurrentCard();  // nothing to peek at
            rig.deck->HideCurrentCard();
            rig.harness.RunFor(1);
            EXPECT_FALSE(rig.deck->showButton->activeSelf());
        }
    }
}

TEST(Deck, DisablingTheDeckHidesThePile) {
    DeckRig rig(0);
    rig.deck->StartCardGenerate();
    rig.deck->gameObject()->SetActive(false);
    // The pile is not a child of the deck, and activeSelf reads its own flag, so the deck has to
    // switch it off explicitly when disabled.
    EXPECT_FALSE(rig.deck->allCard->activeSelf());
}

}  // namespace
}  // namespace forest
