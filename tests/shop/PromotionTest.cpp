// Promotions: cards and icons made from the server's list through the asset catalogue, the
// menu icon's rotation, the start with or without the starter pack, the starter countdown on
// the virtual clock, the variant buys with their server check, and the items a bought card
// grants.
#include "shop/PromotionManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

using nlohmann::json;
using shoptest::OfferScene;

// One entry in the shape of the server's list. `status` is json rather than bool so that a test
// can also send the text "true".
json Promotion(const std::string& key, json status = true, int price = 1000) {
    return {{"key", key}, {"customData", {{"Status", std::move(status)}, {"Price", price}}}};
}

struct PromotionScene : OfferScene {
    // Builds from `list` and waits until every card is made.
    void Build(const json& list) {
        // The build is a task, so frames must run before the cards exist. A failed ASSERT leaves
        // only Build, not the test that called it.
        auto task = promotions->GetPromotion(list);
        ASSERT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 2.0));
    }
    // The icon shown, -1 none (more than one: -2).
    int Icon() const {
        // The first active icon stores its index and a further one turns the result into -2, where
        // it stays. With icons 0, 1 and 2 all on, `shown` goes -1, 0, -2, -2.
        int shown = -1;
        for (std::size_t i = 0; i < promotions->promotionIcon.size(); ++i) {
            if (!promotions->promotionIcon[i]->activeSelf()) continue;
            shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
    // The skus in card order, so one comparison checks which entries were kept and in what order.
    std::vector<std::string> Skus() const {
        std::vector<std::string> out;
        for (const auto& card : promotions->promotion) out.push_back(card->sku);
        return out;
    }
};

// Five entries that make three cards: promoA, promoC and promoD. Status false is left out, and so
// is the text "true", since only a real boolean counts as active. promoC has its own price to show
// that prices are read per entry.
const json kThree =
    json::array({Promotion("promoA"), Promotion("promoB", false), Promotion("promoB", "true"),
                 Promotion("promoC", true, 2500), Promotion("promoD")});

TEST(PromotionBuildTest, ActiveEntriesGetACardAndAnIconInListOrder) {
    PromotionScene s;
    s.Build(kThree);
    EXPECT_EQ(s.Skus(), (std::vector<std::string>{"promoA", "promoC", "promoD"}));
    ASSERT_EQ(s.promotions->promotionIcon.size(), 3u);
    EXPECT_EQ(s.promotions->promotion[1]->price, 2500);
    for (int i = 0; i < 3; ++i) {
        auto* card = s.promotions->promotion[static_cast<std::size_t>(i)].TryGet();
        // Cards stand 1400 apart, at 0, 1400 and 2800. Position, sibling index and list index must
        // agree, so a skipped entry leaves no gap.
        EXPECT_FLOAT_EQ(card->transform()->localPosition().x, 1400.0f * i);
        EXPECT_EQ(card->transform()->parent(), s.promotions->snapParent->transform());
        EXPECT_EQ(card->transform()->GetSiblingIndex(), i);
    }
    EXPECT_EQ(s.promotions->_count, 3);
    // A second list adds after the first: the fourth card sits at 4200.
    s.Build(json::array({Promotion("promoA")}));
    EXPECT_FLOAT_EQ(s.promotions->promotion[3]->transform()->localPosition().x, 4200.0f);
}

// Cards and icons are paired by index, so an entry with only one of the two would shift every
// later pair. The empty key and the one with a path in it are dropped as well.
TEST(PromotionBuildTest, AnEntryMissingItsIconOrItsCardIsLeftOutWhole) {
    PromotionScene s;
    s.Build(json::array({Promotion("promoX"), Promotion("promoA"), Promotion("promoY"),
                         Promotion("../promoB"), Promotion(""), Promotion("promoC")}));
    EXPECT_EQ(s.Skus(), (std::vector<std::string>{"promoA", "promoC"}));
    ASSERT_EQ(s.promotions->promotionIcon.size(), 2u);
    s.h.RunFrame();  // the destroyed halves go at the end of the frame
    // The child counts show that a half already made was destroyed and not just left out of the
    // lists.
    EXPECT_EQ(s.promotions->iconMenu->transform()->childCount(), 2);
    EXPECT_EQ(s.promotions->snapParent->transform()->childCount(), 2);
}

// Each step shows the icon after the stored one and wraps at the end: with three icons a stored 0
// gives 1, then 2, 0, 1. A single icon stays at 0. A stored value outside the list starts over at
// 0 and is not wrapped: 7 gives 0, not (7 + 1) % 3 = 2.
TEST(PromotionRotationTest, TheMenuIconMovesOnAtLoginAndAtEachClose) {
    struct Case {
        const char* name;
        json list;
        int stored;
        std::vector<int> icons;  // at login, then after each HidePromotion
    };
    const Case cases[] = {
        {"Three", kThree, 0, {1, 2, 0, 1}},
        {"One", json::array({Promotion("promoA")}), 0, {0, 0, 0}},
        {"StoredBeyondTheList", kThree, 7, {0, 1, 2}},
        {"StoredNegative", kThree, -4, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromotionScene s;
        // Must be stored before Build, because the end of the build already moves the icon on by
        // one.
        engine::Prefs::SetInt("prmotion", c.stored);
        s.Build(c.list);
        std::vector<int> icons{s.Icon()};
        // Entry 0 is the icon at login, so the closes start from entry 1.
        for (std::size_t i = 1; i < c.icons.size(); ++i) {
            s.promotions->HidePromotion();
            icons.push_back(s.Icon());
        }
        EXPECT_EQ(icons, c.icons);
        // The index shown is also the one stored, which lets the next login carry on from it.
        EXPECT_EQ(engine::Prefs::GetInt("prmotion"), c.icons.back());
        EXPECT_TRUE(s.promotions->backGround->activeSelf());
        EXPECT_TRUE(s.promotions->iconMenu->activeSelf());
    }
}

TEST(PromotionRotationTest, ShowPromotionOpensTheCarouselOnTheStoredOneEvenWhenCorrupt) {
    {
        PromotionScene s;
        s.Build(kThree);
        // Stored after Build, which would have replaced it with a valid index. With three cards 9
        // is out of range, and the carousel must open all the same.
        engine::Prefs::SetInt("prmotion", 9);
        s.promotions->ShowPromotion();
        EXPECT_TRUE(s.promotions->parentPromotion->activeSelf());
    }
    PromotionScene empty;
    // With no cards there is nothing to open, so neither the carousel nor its background may
    // appear.
    empty.Build(json::array());
    empty.promotions->ShowPromotion();
    EXPECT_FALSE(empty.promotions->parentPromotion->activeSelf());
    EXPECT_FALSE(empty.promotions->backGround->activeSelf());
}

TEST(PromotionStartTest, ANewAccountGetsTheStarterUnlessItOwnsIt) {
    constexpr int kAsMade = -2;  // every icon on, under the hidden icon parent
    struct Case {
        const char* name;
        bool newUser, starterOwned, popUp;
        bool starterIcon, background, carousel, starterPopUp;
        int icon;  // kAsMade: the icons as they were made
    };
    // Fields a case does not name are false. The starter offer takes the place of the promotion
    // icon only for a new account that does not own the pack. `popUp` then decides whether a
    // window opens by itself, the starter's copy or the carousel.
    const Case cases[] = {
        {.name = "OldAccount", .background = true, .icon = 1},
        {.name = "OldAccountPopUp", .popUp = true, .background = true, .carousel = true, .icon = 1},
        {.name = "NewAccount", .newUser = true, .starterIcon = true, .icon = kAsMade},
        {.name = "NewAccountPopUp",
         .newUser = true,
         .popUp = true,
         .starterIcon = true,
         .background = true,
         .starterPopUp = true,
         .icon = kAsMade},
        {.name = "NewAccountStarterOwned",
         .newUser = true,
         .starterOwned = true,
         .background = true,
         .icon = 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromotionScene s;
        // Account, ownership and pop-up flag must be set before Build, since the start is chosen
        // when the build ends.
        s.newUser = c.newUser;
        s.Pack(9)->packBuy = c.starterOwned;
        s.promotions->popUp = c.popUp;
        s.Build(kThree);
        EXPECT_EQ(s.promotions->starterPackIcon->activeSelf(), c.starterIcon);
        EXPECT_EQ(s.promotions->backGround->activeSelf(), c.background);
        EXPECT_EQ(s.promotions->parentPromotion->activeSelf(), c.carousel);
        EXPECT_EQ(s.Pack(9)->popUp->gameObject()->activeSelf(), c.starterPopUp);
        EXPECT_EQ(s.Icon(), c.icon);
        // The icon parent is hidden just while the starter offer runs, which is why kAsMade can
        // leave all three icons active without any being seen.
        EXPECT_EQ(s.promotions->iconMenu->activeSelf(), c.icon != kAsMade);
    }
}

TEST(StarterCountdownTest, TicksOnServerSecondsAndEndsAtZeroWithAPromotionIcon) {
    PromotionScene s;
    s.newUser = true;
    s.Build(kThree);
    ASSERT_TRUE(s.promotions->starterPackIcon->activeSelf());
    // Server times are in milliseconds.
    constexpr double kNow = 1'700'000'000'000.0;
    constexpr double kHour = 3'600'000.0;
    // Created 47 hours before the server time: one hour left.
    s.promotions->StartTimeStarterPack(kNow, kNow - 47 * kHour + 48 * kHour);
    ASSERT_TRUE(
        s.h.RunUntil([&] { return !OfferScene::TextOf(s.promotions->menuTimer).empty(); }, 1.5));
    // The text is empty until the first tick, and by then one second of the hour has gone, so it
    // starts at 59 minutes 59 seconds.
    EXPECT_EQ(OfferScene::TextOf(s.promotions->menuTimer), "0ساعت 59دقیقه 59ثانیه");
    EXPECT_EQ(OfferScene::TextOf(s.promotions->packTimer), "0ساعت 59دقیقه 59ثانیه");
    // 47.99 hours are 172764 seconds. 47 hours take 169200 and leave 3564, which is 59 minutes and
    // 24 seconds.
    EXPECT_EQ(PromotionManager::Countdown(47.99 * 3600), "47ساعت 59دقیقه 24ثانیه");

    // A second start replaces the running countdown: two seconds remain instead of nearly an hour.
    // The zero text stays in place after the timer has stopped.
    s.promotions->StartTimeStarterPack(kNow, kNow + 2000);
    ASSERT_TRUE(s.h.RunUntil([&] { return !s.promotions->_timerShow; }, 3.0));
    EXPECT_EQ(OfferScene::TextOf(s.promotions->menuTimer), "0ساعت 0دقیقه 0ثانیه");
    EXPECT_FALSE(s.promotions->starterPackIcon->activeSelf());
    EXPECT_TRUE(s.promotions->backGround->activeSelf());
    // The rotation takes its first step only now, from the stored 0 to icon 1, as it would at a
    // login without the starter.
    EXPECT_EQ(s.Icon(), 1);
}

TEST(StarterCountdownTest, BuyingTheStarterEndsTheOfferTheSameWay) {
    PromotionScene s;
    s.newUser = true;
    s.Build(kThree);
    s.promotions->StartTimeStarterPack(0, 3'600'000);
    s.promotions->BuyStarterPack();
    EXPECT_FALSE(s.promotions->_timerShow);
    EXPECT_FALSE(s.promotions->starterPackIcon->activeSelf());
    EXPECT_EQ(s.Icon(), 1);
    // Two seconds are enough for a tick that was still pending to write its text.
    s.h.RunFor(2.0);
    EXPECT_EQ(OfferScene::TextOf(s.promotions->menuTimer), "");  // no tick after the end
}

// One limit and server answer with the state expected two frames after Buy2. Fields left out are
// false or null.
struct BuyCase {
    const char* name;
    int limit;
    const char* status;  // nullptr: the call fails
    bool rpc, purchase, overlay, buyBefore, error;
};
// GoogleTest finds this overload through the namespace of BuyCase and prints the case name instead
// of the raw bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class PromotionBuyTest : public ::testing::TestWithParam<BuyCase> {};

TEST_P(PromotionBuyTest, TheLimitDecidesWhetherTheServerIsAskedFirst) {
    const auto& c = GetParam();
    PromotionScene s;
    // Without a status the scene's `reply` is left alone, which makes the call fail in the NoReply
    // case.
    if (c.status) {
        const std::string status = c.status;
        s.reply = [status](const std::string&) { return json{{"status", status}}; };
    }
    s.Build(kThree);
    // Index 1 is promoC, because inactive entries get no card. Its own price is 2500, so the 4000
    // expected below proves that Buy2 uses the reserve sku, price and limit.
    auto* card = s.promotions->promotion[1].TryGet();
    card->skuReserve = "promoC_2";
    card->priceReserve = 4000;
    card->count2 = c.limit;
    card->adTraceId = "trace";
    card->Buy2();
    s.h.RunFrames(2);
    EXPECT_EQ(s.rpcs.empty(), !c.rpc);
    if (c.rpc) {
        EXPECT_EQ(s.rpcs, std::vector<std::string>{R"(promotionCheck {"sku":"promoC_2"})"});
    }
    EXPECT_EQ(s.store->PurchaseRunning(), c.purchase);
    if (c.purchase) {
        EXPECT_EQ(s.store->promotion, "promoC_2");
        EXPECT_EQ(s.store->amount, 4000);
        EXPECT_EQ(s.store->adTraceId, "trace");
    }
    EXPECT_EQ(s.menu->loadingInMenu->activeSelf(), c.overlay);
    EXPECT_EQ(s.promotions->buyBefore->activeSelf(), c.buyBefore);
    EXPECT_EQ(s.menu->error->activeSelf(), c.error);
}

// A limit of 0 goes straight to the store. Any other limit tried here asks the server first, and
// only "yes" starts the purchase. "no" opens the bought-before notice, an unknown status ends with
// no panel at all, and a failed call shows the menu's error. The overlay stays up only while a
// purchase runs.
INSTANTIATE_TEST_SUITE_P(
    Variants, PromotionBuyTest,
    ::testing::Values(BuyCase{.name = "NoLimit", .limit = 0, .purchase = true, .overlay = true},
                      BuyCase{.name = "Yes",
                              .limit = 1,
                              .status = "yes",
                              .rpc = true,
                              .purchase = true,
                              .overlay = true},
                      BuyCase{
                          .name = "No", .limit = 1, .status = "no", .rpc = true, .buyBefore = true},
                      BuyCase{.name = "Maybe", .limit = 2, .status = "maybe", .rpc = true},
                      BuyCase{.name = "NoReply", .limit = 1, .rpc = true, .error = true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionGrantTest, EntriesGrantByNameWithZeroForGoodAndBadEntriesSkipped) {
    PromotionScene s;
    s.Build(kThree);
    auto* card = s.promotions->promotion[0].TryGet();
    card->soldOut = OfferScene::Hidden("soldOut");
    card->buyButton = engine::GameObject::Create("buy");
    card->off = engine::GameObject::Create("off");
    // Entries are name-count pairs separated by commas, and a count of 0 is stored as -1, owned
    // for good. Among the suits, "suitA-x" has no readable count, "-4" no name, "suitB" no count,
    // "ghost" no card, and one entry is empty. Only "suitB-3" grants, so the bad entries must not
    // stop the ones after them.
    card->CallBackBuy({{"Pet", "pet3-0,pet7-5"}, {"Suit", "suitA-x,-4,suitB,ghost-2,,suitB-3"}});
    EXPECT_TRUE(card->soldOut->activeSelf());
    EXPECT_FALSE(card->buyButton->activeSelf());
    EXPECT_FALSE(card->off->activeSelf());
    EXPECT_EQ(s.pets->Find("pet3")->muSumInt, -1);
    EXPECT_EQ(s.pets->Find("pet7")->muSumInt, 5);
    EXPECT_NE(s.dices->Find("Dice3")->muSumInt, -1);  // no "Dice": no dice
    // Two dice the reply does not mention must still have equal counts.
    EXPECT_EQ(s.dices->Find("Dice3")->muSumInt, s.dices->Find("Dice7")->muSumInt);
    // "suitA-x" has no count: not owned for good by a misread 0.
    EXPECT_NE(s.suits->Find("suitA")->muSumInt, -1);
    EXPECT_EQ(s.suits->Find("suitB")->muSumInt, 3);
}

}  // namespace
}  // namespace forest
