// The party RPCs of the stand-in server called directly: the loadout reply from the equipped
// entries, and the invitation's refusals. A sent invitation is covered over the socket by the
// party tests of the client.
#include "testkit/server/PartyHandlers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using json = nlohmann::json;

// The second account exists but has nothing stored, which must give empty strings for both keys
// and not an error or missing keys.
TEST(PartyHandlers, SkinAnswersTheEquippedPetAndFaceSkin) {
    testkit::StandInServer server;
    testkit::PartyHandlers handlers(server);
    const std::string dressed = server.CreateDeviceAccount("ph-device-dressed", "dressed");
    const std::string plain = server.CreateDeviceAccount("ph-device-plain", "plain");
    // What is worn is an entry of its own in the inventory's collection, whose itemid names the
    // item.
    server.WriteStorageObject(dressed, "PetInv", "PetUsed", R"({"itemid":"Cat"})");
    server.WriteStorageObject(dressed, "SkinInv", "SkinUsed", R"({"itemid":"Crown"})");
    // The cases that fail carry a null skin, which is never compared.
    struct Case {
        const char* name;
        std::string payload;
        int code;
        json skin;
    } cases[] = {
        {"equipped", json{{"userId", dressed}}.dump(), 0, {{"Pet", "Cat"}, {"Skin", "Crown"}}},
        {"nothing equipped", json{{"userId", plain}}.dump(), 0, {{"Pet", ""}, {"Skin", ""}}},
        {"unknown user", R"({"userId":"nobody"})", 5, nullptr},
        {"no user id", R"({})", 5, nullptr},
        {"not json", "{", 5, nullptr},
    };
    for (const auto& k : cases) {
        const auto reply = handlers.Skin(k.payload);
        EXPECT_EQ(reply.code, k.code) << k.name;
        // The payload is parsed only after a success, since a failed reply need not hold JSON.
        if (k.code == 0) {
            EXPECT_EQ(json::parse(reply.payload).at("skin"), k.skin) << k.name;
        }
    }
}

// The payloads fail in turn as broken JSON, an empty object, a missing user, a missing party and a
// party nobody created. The last is complete and names a real account, so it gets past the checks
// on its shape. All of them give code 3, where Skin answers its bad payloads with 5.
TEST(PartyHandlers, InviteRefusesBadPayloadsAndCallersOutsideTheParty) {
    testkit::StandInServer server;
    testkit::PartyHandlers handlers(server);
    const std::string caller = server.CreateDeviceAccount("ph-device-caller", "caller");
    const std::string invited = server.CreateDeviceAccount("ph-device-invited", "invited");
    for (const std::string& payload :
         {std::string("{"), std::string("{}"), json{{"party", "p.nk1"}}.dump(),
          json{{"userId", invited}}.dump(),
          json{{"party", "unknown.nk1"}, {"userId", invited}}.dump()}) {
        EXPECT_EQ(handlers.Invite(caller, payload).code, 3) << payload;
    }
}

}  // namespace
}  // namespace servertest
