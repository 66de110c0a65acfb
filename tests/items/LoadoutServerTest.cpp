// The stand-in server's per-game use at the end of an online match, against the client
// loadout's own rule.
#include "testkit/server/ItemHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// The server is declared first because the initialisers of the two members after it use it: the
// handlers are bound to it and the user is created on it. The test below builds a new Account for
// each case, so no count carries over.
struct Account {
    StandInServer server;
    ItemHandlers items{server};
    std::string user = server.CreateDeviceAccount("loadout-device-0001");

    // Makes an item both owned and worn with two records in one collection: its count under the
    // item's name, and its name under the "used" key.
    void Own(const char* collection, const char* item, int sum, const char* used) {
        server.WriteStorageObject(user, collection, item, json{{"sum", sum}}.dump());
        server.WriteStorageObject(user, collection, used, json{{"itemid", item}}.dump());
    }
    // A missing record and a stored 0 both read as 0 here, so a test that must tell them apart
    // reads the record itself.
    int Sum(const char* collection, const char* item) const {
        auto value = server.ReadStorageObject(user, collection, item);
        return value ? json::parse(*value)["sum"].get<int>() : 0;
    }
    std::string Worn(const char* collection, const char* used) const {
        auto value = server.ReadStorageObject(user, collection, used);
        return value ? json::parse(*value)["itemid"].get<std::string>() : "";
    }
};

TEST(StandInLoadoutUse, OneGameOffEachCountedItemAndUsedUpOnesGoBack) {
    const struct {
        const char* name;
        int sum;
        int left;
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
        // Dice and pets may end up with nothing worn, but a used-up suit is replaced by the
        // default one.
        EXPECT_EQ(a.Worn("SuitInv", "SuitUsed"), c.kept ? "GirlShirt" : "BoyJean");
        EXPECT_EQ(a.Worn("SkinInv", "SkinUsed"), "Skin1");  // face skins have no uses
    }
}

TEST(StandInLoadoutUse, NothingEquippedOrTheFreeDefaultSuitChangesNothing) {
    Account a;
    a.items.TakeOneGame(a.user);
    EXPECT_EQ(a.Worn("DiceInv", "DiceUsed"), "");
    EXPECT_EQ(a.Sum("SuitInv", "BoyJean"), 0);
    // Sum's 0 would also fit a stored zero, so this shows that no record was written for the
    // default suit.
    EXPECT_FALSE(a.server.ReadStorageObject(a.user, "SuitInv", "BoyJean"));
}

}  // namespace
}  // namespace testkit
