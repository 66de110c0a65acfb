// The coin shop's rows from the price list: which entry fills them by language and variant, the
// money texts, the offers and their discount, the spin line, and the recommendation tag.
#include "shop/ShopConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using nlohmann::json;

// A scene's coin shop with `rows` rows in every array.
struct Shop {
    // Declared first, so it is constructed before the constructor body creates any game object and
    // destroyed after the other members.
    testkit::Harness h;
    NakamaSessionManager* session = nullptr;
    ShopConfig* shop = nullptr;

    // Nine rows match the Persian layout: rows 0 to 7 take coin_pack1 to coin_pack8 and row 8
    // takes the ticket pack. A smaller count models a scene with fewer rows.
    explicit Shop(const char* language = "Persian", std::size_t rows = 9) {
        engine::Localization::SetLanguage(language);
        session = GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        shop = GameObject::Create("shop")->AddComponent<ShopConfig>();
        for (std::size_t r = 0; r < rows; ++r) {
            auto* holder = GameObject::Create("row")->AddComponent<PriceHolder>();
            // A sku no price list contains, so a test can tell whether the row kept the scene's
            // product or took one from the list.
            holder->sku = "scene" + std::to_string(r);
            holder->tag = GameObject::Create("tag");
            // Only row 0 starts with the tag, which makes a move visible twice: row 0 goes off and
            // another row comes on.
            holder->tag->SetActive(r == 0);
            shop->priceHolder.push_back(holder);
            shop->packPrice.push_back(Label("price"));
            shop->packAmount.push_back(Label("amount"));
            auto* badge = GameObject::Create("off");
            // Starts hidden, so `Off(r)` is true only if the code under test showed the badge.
            badge->SetActive(false);
            shop->off.push_back(badge);
            shop->packPriceOriginal.push_back(Label("old"));
            shop->packPriceOffer.push_back(Label("new"));
            shop->offer.push_back(Label("percent"));
        }
        shop->spinPrice = Label("spin");
    }
    // The language is set through a static call and outlives the fixture, so it is put back for
    // tests that rely on Persian.
    ~Shop() { engine::Localization::SetLanguage("Persian"); }

    static engine::RtlText* Label(const char* name) {
        auto* label = GameObject::Create(name)->AddComponent<engine::RtlText>();
        // The dash marks a label nobody has written. Tests compare against it to prove that a row
        // or an offer label was left alone.
        label->SetText("-");
        return label;
    }
    std::string Price(int r) const { return ShopConfig::TextOf(shop->packPrice[r]); }
    std::string Amount(int r) const { return ShopConfig::TextOf(shop->packAmount[r]); }
    std::string Old(int r) const { return ShopConfig::TextOf(shop->packPriceOriginal[r]); }
    std::string New(int r) const { return ShopConfig::TextOf(shop->packPriceOffer[r]); }
    std::string Percent(int r) const { return ShopConfig::TextOf(shop->offer[r]); }
    bool Off(int r) const { return shop->off[r]->activeSelf(); }
    PriceHolder& Holder(int r) const { return *shop->priceHolder[r]; }
    bool Tag(int r) const { return shop->priceHolder[r]->tag->activeSelf(); }
};

// The key spellings, "ammont" included, are the ones used in the price list data, so they must not
// be tidied here alone. An offer of 0 means the pack has none, and the `En` values are the dollar
// prices.
json Pack(int price, int amount, const std::string& sku, int offer = 0, int priceEn = 0,
          int offerEn = 0) {
    return {{"price", price},      {"ammont", amount},   {"sku", sku},
            {"offerPrice", offer}, {"priceEn", priceEn}, {"offerPriceEn", offerEn}};
}

// Every pack at `price`, `amount`; coin_pack1 may carry an offer.
json Entry(const std::string& key, int price, int amount, int offer = 0) {
    json data;
    // Pack names count from 1 and rows from 0, so coin_pack1 lands in row 0.
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "coin_pack" + std::to_string(i);
        // The sku carries the entry's key, as in "Shop_B:coin_pack1", so a row's sku tells which
        // entry filled it. The dollar price is 3 in every entry and therefore cannot tell entries
        // apart.
        data[name] = Pack(price, amount, key + ":" + name, i == 1 ? offer : 0, 3, i == 1 ? 2 : 0);
    }
    data["ticket_pack1"] = Pack(price, amount, key + ":ticket");
    data["spiner"] = {{"price", 15000}, {"sku", key + ":spin"}, {"priceEn", 1}};
    return {{"key", key}, {"customData", data}};
}

// The two-digit minimum is why zero prices and amounts read "00" in the tests below, and why a
// dollar price of 3 reads "03$".
TEST(ShopConfigTest, MoneyFormatGroupsByThreeWithTwoDigitsAtLeast) {
    EXPECT_EQ(ShopConfig::BackMoneyFormat(5), "05");
    EXPECT_EQ(ShopConfig::BackMoneyFormat(0), "00");
    EXPECT_EQ(ShopConfig::BackMoneyFormat(1500), "1,500");
    EXPECT_EQ(ShopConfig::BackMoneyFormat(150000), "150,000");
    EXPECT_EQ(ShopConfig::BackMoneyFormat(1234567), "1,234,567");
}

// Row 0 stands for the whole shop here: `price0` identifies the chosen entry by its value and
// `sku0` by its key.
struct VariantCase {
    const char* name;
    std::string variant;
    json list;
    std::string price0, sku0;
};
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopVariantTest : public ::testing::TestWithParam<VariantCase> {};

// Variant "ctrl" matches the key "Shop_ctrl". With two matches priced 1000 and 3000 the later one
// stays, and variant "C", which has no entry, gets entry zero on this first call.
TEST_P(ShopVariantTest, PersianRowsComeFromTheVariantsLastEntryElseEntryZero) {
    const auto& c = GetParam();
    Shop s;
    s.session->ShopABVariant = c.variant;
    s.shop->SetPackConfig(c.list);
    // Holds for the empty list as well: a shop filled with zeros still counts as set.
    EXPECT_TRUE(s.shop->shopSet);
    EXPECT_EQ(s.Price(0), c.price0);
    EXPECT_EQ(s.Holder(0).sku, c.sku0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ShopVariantTest,
    ::testing::Values(
        VariantCase{"LaterCtrlEntryWins", "ctrl",
                    json::array({Entry("Shop_B", 1000, 1), Entry("Shop_ctrl", 2000, 2)}),
                    "2,000 تومان", "Shop_ctrl:coin_pack1"},
        VariantCase{"TwoMatchingTheLastWins", "ctrl",
                    json::array({Entry("Shop_ctrl", 1000, 1), Entry("Shop_ctrl", 3000, 3)}),
                    "3,000 تومان", "Shop_ctrl:coin_pack1"},
        VariantCase{"NoEntryForTheVariantUsesEntryZero", "C",
                    json::array({Entry("Shop_B", 1000, 1), Entry("Shop_ctrl", 2000, 2)}),
                    "1,000 تومان", "Shop_B:coin_pack1"},
        VariantCase{"EmptyListFillsZeros", "ctrl", json::array(), "00 تومان", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopConfigTest, ALaterCallWithoutAnEntryForTheVariantChangesNothing) {
    Shop s;
    const json list = json::array({Entry("Shop_B", 1000, 1), Entry("Shop_ctrl", 2000, 2)});
    s.session->ShopABVariant = "C";
    s.shop->SetPackConfig(list);
    ASSERT_EQ(s.Price(0), "1,000 تومان");
    s.session->ShopABVariant = "D";
    s.shop->SetPackConfig(list);
    EXPECT_EQ(s.Price(0), "1,000 تومان");
    // A shop that is already set is still refilled once its variant has an entry: the 2000 of
    // Shop_ctrl replaces the 1000 taken from Shop_B.
    s.session->ShopABVariant = "ctrl";
    s.shop->SetPackConfig(list);
    EXPECT_EQ(s.Price(0), "2,000 تومان");
}

// With one entry in the list, a match and the fallback to entry zero give the same rows, so the
// test need not set a variant.
TEST(ShopConfigTest, PersianRowsAmountsAndSpinLine) {
    Shop s;
    s.shop->SetPackConfig(json::array({Entry("Shop_ctrl", 20000, 5000)}));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.Amount(r), "5,000 سکه") << r;
    EXPECT_EQ(s.Amount(8), "5,000 بلیط");
    EXPECT_EQ(s.Holder(8).sku, "Shop_ctrl:ticket");
    EXPECT_EQ(s.Holder(7).price, 20000);
    // The spin price is printed without grouping, 15000 and not "15,000" as in the rows, and the
    // trailing space belongs to the expected text.
    EXPECT_EQ(ShopConfig::TextOf(s.shop->spinPrice), "فقط با 15000 تومان کلي جايزه ببر ");
    EXPECT_EQ(s.shop->spinPriceAmount, 15000);
    EXPECT_EQ(s.shop->spinSku, "Shop_ctrl:spin");
}

TEST(ShopConfigTest, EmptyPersianListReadsZerosEverywhere) {
    Shop s;
    s.shop->SetPackConfig(json::array());
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.Amount(r), "00 سکه") << r;
    EXPECT_EQ(s.Price(8), "00 تومان");
    // An offer missing from the list must not count as an offer and light the badge.
    EXPECT_FALSE(s.Off(0));
}

// `buttonPrice` is what the buy button will charge: the offer when there is one, otherwise the
// plain price.
struct OfferCase {
    const char* name;
    int price, offer;
    bool badge;
    std::string oldText, newText, percent;
    int buttonPrice;
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopOfferTest : public ::testing::TestWithParam<OfferCase> {};

// The discount is (price - offer) * 100 / price, rounded down: 30000 to 20000 is 33.3 and reads
// "%33", 2000 to 1500 reads "%25".
TEST_P(ShopOfferTest, OfferShowsOldAndNewPricesAndTheFlooredDiscount) {
    const auto& c = GetParam();
    Shop s;
    s.shop->SetPackConfig(json::array({Entry("Shop_ctrl", c.price, 10, c.offer)}));
    EXPECT_EQ(s.Off(0), c.badge);
    EXPECT_EQ(s.Old(0), c.oldText);
    EXPECT_EQ(s.New(0), c.newText);
    EXPECT_EQ(s.Percent(0), c.percent);
    EXPECT_EQ(s.Holder(0).price, c.buttonPrice);
    // `Entry` gives the offer to coin_pack1 alone, so row 1 checks that it does not spill into the
    // next row.
    EXPECT_FALSE(s.Off(1));
}

INSTANTIATE_TEST_SUITE_P(
    Offers, ShopOfferTest,
    ::testing::Values(
        OfferCase{"ThirtyToTwenty", 30000, 20000, true, "30,000", "20,000 تومان", "%33", 20000},
        OfferCase{"TwoThousandToFifteenHundred", 2000, 1500, true, "2,000", "1,500 تومان", "%25",
                  1500},
        // No division by a zero price: the percent label keeps what it had.
        OfferCase{"ZeroPriceKeepsThePercent", 0, 500, true, "00", "500 تومان", "-", 500},
        OfferCase{"NoOfferLeavesTheLabels", 30000, 0, false, "-", "-", "-", 30000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopConfigTest, TicketOfferIsShown) {
    Shop s;
    json entry = Entry("Shop_ctrl", 1000, 1);
    // Set by hand because the `offer` argument of `Entry` reaches only coin_pack1. From 1000 to
    // 800 is 20 percent off.
    entry["customData"]["ticket_pack1"]["offerPrice"] = 800;
    s.shop->SetPackConfig(json::array({entry}));
    EXPECT_TRUE(s.Off(8));
    EXPECT_EQ(s.Percent(8), "%20");
    EXPECT_EQ(s.Holder(8).price, 800);
}

// English ignores the variant: "ctrl" has its own entry at index 1, yet the rows come from Shop_B
// at index 0.
TEST(ShopConfigTest, EnglishUsesEntryZeroDollarPricesAndKeepsTheScenesProducts) {
    Shop s("English");
    s.session->ShopABVariant = "ctrl";
    s.shop->SetPackConfig(json::array({Entry("Shop_B", 1000, 7), Entry("Shop_ctrl", 2000, 9)}));
    EXPECT_EQ(s.Price(0), "03$");
    // The amount is the proof of the entry used, 7 from Shop_B against 9 from Shop_ctrl, since
    // both have the same dollar prices.
    EXPECT_EQ(s.Amount(0), "07 Coin");
    EXPECT_EQ(s.Old(0), "03");
    EXPECT_EQ(s.New(0), "02$");
    EXPECT_EQ(s.Percent(0), "%33");
    // The button takes the dollar offer of 2, not the dollar price of 3.
    EXPECT_EQ(s.Holder(0).price, 2);
    EXPECT_EQ(s.Holder(0).sku, "scene0");
    EXPECT_EQ(s.Amount(4), "07 Ticket");  // the ticket pack's English row
    EXPECT_EQ(s.Price(5), "-");           // rows 5 to 8 are not filled
    EXPECT_EQ(s.Price(8), "-");
    EXPECT_EQ(ShopConfig::TextOf(s.shop->spinPrice), "Only1$");
    EXPECT_EQ(s.shop->spinPriceAmount, 1);
    EXPECT_EQ(s.shop->spinSku, "");
}

// Five rows leave coin_pack6 to coin_pack8 and the ticket pack without a place. The last row that
// exists must still be filled, and the call must finish and mark the shop as set.
TEST(ShopConfigTest, RowsTheSceneLacksAreSkipped) {
    Shop s("Persian", 5);
    s.shop->SetPackConfig(json::array({Entry("Shop_ctrl", 1000, 1)}));
    EXPECT_EQ(s.Price(4), "1,000 تومان");
    EXPECT_TRUE(s.shop->shopSet);
}

struct TagCase {
    const char* name;
    std::string product;
    // The test sends `now - age` as the purchase time, so a positive age lies in the past and -1
    // is one millisecond in the future.
    double age;  // nowTime - "time", ms
    double now;
    int row;  // -1: the tag stays on row 0
};
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopTagTest : public ::testing::TestWithParam<TagCase> {};

// The limit is exclusive: an age of 29 days moves the tag, exactly 30 days does not.
TEST_P(ShopTagTest, TagMovesOnlyForAPurchaseOfTheLastThirtyDays) {
    const auto& c = GetParam();
    Shop s;
    s.session->nowTime = c.now;
    s.shop->SetPackTag(
        json::array({{{"customData", {{"product", c.product}, {"time", c.now - c.age}}}}}));
    // A row of -1 means no move, and the fixture put the tag on row 0.
    const int on = c.row < 0 ? 0 : c.row;
    // Looks at all nine rows, so a tag left on in a second place fails as well.
    for (int r = 0; r < 9; ++r) EXPECT_EQ(s.Tag(r), r == on) << r;
}

// 24 * 60 * 60 * 1000 milliseconds.
constexpr double kDay = 86'400'000.0;
// A fixed server time in milliseconds, so the ages do not depend on the clock of the machine.
constexpr double kNow = 1'767'225'600'000.0;

// Rows count from 0, so row N holds pack N+1 and buying coin_pack2 tags row 2, the next larger
// pack. coin_pack6 is the exception, going to row 7 just as coin_pack7 does. A product that is no
// coin pack expects row 0, and a `nowTime` of 0 counts as no server time, so nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Tags, ShopTagTest,
    ::testing::Values(TagCase{"Pack2Row2", "coin_pack2", 0, kNow, 2},
                      TagCase{"Pack7Row7", "coin_pack7", kDay, kNow, 7},
                      TagCase{"Pack6Row7", "coin_pack6", kDay, kNow, 7},
                      TagCase{"EmptyProductRow0", "", kDay, kNow, 0},
                      TagCase{"UnknownProductRow0", "ticket_pack1", kDay, kNow, 0},
                      TagCase{"TwentyNineDays", "coin_pack3", 29 * kDay, kNow, 3},
                      TagCase{"ThirtyDaysStays", "coin_pack3", 30 * kDay, kNow, -1},
                      TagCase{"FutureByOneMsStays", "coin_pack3", -1, kNow, -1},
                      TagCase{"NoServerTimeStays", "coin_pack3", 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// An account without a stored pack gets an empty list, so there is no first element to read and
// the tag must stay where the scene has it.
TEST(ShopConfigTest, EmptyLastPackReplyLeavesTheTag) {
    Shop s;
    s.session->nowTime = kNow;
    s.shop->SetPackTag(json::array());
    EXPECT_TRUE(s.Tag(0));
    EXPECT_FALSE(s.Tag(1));
}

// The load object is given no pointer to the shop, so the texts and the tag change only if it
// reaches the scene's shop by itself.
TEST(ShopConfigTest, TheLoadHandsThePriceListAndTheLastPackToTheSceneShop) {
    Shop s;
    auto* load = GameObject::Create("load")->AddComponent<LoadStandIns>();
    s.session->nowTime = kNow;
    load->SetPackConfig(json::array({Entry("Shop_ctrl", 2000, 2)}));
    // The purchase time equals `nowTime`, an age of 0, which is inside the limit, so coin_pack4
    // tags row 4.
    load->SetPackTag(json::array({{{"customData", {{"product", "coin_pack4"}, {"time", kNow}}}}}));
    EXPECT_EQ(s.Price(0), "2,000 تومان");
    EXPECT_TRUE(s.Tag(4));
    EXPECT_EQ(load->Count("SetPackConfig"), 1);
    EXPECT_EQ(load->Count("SetPackTag"), 1);
}

}  // namespace
}  // namespace forest
