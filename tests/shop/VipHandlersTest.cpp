// The stand-in server's promotion limits and its VIP and promotion grants over the purchase
// check: the reply the client reads, the "Vip" list entry, the inventories and the wallet.
#include "testkit/server/VipHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/PurchaseHandlers.h"
#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using nlohmann::json;

struct Server {
    StandInServer server;
    PurchaseHandlers purchases{server};
    VipHandlers vips{server, purchases};
    std::string user = server.CreateDeviceAccount("vip-device-0001");
    int tokens = 0;

    // A known balance of 100 gold, so that the sums below show a grant added to the wallet and not
    // written over it.
    Server() { server.SetWallet(user, R"({"gold":100})"); }
    // Runs one call that is expected to succeed. On an error code the check fails and a null JSON
    // is returned, on which a later value() throws, so a broken call also ends the test.
    json Call(const std::string& id, const json& body) {
        const RpcReply reply = vips.Handle(id, user, body.dump());
        EXPECT_EQ(reply.code, 0) << reply.message;
        return reply.code == 0 ? json::parse(reply.payload) : json();
    }
    // Each purchase gets a fresh token, "t1", "t2" and so on, so that buying the same product
    // twice counts as two purchases and not as a repeat of the first.
    json Buy(const std::string& sku, const std::string& pack = "promotion") {
        std::string token = "t";
        token += std::to_string(++tokens);
        return Call("validatePurchase", {{"sku", sku},
                                         {"token", token},
                                         {"market", "CafeBazaar"},
                                         {"shopKey", "ctrl"},
                                         {"packageName", pack},
                                         {"price", 1}});
    }
    std::string Status(const std::string& sku) {
        return Call("promotionCheck", {{"sku", sku}}).value("status", "");
    }
    // A missing storage object comes back as null JSON, which equals none of the expected entries.
    json Stored(const char* collection, const std::string& key) const {
        auto value = server.ReadStorageObject(user, collection, key);
        return value ? json::parse(*value) : json();
    }
    double Gold() const { return json::parse(server.WalletOf(user)).value("gold", 0.0); }
};

TEST(VipHandlersTest, APromotionVariantIsOpenUntilItsLimitIsBought) {
    Server s;
    EXPECT_EQ(s.Status("promo_pet_pack"), "yes");
    // In the "Pet" text the number after the dash is the count of games: "Pet6-10" adds ten, and
    // "Pet5-0" gives the pet for good, stored as -1.
    const json reply = s.Buy("promo_pet_pack");
    EXPECT_EQ(reply, (json{{"product", "promo_pet_pack"},
                           {"Promotion", {{"Pet", "Pet5-0,Pet6-10"}}},
                           {"Coin", 2000}}));
    EXPECT_EQ(s.Status("promo_pet_pack"), "no");  // limit 1
    EXPECT_EQ(s.Status("promo_pet_pack_3"), "yes");
    s.Buy("promo_pet_pack_3");
    EXPECT_EQ(s.Status("promo_pet_pack_3"), "yes");
    s.Buy("promo_pet_pack_3");
    EXPECT_EQ(s.Status("promo_pet_pack_3"), "no");   // limit 2
    EXPECT_EQ(s.Status("promo_pet_pack_2"), "yes");  // no limit
    // Pet5 for good, Pet6 ten games a purchase; the coins on the wallet.
    EXPECT_EQ(s.Stored("PetInv", "Pet5"), (json{{"sum", -1}}));
    // The three purchases, one of the first variant and two of the third, add to the same pet: 10
    // + 10 + 10 = 30. The coins add up likewise, 100 + 3 * 2000 = 6100.
    EXPECT_EQ(s.Stored("PetInv", "Pet6"), (json{{"sum", 30}}));
    EXPECT_EQ(s.Gold(), 100 + 3 * 2000);
    // Goes to the handler directly, because Call would report the expected error as a failure.
    EXPECT_NE(s.vips.Handle("promotionCheck", s.user, R"({"sku":"nothing"})").code, 0);
}

TEST(VipHandlersTest, AVipPackIsWrittenToTheListWithItsDaysAndPaysItsGold) {
    Server s;
    // The server clock counts seconds and the list milliseconds. The entry is compared exactly, so
    // the clock must read the same here and during the purchase.
    const std::int64_t now = s.server.NowUnix() * 1000;
    const json reply = s.Buy("vip1_2", "vip1");
    EXPECT_EQ(reply, (json{{"Vip", "vip1"}, {"Coin", 5000}}));
    const json entry = s.Stored("Vip", "vip1");
    // Fourteen days are 14 * 86,400,000 = 1,209,600,000 ms after the time of purchase.
    EXPECT_EQ(entry.value("time", 0LL), now + 14LL * 86'400'000);
    EXPECT_EQ(entry.value("value", 0), 1);
    EXPECT_EQ(s.Gold(), 5100);

    // The starter pack has no end: its entry holds -1 instead of a time.
    EXPECT_EQ(s.Buy("starter_pack", "Vip_Starter"), (json{{"Vip", "Vip_Starter"}, {"Coin", 3000}}));
    EXPECT_EQ(s.Stored("Vip", "Vip_Starter").value("time", 0LL), -1);
}

}  // namespace
}  // namespace testkit
