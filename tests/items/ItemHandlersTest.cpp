// The stand-in server's item RPCs, called directly: prices against the wallet, counts, what a
// purchase equips, refusals, and the face skin a suit change takes off.
#include "testkit/server/ItemHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// One player with 500 gold and the item handlers called directly. server comes before items and
// user because both are built from it. Call expects code 0 even for a refused purchase, so
// refusals are recognised by what the reply contains.
struct Account {
    StandInServer server;
    ItemHandlers items{server};
    std::string user = server.CreateDeviceAccount("items-device-0001");

    Account() { server.SetWallet(user, R"({"gold": 500})"); }
    json Call(const std::string& id, const json& payload) {
        // A null payload is sent as an empty string, not as the text "null".
        RpcReply reply = items.Handle(id, user, payload.is_null() ? "" : payload.dump());
        EXPECT_EQ(reply.code, 0) << reply.message;
        return json::parse(reply.payload);
    }
    double Gold() const { return json::parse(server.WalletOf(user))["gold"].get<double>(); }
    json Stored(const char* collection, const char* key) const {
        auto value = server.ReadStorageObject(user, collection, key);
        // A missing object gives a null value, so a comparison with it fails cleanly instead of
        // parsing nothing.
        return value ? json::parse(*value) : json();
    }
};

TEST(StandInItems, CoinItemsCostTheirPriceAndAreEquipped) {
    Account a;
    json reply = a.Call("buyDice", {{"dice", "Dice0"}});
    EXPECT_EQ(reply,
              json::parse(R"({"key": "Dice0", "sum": 10, "lastDice": "", "newDice": "Dice0"})"));
    // Dice0 costs 150, taken from the starting 500.
    EXPECT_EQ(a.Gold(), 350);
    a.Call("buyDice", {{"dice", "Dice0"}});
    EXPECT_EQ(a.Stored("DiceInv", "Dice0"), json::parse(R"({"sum": 10})"));  // set, not added
    // Buying also equips: the item's id is written to DiceUsed without a separate change call.
    EXPECT_EQ(a.Stored("DiceInv", "DiceUsed"), json::parse(R"({"itemid": "Dice0"})"));

    // The wallet is filled up again because two pets cost 800, more than is left after the dice.
    a.server.SetWallet(a.user, R"({"gold": 1000})");
    a.Call("buyPet", {{"pet", "Pet2"}});
    reply = a.Call("buyPet", {{"pet", "Pet2"}});
    // The reply gives the 10 just bought, while the stored count below is the running total of 20.
    // Pets add up, unlike dice.
    EXPECT_EQ(reply["sum"], 10);
    EXPECT_EQ(a.Stored("PetInv", "Pet2"), json::parse(R"({"sum": 20})"));
    EXPECT_EQ(a.Gold(), 200);
}

TEST(StandInItems, RefusalsAnswerWithoutKeyAndChargeNothing) {
    // The name only labels a failure; rpc and payload make up the call.
    struct Case {
        const char* name;
        const char* rpc;
        json payload;
    };
    const Case cases[] = {
        {"ShortWallet", "buyDice", {{"dice", "Dice4"}}},  // 900 coins
        {"OffDice", "buyDice", {{"dice", "Dice6"}}},
        {"TableDice", "buyDice", {{"dice", "Dice2"}}},
        {"UnknownPet", "buyPet", {{"pet", "petNone"}}},
        {"FreeSuit", "buySuit2", {{"suit", "BoyJean"}}},
        {"EventSuit", "buySuit2", {{"suit", "BoyWinner"}}},
        {"NoPayload", "buyPet", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account per case, so the 500 checked below cannot have been changed by an earlier
        // one.
        Account a;
        // A purchase that went through names the item in "key", so its absence marks the refusal.
        EXPECT_FALSE(a.Call(c.rpc, c.payload).contains("key"));
        EXPECT_EQ(a.Gold(), 500);
    }
}

TEST(StandInItems, VideoItemsAreFree) {
    Account a;
    json reply = a.Call("buySuit2", {{"suit", "BoyOral"}});
    EXPECT_EQ(reply["key"], "BoyOral");
    EXPECT_EQ(reply["sum"], 3);
    // A new account wears the default suit, which is therefore the one reported as replaced.
    EXPECT_EQ(reply["lastSuit"], ItemHandlers::kDefaultSuit);
    EXPECT_EQ(a.Gold(), 500);
}

TEST(StandInItems, EquipsOnlyOwnedItemsAndEmptyTakesDiceAndPetsOff) {
    Account a;
    // Dice7 was never bought, so it cannot be equipped.
    EXPECT_EQ(a.Call("changeDice2", {{"itemName", "Dice7"}, {"vip", false}}),
              json::parse(R"({"Error": "error"})"));
    a.Call("buyDice", {{"dice", "Dice3"}});
    // An empty name takes the dice off. Dice3 is reported as the last one because buying it had
    // equipped it.
    EXPECT_EQ(a.Call("changeDice2", {{"itemName", ""}, {"vip", false}}),
              json::parse(R"({"lastDice": "Dice3", "newDice": ""})"));
    EXPECT_EQ(a.Call("changeSuit2", {{"itemName", "GirlJean"}, {"vip", false}})["newSuit"],
              "GirlJean");  // free suits are owned
    // Suits differ from dice here: an empty name is refused, so the player is not left without
    // one.
    EXPECT_EQ(a.Call("changeSuit2", {{"itemName", ""}, {"vip", false}}),
              json::parse(R"({"Error": "error"})"));
}

TEST(StandInItems, ASuitChangeTakesTheWornFaceSkinOff) {
    Account a;
    // The worn skin is written straight into storage, so the test needs no skin purchase.
    a.server.WriteStorageObject(a.user, "SkinInv", "SkinUsed", R"({"itemid": "Skin3"})");
    json reply = a.Call("buySuit2", {{"suit", "GirlShirt"}});
    // The reply names the skin that came off, and the stored id is emptied to match.
    EXPECT_EQ(reply["lastSkin"], "Skin3");
    EXPECT_EQ(a.Stored("SkinInv", "SkinUsed"), json::parse(R"({"itemid": ""})"));
    // Going back to the default suit reports no skin, because the purchase before it had already
    // taken it off.
    reply = a.Call("changeSuitDef", nullptr);
    EXPECT_EQ(reply,
              json::parse(R"({"lastSuit": "GirlShirt", "newSuit": "BoyJean", "lastSkin": ""})"));
}

TEST(StandInItems, CallsWithoutASessionAreRefused) {
    Account a;
    // The empty user id stands for a missing session. Handle is called directly because Call would
    // report the expected error code as a failure.
    EXPECT_NE(a.items.Handle("buyDice", "", R"({"dice": "Dice0"})").code, 0);
    EXPECT_EQ(a.Gold(), 500);
}

}  // namespace
}  // namespace testkit
