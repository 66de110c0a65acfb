// What a checked purchase grants by the server's reply: panels, consume, wallet credit, VIP and
// promotion grants, the paid spin, the purchase analytics and the delayed finish of VIP and
// promotion grants on the virtual clock.
#include "shop/StoreIABEventListener.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PurchaseFixture.h"

namespace forest {
namespace {

using nlohmann::json;
using shoptest::PurchaseScene;

constexpr const char* kSku = "coin_pack1";

// The defaults describe a reply that shows, grants and records nothing, so each case names only
// what it changes.
struct LadderCase {
    const char* name;
    std::string reply;
    bool errorDialog = false, errorDialog2 = false, success = false;  // right after the reply
    bool consumed = false;
    double coins = 0, tickets = 0;  // after the grant has finished
    int vipBought = 0;              // "Vip1" bought
    int starter = 0;
    int promoGrants = 0;  // cards sold
    std::string design;   // the design event recorded, "" none
    bool revenue = false;
};
void PrintTo(const LadderCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseLadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(PurchaseLadderTest, ReplyDecidesPanelsConsumeAndCredit) {
    const auto& c = GetParam();
    PurchaseScene s;
    // promo1c is the second reserve of two cards, promo1b the reserve of one, and promo3 matches
    // none of the replies. This tells a grant by any matching sku from a grant to the first card
    // found.
    s.Card("promo1", "promo1b", "promo1c");
    s.Card("promo2", "", "promo1c");
    s.Card("promo3");
    // The store must hold the purchase first, or there would be nothing to consume.
    s.Owned(kSku);
    // Shown beforehand so that the check below proves the reply itself hides it, whatever it says.
    s.menu->loadingInMenu->SetActive(true);
    s.store->amount = 20000;
    s.store->packSku = kSku;
    // Promotion replies report this sku in the design event, even when the reply's product is
    // another variant such as promo1b.
    s.store->promotion = "promo1c";
    s.store->adTraceId = "trace";
    s.promotions->StartTimeStarterPack(0, 3600000);  // an hour left, unless the pack is bought
    s.store->CallBackBuyMoney(c.reply, kSku, "tok", "CafeBazaar");

    EXPECT_FALSE(s.menu->loadingInMenu->activeSelf());
    // The panels are read before any time passes. VIP and promotion cases therefore expect no
    // success panel here, as theirs opens a second later.
    EXPECT_EQ(s.store->errorDialog->activeSelf(), c.errorDialog);
    EXPECT_EQ(s.store->errorDialog2->activeSelf(), c.errorDialog2);
    EXPECT_EQ(s.store->successDialog->activeSelf(), c.success);
    EXPECT_EQ(s.Consumed(kSku), c.consumed);
    // Longer than the delayed finish: the panel after 1 second and the bonus half a second later.
    s.h.RunFor(2.0);
    EXPECT_EQ(s.wallet->coin, c.coins);
    EXPECT_EQ(s.wallet->ticket, c.tickets);
    EXPECT_EQ(s.vips->vip[0]->packBuy, c.vipBought > 0);
    EXPECT_FALSE(s.vips->vip[1]->packBuy);
    // Buying the starter pack stops the countdown started above, so a stopped timer stands for the
    // starter grant.
    EXPECT_EQ(!s.promotions->_timerShow, c.starter > 0);
    int grants = 0;
    for (const auto& card : s.promotions->promotion) grants += card->soldOut->activeSelf() ? 1 : 0;
    EXPECT_EQ(grants, c.promoGrants);
    const auto events = platform::Analytics::Events();
    if (c.design.empty()) {
        EXPECT_TRUE(events.empty());
    } else {
        EXPECT_EQ(events, std::vector<std::string>{c.design});
    }
    // A completed purchase leaves two revenue records, one under the purchase's trace id and one
    // under the listener's own id.
    EXPECT_EQ(platform::StorePurchaseEvents::Revenues().size(), c.revenue ? 2u : 0u);
}

// The design event is "buy" and the store name, then "pack" and the sku, then the outcome.
const std::string kComplete = "buyCafeBazaar:packcoin_pack1:complete";

// The keys are tried in order, and the first that fits decides. "Error" and "consum" win over the
// Gold beside them, so neither credits its 100 coins, though "consum" still consumes. Gold wins
// over Vip, and a null Gold counts as absent. Broken JSON and a non-object are handled like an
// empty reply. An unknown pack or product grants no item, yet the purchase is consumed and its
// Coin bonus paid.
INSTANTIATE_TEST_SUITE_P(
    Replies, PurchaseLadderTest,
    ::testing::Values(LadderCase{.name = "Error",
                                 .reply = R"({"Error":"error","Gold":100})",
                                 .errorDialog = true,
                                 .design = "buyCafeBazaar:packcoin_pack1:errorServer"},
                      LadderCase{.name = "Consum",
                                 .reply = R"({"consum":"consum","Gold":100})",
                                 .consumed = true},
                      LadderCase{.name = "Empty", .reply = "{}", .errorDialog2 = true},
                      LadderCase{.name = "Unparsable", .reply = "{\"Gold\":", .errorDialog2 = true},
                      LadderCase{.name = "NotAnObject", .reply = "[1]", .errorDialog2 = true},
                      LadderCase{.name = "GoldAndVipCreditsOnlyCoins",
                                 .reply = R"({"Gold":5000,"Vip":"Vip1"})",
                                 .success = true,
                                 .consumed = true,
                                 .coins = 5000,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "Ticket",
                                 .reply = R"({"Ticket":3})",
                                 .success = true,
                                 .consumed = true,
                                 .tickets = 3,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "NullGoldIsAbsent",
                                 .reply = R"({"Gold":null,"Ticket":2})",
                                 .success = true,
                                 .consumed = true,
                                 .tickets = 2,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "VipWithBonus",
                                 .reply = R"({"Vip":"Vip1","Coin":300})",
                                 .consumed = true,
                                 .coins = 300,
                                 .vipBought = 1,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "VipStarter",
                                 .reply = R"({"Vip":"Vip_Starter"})",
                                 .consumed = true,
                                 .starter = 1,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "UnknownVipStillConsumesAndPays",
                                 .reply = R"({"Vip":"Nobody","Coin":50})",
                                 .consumed = true,
                                 .coins = 50,
                                 .design = kComplete,
                                 .revenue = true},
                      LadderCase{.name = "PromotionOnReserve2GrantsBothCards",
                                 .reply = R"({"product":"promo1c","Promotion":{"Pet":"Pet1-1"}})",
                                 .consumed = true,
                                 .promoGrants = 2,
                                 .design = "buyCafeBazaar:packpromo1c:complete",
                                 .revenue = true},
                      LadderCase{.name = "PromotionOnReserve",
                                 .reply = R"({"product":"promo1b","Coin":20})",
                                 .consumed = true,
                                 .coins = 20,
                                 .promoGrants = 1,
                                 .design = "buyCafeBazaar:packpromo1c:complete",
                                 .revenue = true},
                      LadderCase{.name = "UnknownProductGrantsNothing",
                                 .reply = R"({"product":"nothing","Coin":10})",
                                 .consumed = true,
                                 .coins = 10,
                                 .design = "buyCafeBazaar:packpromo1c:complete",
                                 .revenue = true}),
    [](const auto& info) { return std::string(info.param.name); });

// The price of 20000 is reported as 200000 IRR, ten times the amount, in the business event and in
// both revenue records.
TEST(PurchaseGrantTest, CoinPackCreditsItsCoinsAndReportsRevenueInRials) {
    PurchaseScene s;
    s.Owned(kSku);
    s.store->amount = 20000;
    s.store->packSku = kSku;
    s.store->adTraceId = "trace";
    s.store->CallBackBuyMoney(R"({"Gold":5000})", kSku, "tok", "CafeBazaar");
    // Coins of a plain pack are credited within the call, with no time run, unlike the bonus of a
    // VIP pack.
    EXPECT_EQ(s.wallet->coin, 5000);
    const auto resources = platform::Analytics::ResourceEvents();
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].itemType, "shop");
    EXPECT_EQ(resources[0].itemId, kSku);
    EXPECT_EQ(platform::StorePurchaseEvents::Businesses(),
              (std::vector<platform::BusinessEvent>{{"IRR", 200000, "gold", kSku, "shop"}}));
    EXPECT_EQ(platform::StorePurchaseEvents::Purchases(),
              (std::vector<platform::PurchaseEvent>{{"CafeBazaar", "USD", 20, 20, kSku}}));
    // The first record carries the trace id and the purchase token, the second the listener's
    // fixed id and the sku.
    EXPECT_EQ(platform::StorePurchaseEvents::Revenues(),
              (std::vector<platform::RevenueEvent>{
                  {1, "trace", 200000, "IRR", "tok"},
                  {2, StoreIABEventListener::kRevenueEventId, 200000, "IRR", kSku}}));
    EXPECT_TRUE(s.store->particle->activeSelf());
}

TEST(PurchaseGrantTest, VipFinishShowsThePanelAfterOneSecondAndPaysNoZeroBonus) {
    PurchaseScene s;
    s.store->CallBackBuyMoney(R"({"Vip":"Vip1","Coin":0})", "vip1", "tok", "CafeBazaar");
    // The two runs stop at 0.9 and 1.1 seconds, on either side of the one-second delay.
    s.h.RunFor(0.9);
    EXPECT_FALSE(s.store->successDialog->activeSelf());
    s.h.RunFor(0.2);
    EXPECT_TRUE(s.store->successDialog->activeSelf());
    // Now 2.1 seconds in, past the moment a bonus would arrive at 1.5. A bonus of 0 must not leave
    // a resource event either.
    s.h.RunFor(1.0);
    EXPECT_EQ(s.wallet->coin, 0);
    EXPECT_TRUE(platform::Analytics::ResourceEvents().empty());
}

TEST(PurchaseGrantTest, VipBonusArrivesHalfASecondAfterThePanel) {
    PurchaseScene s;
    s.store->CallBackBuyMoney(R"({"Vip":"Vip1","Coin":70})", "vip1", "tok", "CafeBazaar");
    // 1.3 seconds lies between the panel at 1.0 and the bonus at 1.5. The next run ends at 1.6,
    // just after the bonus.
    s.h.RunFor(1.3);
    EXPECT_TRUE(s.store->successDialog->activeSelf());
    EXPECT_EQ(s.wallet->coin, 0);
    s.h.RunFor(0.3);
    EXPECT_EQ(s.wallet->coin, 70);
}

// `spins` lists the values the wheel was turned with, so an empty list means it never moved.
struct SpinCase {
    const char* name;
    std::string reply;
    bool errorDialog = false, errorDialog2 = false, consumed = false;
    std::vector<int> spins;
};
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class PaidSpinGrantTest : public ::testing::TestWithParam<SpinCase> {};

// CallBackSpiner has its own reading of the reply: Gold is the value handed to the wheel and not
// coins for the wallet.
TEST_P(PaidSpinGrantTest, ReplyTurnsTheWheelOrShowsWhy) {
    const auto& c = GetParam();
    PurchaseScene s;
    s.Owned("spiner");
    s.store->amount = 15000;
    s.store->packSku = "spiner";
    s.store->CallBackSpiner(c.reply, "spiner", "tok", "CafeBazaar");
    EXPECT_EQ(s.store->errorDialog->activeSelf(), c.errorDialog);
    EXPECT_EQ(s.store->errorDialog2->activeSelf(), c.errorDialog2);
    EXPECT_EQ(s.Consumed("spiner"), c.consumed);
    EXPECT_EQ(s.wheel.spins, c.spins);
    // Revenue is reported only when the wheel turned. The list {0} is not empty, so a spin with
    // value 0 is reported too.
    EXPECT_EQ(platform::StorePurchaseEvents::Businesses().size(), c.spins.empty() ? 0u : 1u);
    // The turning wheel is the answer to the player, so the success panel stays closed in every
    // case.
    EXPECT_FALSE(s.store->successDialog->activeSelf());
}

// An empty reply shows nothing here, while CallBackBuyMoney opens the second error panel for it.
// Gold as empty text or "False" opens that panel and leaves the purchase unconsumed. The number 0
// is a valid value and must not be taken for missing, and a number sent as text is converted, so
// "5" turns the wheel with 5.
INSTANTIATE_TEST_SUITE_P(
    Replies, PaidSpinGrantTest,
    ::testing::Values(
        SpinCase{.name = "Error", .reply = R"({"Error":"error"})", .errorDialog = true},
        SpinCase{.name = "Consum", .reply = R"({"consum":"consum"})", .consumed = true},
        SpinCase{.name = "EmptyShowsNothing", .reply = "{}"},
        SpinCase{.name = "GoldEmptyText", .reply = R"({"Gold":""})", .errorDialog2 = true},
        SpinCase{.name = "GoldFalse", .reply = R"({"Gold":"False"})", .errorDialog2 = true},
        SpinCase{.name = "Gold3", .reply = R"({"Gold":3})", .consumed = true, .spins = {3}},
        SpinCase{
            .name = "GoldZeroCounts", .reply = R"({"Gold":0})", .consumed = true, .spins = {0}},
        SpinCase{.name = "GoldAsText", .reply = R"({"Gold":"5"})", .consumed = true, .spins = {5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PurchaseGrantTest, StoreAnswerAfterTheListenerIsGoneReachesNothing) {
    PurchaseScene s;
    // The delay leaves time to destroy the listener while the purchase is still open. One second
    // of running then carries the scene past the answer at 0.5.
    platform::StorePayment::SetAnswerDelay(0.5);
    s.store->StartPurchase(kSku, 20000, "coin", "trace");
    engine::Object::Destroy(s.store->gameObject());
    s.h.RunFor(1.0);
    // Paid and unchecked: the store keeps it for the next login's check.
    EXPECT_EQ(platform::StorePayment::Unconsumed().size(), 1u);
    EXPECT_TRUE(platform::StorePayment::Consumed().empty());
}

}  // namespace
}  // namespace forest
