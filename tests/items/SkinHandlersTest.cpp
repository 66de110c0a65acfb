// The stand-in server's face-skin RPCs, called directly: buying coin skins, and which skins an
// account may wear (owned, free, won at a table, held through a VIP pack); and its per-game use
// at the end of an online match, against the client loadout's own rule.
#include "testkit/server/ItemHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// Shipped catalogue: Skin0 free, Skin1 coin 150, Skin4 and Skin5 four- and six-player table
// skins, Skin6 and Skin7 VIP slots 1 and 2, Skin9 hidden.
struct Account {
    // Members are built in declaration order: the handlers take a reference to the server, and the
    // account is created on it, so the server has to come first.
    StandInServer server;
    ItemHandlers items{server};
    std::string user = server.CreateDeviceAccount("skins-device-0001");

    Account() { server.SetWallet(user, R"({"gold": 500})"); }
    // Every call must come back with code 0. A refused purchase or change is therefore read from
    // the payload, not from the code.
    json Call(const std::string& id, const json& payload) {
        RpcReply reply = items.Handle(id, user, payload.dump());
        EXPECT_EQ(reply.code, 0) << reply.message;
        return json::parse(reply.payload);
    }
    json Wear(const std::string& skin) { return Call("changeSkin2", {{"newSkinId", skin}}); }
    double Gold() const { return json::parse(server.WalletOf(user))["gold"].get<double>(); }
    // Writes two records in one collection: the item with its number of games, and the record that
    // names it as equipped.
    void Own(const char* collection, const char* item, int sum, const char* used) {
        server.WriteStorageObject(user, collection, item, json{{"sum", sum}}.dump());
        server.WriteStorageObject(user, collection, used, json{{"itemid", item}}.dump());
    }
    // A missing record gives 0, just as a used-up one does; a test that must tell them apart has
    // to read the storage object itself.
    int Sum(const char* collection, const char* item) const {
        auto value = server.ReadStorageObject(user, collection, item);
        return value ? json::parse(*value)["sum"].get<int>() : 0;
    }
    // A missing record and a stored empty id both read as "".
    std::string Worn(const char* collection = "SkinInv", const char* used = "SkinUsed") const {
        auto value = server.ReadStorageObject(user, collection, used);
        return value ? json::parse(*value)["itemid"].get<std::string>() : "";
    }
};

TEST(StandInSkins, CoinSkinsAreBoughtOwnedAndWornOtherCategoriesAreNot) {
    Account a;
    EXPECT_EQ(a.Call("buySkin2", {{"skin", "Skin1"}}),
              json::parse(R"({"key": "Skin1", "lastSkin": "", "newSkin": "Skin1"})"));
    // 500 gold less the price of 150.
    EXPECT_EQ(a.Gold(), 350);
    EXPECT_TRUE(a.server.ReadStorageObject(a.user, "SkinInv", "Skin1"));
    EXPECT_EQ(a.Worn(), "Skin1");
    // One skin of each other category, and a name outside the catalogue; the refusal is an empty
    // object.
    for (const char* skin : {"Skin0", "Skin4", "Skin6", "Skin9", "Skin99"})
        EXPECT_EQ(a.Call("buySkin2", {{"skin", skin}}), json::object()) << skin;
    a.server.SetWallet(a.user, R"({"gold": 100})");
    EXPECT_EQ(a.Call("buySkin2", {{"skin", "Skin2"}}), json::object());
    EXPECT_EQ(a.Gold(), 100);
}

TEST(StandInSkins, WearsWhatTheAccountMayWearAndEmptyTakesTheSkinOff) {
    Account a;
    const json error{{"Error", "error"}};
    EXPECT_EQ(a.Wear("Skin0"), json::parse(R"({"lastSkin": "", "newSkin": "Skin0"})"));
    for (const char* skin : {"Skin1", "Skin4", "Skin5", "Skin6", "Skin9", "Skin99"})
        EXPECT_EQ(a.Wear(skin), error) << skin;
    // The refused changes above have left the worn skin alone.
    EXPECT_EQ(a.Worn(), "Skin0");

    // Five wins open the four-player skin, and four wins are one short for the six-player one.
    a.server.SetMetadata(a.user, R"({"GamesWin4": 5, "GamesWin6": 4})");
    a.server.WriteStorageObject(a.user, "Vip", "Vip2", R"({"time": -1, "value": 1})");
    // Both packs have value 1, so it is the time that decides: -1 lets Skin7 be worn, 1000 does
    // not let Skin6.
    a.server.WriteStorageObject(a.user, "Vip", "Vip1", R"({"time": 1000, "value": 1})");
    // An empty record is enough to own a skin; no count is needed.
    a.server.WriteStorageObject(a.user, "SkinInv", "Skin9", "{}");
    for (const char* skin : {"Skin4", "Skin7", "Skin9"})
        EXPECT_EQ(a.Wear(skin)["newSkin"], skin) << skin;
    for (const char* skin : {"Skin5", "Skin6"}) EXPECT_EQ(a.Wear(skin), error) << skin;

    // Skin9 was the last change accepted in the loops above, so it is the one reported as taken
    // off.
    EXPECT_EQ(a.Wear(""), json::parse(R"({"lastSkin": "Skin9", "newSkin": ""})"));
    EXPECT_EQ(a.Worn(), "");
}

TEST(StandInLoadoutUse, OneGameOffEachCountedItemAndUsedUpOnesGoBack) {
    const struct {
        const char* name;
        int sum;
        int left;
        // A count of 2 drops to 1 and stays equipped, 1 drops to 0 and comes off, and -1 is not
        // counted down.
        bool kept;
    } cases[] = {{"TwoGames", 2, 1, true}, {"LastGame", 1, 0, false}, {"ForGood", -1, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.Own("DiceInv", "Dice2", c.sum, "DiceUsed");
        a.Own("PetInv", "Pet1", c.sum, "PetUsed");
        a.Own("SuitInv", "GirlShirt", c.sum, "SuitUsed");
        a.server.WriteStorageObject(a.user, "SkinInv", "SkinUsed", R"({"itemid": "Skin1"})");
        a.items.TakeOneGame(a.user);
        EXPECT_EQ(a.Sum("DiceInv", "Dice2"), c.left);
        EXPECT_EQ(a.Sum("PetInv", "Pet1"), c.left);
        EXPECT_EQ(a.Sum("SuitInv", "GirlShirt"), c.left);
        EXPECT_EQ(a.Worn("DiceInv", "DiceUsed"), c.kept ? "Dice2" : "");
        EXPECT_EQ(a.Worn("PetInv", "PetUsed"), c.kept ? "Pet1" : "");
        // A used-up suit is replaced by the default one, while dice and pet are left with nothing
        // equipped.
        EXPECT_EQ(a.Worn("SuitInv", "SuitUsed"), c.kept ? "GirlShirt" : "BoyJean");
        EXPECT_EQ(a.Worn("SkinInv", "SkinUsed"), "Skin1");  // face skins have no uses
    }
}

TEST(StandInLoadoutUse, NothingEquippedOrTheFreeDefaultSuitChangesNothing) {
    Account a;
    a.items.TakeOneGame(a.user);
    EXPECT_EQ(a.Worn("DiceInv", "DiceUsed"), "");
    EXPECT_EQ(a.Sum("SuitInv", "BoyJean"), 0);
    // Sum() also gives 0 for a missing record, so this check is what shows that no record was
    // created for the default suit.
    EXPECT_FALSE(a.server.ReadStorageObject(a.user, "SuitInv", "BoyJean"));
}

}  // namespace
}  // namespace testkit
