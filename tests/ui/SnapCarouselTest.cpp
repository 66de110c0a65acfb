// The six shop strips on one fixture strip: spacing, glide, drag tracking, previews, targeting by
// name and each member's own rules.
#include "ui/SnapCarousel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "items/Item.h"
#include "items/PetItem.h"
#include "items/SkinItem.h"
#include "items/SuitItem.h"
#include "shop/PromotionPack.h"
#include "shop/VipPack.h"
#include "testkit/Harness.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpPet.h"
#include "ui/ScrollSanpPromotion.h"
#include "ui/ScrollSanpSkin.h"
#include "ui/ScrollSanpSuit.h"
#include "ui/ScrollSanpVip.h"

namespace forest {
namespace {

using engine::GameObject;

// One value per concrete strip class. Tests loop over kAll to check shared behaviour and use
// tables where the members differ, so a new member needs an entry in each switch below.
enum class Member { Dice, Pet, Skin, Suit, Promotion, Vip };
constexpr Member kAll[] = {Member::Dice, Member::Skin,      Member::Suit,
                           Member::Pet,  Member::Promotion, Member::Vip};

const char* MemberName(Member m) {
    switch (m) {
        case Member::Dice:
            return "Dice";
        case Member::Pet:
            return "Pet";
        case Member::Skin:
            return "Skin";
        case Member::Suit:
            return "Suit";
        case Member::Promotion:
            return "Promotion";
        case Member::Vip:
            return "Vip";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new member is left out.
    return "?";
}

// The two pack strips do not preview the card they glide to; the other four do.
bool PreviewsOnGlide(Member m) {
    return m != Member::Promotion && m != Member::Vip;
}

// A strip of cards `spacing` apart from card 0 at the centre marker, the marker at world x 0.
struct Strip {
    // Declared first, so the harness is built before any scene object and destroyed last.
    testkit::Harness h;
    Member member;
    GameObject* holder = nullptr;
    engine::RectTransform* strip = nullptr;
    GameObject* center = nullptr;
    SnapCarousel* carousel = nullptr;
    std::vector<GameObject*> cardObjects;
    // Points at the preview counter inside each card, in card order and including hidden cards.
    // The pointers are valid only while the cards exist.
    std::vector<int*> textured;
    std::vector<GameObject*> arrows;  // suit cards only

    // `active` may be shorter than `names`; cards beyond its end stay active. The carousel's
    // object is kept inactive until its panel and centre are set, then woken and given one frame,
    // so tests start from a strip that has already run.
    Strip(Member m, std::vector<std::string> names, float spacing = 250,
          std::vector<bool> active = {})
        : member(m) {
        center = GameObject::Create("center");
        GameObject* stripObject = GameObject::Create("strip");
        strip = stripObject->AddComponent<engine::RectTransform>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            GameObject* card = GameObject::Create("card" + std::to_string(i), strip->transform());
            // Card i sits at i times the spacing inside the strip, which is why centring card i
            // puts the strip at minus that distance.
            card->AddComponent<engine::RectTransform>()->SetAnchoredPosition(
                {spacing * static_cast<float>(i), 0});
            AddCard(card, names[i]);
            if (i < active.size() && !active[i]) card->SetActive(false);
            cardObjects.push_back(card);
        }
        holder = GameObject::Create("carousel");
        holder->SetActive(false);
        carousel = AddCarousel();
        carousel->ScrollPanel = strip;
        carousel->_center = center;
        holder->SetActive(true);
        h.RunFrame();
    }

    // The card classes keep their name in differently named fields, so the field is passed as a
    // member pointer. Every card's counter is registered here, and the card is returned for extra
    // setup.
    template <class Card>
    Card* Add(GameObject* go, std::string Card::*key, const std::string& name) {
        auto* card = go->AddComponent<Card>();
        card->*key = name;
        textured.push_back(&card->textured);
        return card;
    }

    void AddCard(GameObject* go, const std::string& name) {
        switch (member) {
            case Member::Dice:
                Add(go, &Item::diceName, name);
                break;
            case Member::Pet:
                Add(go, &PetItem::petName, name);
                break;
            case Member::Skin:
                Add(go, &SkinItem::itemName, name);
                break;
            case Member::Suit: {
                GameObject* arrow = GameObject::Create("arrow", go->transform());
                // Starts hidden, so an arrow that is visible later was turned on by the carousel.
                arrow->SetActive(false);
                Add(go, &SuitItem::itemName, name)->arrow = arrow;
                arrows.push_back(arrow);
                break;
            }
            case Member::Promotion:
                Add(go, &PromotionPack::sku, name);
                break;
            case Member::Vip:
                Add(go, &VipPack::vipName, name);
                break;
        }
    }

    // The class chosen here must match the casts in SetUseItem, which are not checked at run time.
    SnapCarousel* AddCarousel() {
        switch (member) {
            case Member::Dice:
                return holder->AddComponent<ScrollSanp>();
            case Member::Pet:
                return holder->AddComponent<ScrollSanpPet>();
            case Member::Skin:
                return holder->AddComponent<ScrollSanpSkin>();
            case Member::Suit:
                return holder->AddComponent<ScrollSanpSuit>();
            case Member::Promotion:
                return holder->AddComponent<ScrollSanpPromotion>();
            case Member::Vip:
                return holder->AddComponent<ScrollSanpVip>();
        }
        return nullptr;
    }

    // The rebuild target of the members that have one (all but dice).
    void SetUseItem(const std::string& item) {
        switch (member) {
            case Member::Dice:
                break;
            case Member::Pet:
                static_cast<ScrollSanpPet*>(carousel)->SetPosition(item);
                break;
            case Member::Skin:
                static_cast<ScrollSanpSkin*>(carousel)->SetPosition(item);
                break;
            case Member::Suit:
                static_cast<ScrollSanpSuit*>(carousel)->SetPosition(item);
                break;
            case Member::Promotion:
                static_cast<ScrollSanpPromotion*>(carousel)->SetPosition(item);
                break;
            case Member::Vip:
                static_cast<ScrollSanpVip*>(carousel)->SetPosition(item);
                break;
        }
    }

    // Negative x means the strip has moved left towards higher cards: with 250 spacing, card 3 is
    // centred at -750.
    float X() const { return strip->anchoredPosition().x; }
    void SetX(float x) { strip->SetAnchoredPosition({x, strip->anchoredPosition().y}); }
    std::vector<int> Previews() const {
        std::vector<int> out;
        for (int* t : textured) out.push_back(*t);
        return out;
    }
    // Called after setup, because building or settling a strip can itself preview a card.
    void ClearPreviews() {
        for (int* t : textured) *t = 0;
    }
    std::vector<bool> Arrows() const {
        std::vector<bool> out;
        for (GameObject* a : arrows) out.push_back(a->activeSelf());
        return out;
    }
    // Three seconds at 60 frames a second leave (11/12)^180 of the distance, under 0.0000002. Even
    // the longest glide here, 1250 px, then ends well within the 0.01 tolerance.
    void Settle() { h.RunFor(3.0); }
};

// Gives "c0", "c1" and so on, so a card's name also tells its index.
std::vector<std::string> Names(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string name = "c";  // appended, not concatenated: GCC's restrict check trips on that
        name += std::to_string(i);
        out.push_back(std::move(name));
    }
    return out;
}

// --- spacing and rest positions ---------------------------------------------------------------

TEST(SnapCarouselSpacing, MeasuredFromTheFirstTwoCardsAndCutToAnInteger) {
    // A gap of 218.7 gives 218, where rounding would give 219. With one card or none there is no
    // gap to measure and the result is also 218.
    struct Case {
        const char* name;
        int cards;
        float spacing;
        int expected;
    } cases[] = {
        {"two cards 250 apart", 2, 250, 250},
        {"cut, not rounded", 3, 218.7f, 218},
        {"one card", 1, 250, 218},
        {"no card", 0, 250, 218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip s(Member::Dice, Names(c.cards), c.spacing);
        s.carousel->SetChild();
        EXPECT_TRUE(s.carousel->isSet);
        EXPECT_EQ(s.carousel->bttnDistance, c.expected);
        EXPECT_EQ(s.carousel->_distance.size(), static_cast<std::size_t>(c.cards));
    }
}

TEST(SnapCarouselGlide, RestsWithTheTargetAtTheCentre) {
    Strip s(Member::Dice, Names(2));
    // Starts off centre so that coming to rest at 0 is a real movement.
    s.SetX(-100);
    s.carousel->SetChild();
    s.Settle();
    EXPECT_NEAR(s.X(), 0, 0.01);
    s.carousel->GotoPosition("c1");
    s.Settle();
    EXPECT_NEAR(s.X(), -250, 0.01);
}

// The target is 750 px away, so one frame of 1/60 s covers 5/60 of it and stops at -62.5. At 0.2 s
// the factor reaches 1 and a single frame lands exactly on the target, hence the exact comparison.
TEST(SnapCarouselGlide, FactorIsFiveTimesTheFrameClampedToOne) {
    Strip s(Member::Dice, Names(4));
    s.carousel->SetChild();
    s.carousel->GotoPosition("c3");
    s.h.RunFrame();  // 1/60 s: 5/60 of the way
    EXPECT_NEAR(s.X(), -750.0f * 5 / 60, 0.01);
    s.SetX(0);
    s.h.SetFrameSeconds(0.2);
    s.h.RunFrame();
    EXPECT_EQ(s.X(), -750);
}

// --- drag tracking ----------------------------------------------------------------------------

TEST(SnapCarouselDrag, TieGoesToTheHigherIndex) {
    Strip s(Member::Dice, Names(4));
    s.carousel->SetChild();
    s.carousel->startDraging();
    // Card 1 is now at world x -125 and card 2 at 125, equally far from the marker.
    s.SetX(-375);  // the centre halfway between cards 1 and 2
    s.h.RunFrame();
    EXPECT_EQ(s.carousel->minButtonNum, 2);
}

// At -600, card 2 is 100 px from the marker and card 3 is 150 px, so the target becomes 2. The
// strip still stays at -600 instead of gliding to -500, because the player is holding it.
TEST(SnapCarouselDrag, NeverMovesTheStripNorPreviews) {
    for (Member m : kAll) {
        SCOPED_TRACE(MemberName(m));
        Strip s(m, Names(4));
        s.carousel->SetChild();
        s.ClearPreviews();
        s.carousel->startDraging();
        s.SetX(-600);
        s.h.RunFor(0.5);
        EXPECT_EQ(s.X(), -600);
        EXPECT_EQ(s.carousel->minButtonNum, 2);
        EXPECT_EQ(s.Previews(), std::vector<int>(4, 0));
    }
}

TEST(SnapCarouselDrag, ReleaseNearerCardThreeGlidesThereAndPreviewsItOnce) {
    for (Member m : kAll) {
        SCOPED_TRACE(MemberName(m));
        Strip s(m, Names(5));
        s.carousel->SetChild();
        s.Settle();
        // Settling at the start may preview card 0, so the counters are cleared before the part
        // under test.
        s.ClearPreviews();
        s.carousel->startDraging();
        // That is -650: card 3 is 100 px from the marker and card 2 is 150 px.
        s.SetX(-2.6f * 250);
        // The nearest card is tracked while the drag is on, so a frame has to pass before the
        // release.
        s.h.RunFrame();
        s.carousel->endDraging();
        s.h.RunFrame();
        // Compared after the first glide frame and again at rest: the preview comes as the glide
        // begins and is not repeated on later frames.
        const std::vector<int> once{0, 0, 0, PreviewsOnGlide(m) ? 1 : 0, 0};
        EXPECT_EQ(s.Previews(), once) << "first glide frame";
        s.Settle();
        EXPECT_NEAR(s.X(), -3 * 250, 0.01);
        EXPECT_EQ(s.Previews(), once) << "at rest";
    }
}

// --- targeting by name ------------------------------------------------------------------------

TEST(SnapCarouselGotoPosition, LastMatchWinsAndNoMatchKeepsTheTarget) {
    // "a" is both card 0 and card 2, and the search runs on to the later one.
    Strip s(Member::Pet, {"a", "b", "a", "c"});
    s.carousel->SetChild();
    s.carousel->GotoPosition("a");
    EXPECT_EQ(s.carousel->minButtonNum, 2);
    s.carousel->GotoPosition("missing");
    EXPECT_EQ(s.carousel->minButtonNum, 2);
}

// Card 0 is already the target and no frame runs after the call, so a preview can only come from
// GotoPosition itself.
TEST(SnapCarouselGotoPosition, FaceSkinAndSuitPreviewCardZeroWhenItIsTheTarget) {
    for (Member m : kAll) {
        SCOPED_TRACE(MemberName(m));
        Strip s(m, Names(3));
        s.carousel->SetChild();
        s.ClearPreviews();
        s.carousel->GotoPosition("c0");
        const bool previews = m == Member::Skin || m == Member::Suit;
        EXPECT_EQ(s.Previews(), (std::vector<int>{previews ? 1 : 0, 0, 0}));
    }
}

// Unlike GotoPosition, this moves the strip at once; no frame runs before the position is read.
// Members differ in whether the jump also changes the target and whether it previews the card.
TEST(SnapCarouselGoToItem, JumpsAndPreviewsAsEachMemberDoes) {
    struct Case {
        Member member;
        bool previews;       // the matching card is previewed
        bool targets;        // the matching card becomes the target
        float xWhenNoMatch;  // strip position after a name that matches nothing
    } cases[] = {
        {.member = Member::Dice, .previews = true, .targets = false, .xWhenNoMatch = -40},
        {.member = Member::Pet, .previews = true, .targets = false, .xWhenNoMatch = -40},
        {.member = Member::Skin, .previews = true, .targets = false, .xWhenNoMatch = -40},
        {.member = Member::Suit, .previews = true, .targets = false, .xWhenNoMatch = -40},
        // At its current target, card 1.
        {.member = Member::Promotion, .previews = false, .targets = true, .xWhenNoMatch = -250},
        {.member = Member::Vip, .previews = false, .targets = false, .xWhenNoMatch = -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MemberName(c.member));
        // Card 2 hidden: the jump looks among inactive cards too.
        Strip s(c.member, Names(4), 250, {true, true, false, true});
        s.carousel->SetChild();
        // Target 1 is neither the card asked for nor the starting one, so both a changed and an
        // untouched target can be recognised.
        s.carousel->minButtonNum = 1;
        s.ClearPreviews();

        s.carousel->GoToItem("c2");
        EXPECT_EQ(s.X(), -500);
        EXPECT_EQ(s.carousel->minButtonNum, c.targets ? 2 : 1);
        EXPECT_EQ(s.Previews(), (std::vector<int>{0, 0, c.previews ? 1 : 0, 0}));

        s.carousel->minButtonNum = 1;
        // No card rests at -40, so staying there shows that nothing jumped. The promotion strip
        // moves even without a match, to -250 for its target, card 1.
        s.SetX(-40);
        s.ClearPreviews();
        s.carousel->GoToItem("missing");
        EXPECT_EQ(s.X(), c.xWhenNoMatch);
        EXPECT_EQ(s.carousel->minButtonNum, 1);
        EXPECT_EQ(s.Previews(), std::vector<int>(4, 0));
    }
}

// SetChild is not called here: the jump has to build the list and measure the spacing itself, or
// it could not arrive at 2 x 300.
TEST(SnapCarouselGoToItem, MeasuresAStripNeverBuilt) {
    Strip s(Member::Promotion, Names(3), 300);
    s.carousel->GoToItem("c2");
    EXPECT_TRUE(s.carousel->isSet);
    EXPECT_EQ(s.carousel->bttnDistance, 300);
    EXPECT_EQ(s.X(), -600);
}

// --- each member's rebuild --------------------------------------------------------------------

TEST(SnapCarouselRebuild, WhatEachMemberCollectsAndTargets) {
    // Dice, skin and suit collect only active cards, so with card 1 hidden the list is c0, c2, c3
    // and "c3" is index 2. The other three collect all four cards, making it index 3. Dice takes
    // no name to target, stays on card 0 and previews it.
    struct Case {
        Member member;
        std::size_t collected;  // of four cards, card 1 hidden
        int target;             // with "c3" as the card to target
        std::vector<int> previews;
    } cases[] = {
        {Member::Dice, 3, 0, {1, 0, 0, 0}},      {Member::Pet, 4, 3, {0, 0, 0, 0}},
        {Member::Skin, 3, 2, {0, 0, 0, 0}},      {Member::Suit, 3, 2, {0, 0, 0, 0}},
        {Member::Promotion, 4, 3, {0, 0, 0, 0}}, {Member::Vip, 4, 3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MemberName(c.member));
        Strip s(c.member, Names(4), 250, {true, false, true, true});
        // The rebuild reads this name to choose its target, so it has to be set before SetChild.
        s.SetUseItem("c3");
        s.ClearPreviews();
        s.carousel->SetChild();
        EXPECT_EQ(s.carousel->_BttnItem.size(), c.collected);
        EXPECT_EQ(s.carousel->minButtonNum, c.target);
        EXPECT_EQ(s.Previews(), c.previews);
    }
}

// The rebuild itself makes the preview here, with no frame run. In the table above the same
// members target a later card and preview nothing during the rebuild.
TEST(SnapCarouselRebuild, SkinAndSuitPreviewCardZeroWhenTheyTargetIt) {
    for (Member m : {Member::Skin, Member::Suit}) {
        SCOPED_TRACE(MemberName(m));
        Strip s(m, Names(3));
        s.SetUseItem("c0");
        s.ClearPreviews();
        s.carousel->SetChild();
        EXPECT_EQ(s.Previews(), (std::vector<int>{1, 0, 0}));
    }
}

// The marks go by position, not by name: among three cards the default at index 1 is marked too,
// while among five the default is the fifth and stays unmarked.
TEST(SnapCarouselRebuild, SuitWithNoSuitTargetsTheDefaultAndMarksTheFirstFourCards) {
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        int target;
        std::vector<bool> arrows;
    } cases[] = {
        {"three cards", {"Red", "BoyJean", "Blue"}, 1, {true, true, true}},
        {"five cards",
         {"Red", "Blue", "Green", "Gold", "BoyJean"},
         4,
         {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip s(Member::Suit, c.cards);
        s.carousel->SetChild();
        // The default name is also written to the field, not just used for the search.
        EXPECT_EQ(static_cast<ScrollSanpSuit*>(s.carousel)->useItem, "BoyJean");
        EXPECT_EQ(s.carousel->minButtonNum, c.target);
        EXPECT_EQ(s.Arrows(), c.arrows);
    }
}

TEST(SnapCarouselRebuild, SuitWithASuitMarksNothing) {
    Strip s(Member::Suit, Names(3));
    s.SetUseItem("c2");
    s.carousel->SetChild();
    EXPECT_EQ(s.carousel->minButtonNum, 2);
    EXPECT_EQ(s.Arrows(), (std::vector<bool>{false, false, false}));
}

// An explicit SetChild finds four cards, but enabling the object counts active ones only and finds
// three. The first two active cards are still 260 apart, so the measured spacing does not change.
TEST(SnapCarouselVip, EnableRebuildsFromActiveCardsAndKeepsTheTarget) {
    Strip s(Member::Vip, Names(4), 260);
    s.carousel->SetChild();
    ASSERT_EQ(s.carousel->_BttnItem.size(), 4u);
    // Set by hand to a value other than 0, so a target reset by the rebuild would show.
    s.carousel->minButtonNum = 2;
    // The card is hidden while the carousel is off, so turning it back on is what rebuilds the
    // list.
    s.holder->SetActive(false);
    s.cardObjects[0]->SetActive(false);
    s.holder->SetActive(true);
    EXPECT_TRUE(s.carousel->isSet);
    EXPECT_EQ(s.carousel->_BttnItem.size(), 3u);
    EXPECT_EQ(s.carousel->bttnDistance, 260);
    EXPECT_EQ(s.carousel->minButtonNum, 2);
}

TEST(SnapCarouselPromotion, ArrowsStopAtBothEnds) {
    Strip s(Member::Promotion, Names(3));
    auto* promo = static_cast<ScrollSanpPromotion*>(s.carousel);
    promo->SetChild();
    // Already at the first card, so the step back changes nothing instead of going to -1.
    promo->PreviousPack();
    EXPECT_EQ(promo->minButtonNum, 0);
    promo->NextPack();
    promo->NextPack();
    EXPECT_EQ(promo->minButtonNum, 2);
    // Card 2 is the last of three, so the index stays there and the strip comes to rest at -2 x
    // 250.
    promo->NextPack();
    EXPECT_EQ(promo->minButtonNum, 2);
    s.Settle();
    EXPECT_NEAR(s.X(), -500, 0.01);
}

// A list rebuilt shorter than its target keeps the target but never previews outside the list.
TEST(SnapCarouselRebuild, ShorterListKeepsTheTargetAndSkipsThePreviewOnce) {
    // Declared before the strip, so it captures from the moment the strip is built and outlives
    // it.
    enginetest::LogCapture log;
    Strip s(Member::Skin, Names(6));
    s.carousel->SetChild();
    s.Settle();
    s.carousel->GotoPosition("c5");
    // Three cards are hidden after card 5 became the target, so the rebuilt list has indexes 0 to
    // 2 while the target stays 5.
    for (std::size_t i = 3; i < 6; ++i) s.cardObjects[i]->SetActive(false);
    s.carousel->SetChild();
    EXPECT_EQ(s.carousel->_BttnItem.size(), 3u);
    EXPECT_EQ(s.carousel->minButtonNum, 5);
    s.ClearPreviews();
    s.Settle();
    EXPECT_EQ(s.Previews(), std::vector<int>(6, 0));
    // The rest position comes from the index and the spacing alone, so the strip still glides to
    // -1250, where no active card is.
    EXPECT_NEAR(s.X(), -5 * 250, 0.01);
    // About 180 frames pass while settling, yet the skipped preview is logged only once and not on
    // each frame.
    int warnings = 0;
    for (const auto& line : log.sink().Lines())
        if (line.find("not among its 3 cards") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace forest
