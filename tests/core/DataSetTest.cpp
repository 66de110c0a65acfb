// The stand-in server's data set answers each RPC the load after login reads with the members
// their readers take, of the types they take them as.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/ServerUtil.h"

namespace {

using nlohmann::json;

// Number is the looser kind: nlohmann's is_number accepts integers and floating-point values
// alike, while is_number_integer refuses a float. A price written as 5.0 would therefore fail a
// row marked Integer but pass one marked Number.
enum class Kind { Integer, Number, Boolean, Text, Object, Array };

// Parses one recorded reply by RPC name. A file that can't be opened leaves the body empty, and
// empty text is as unparsable as malformed text, so both come back as a discarded value that the
// caller must test for before reading members.
json Load(const std::string& rpc) {
    std::ifstream in(std::string(FOREST_ASSETS_DIR) + "/devserver/rpc/" + rpc + ".json");
    std::stringstream body;
    body << in.rdbuf();
    // The false argument turns parse exceptions off, so bad text yields a discarded value instead
    // of a throw.
    const json reply = json::parse(body.str(), nullptr, false);
    // Times are written relative to the server's clock; read them as the server answers them.
    return reply.is_discarded() ? reply : testkit::standin::ResolveTimes(reply, 1767225600000);
}

// Keep a case here for each Kind added; a value without one falls through to the final false and
// fails its row.
bool Is(const json& v, Kind kind) {
    switch (kind) {
        case Kind::Integer:
            return v.is_number_integer();
        case Kind::Number:
            return v.is_number();
        case Kind::Boolean:
            return v.is_boolean();
        case Kind::Text:
            return v.is_string();
        case Kind::Object:
            return v.is_object();
        case Kind::Array:
            return v.is_array();
    }
    return false;
}

// Each row names a reply, a path into it and the expected type. Values are not compared, so the
// data can change freely as long as paths and types hold.
TEST(DataSet, MembersAndTypes) {
    struct Member {
        const char* rpc;
        const char* pointer;  // JSON pointer into the reply
        Kind kind;
    };
    // Keys are matched letter by letter, so the spelling here has to equal the one in the data. In
    // a reply whose root is an array, the leading /0 selects its first element:
    // /0/customData/Price is the Price of the first entry's customData.
    const Member members[] = {
        {"TutorialCheck", "/status", Kind::Text},
        {"config2", "/nowTime", Kind::Number},
        {"config2", "/chat/TypeChat/price", Kind::Integer},
        {"config2", "/chat/Emoji3/price", Kind::Integer},
        {"config2", "/spineRewardFree", Kind::Array},
        {"config2", "/spineRewardSpecial", Kind::Array},
        {"config2", "/DialyReward/dailyReward", Kind::Integer},
        {"config2", "/DialyReward/videoReward", Kind::Integer},
        {"config2", "/CoinFee/city1/status", Kind::Boolean},
        {"config2", "/CoinFee/city6/Fee", Kind::Integer},
        {"config2", "/CoinErned/city4/Win2", Kind::Integer},
        {"config2", "/CoinErned/city6/Win3", Kind::Integer},
        {"getGoldResource", "/0/key", Kind::Text},
        {"getGoldResource", "/0/customData/coin_pack8/ammont", Kind::Integer},
        {"getGoldResource", "/0/customData/coin_pack1/sku", Kind::Text},
        {"getGoldResource", "/0/customData/ticket_pack1/priceEn", Kind::Integer},
        {"getGoldResource", "/0/customData/spiner/price", Kind::Integer},
        {"getPromotion", "/0/customData/Status", Kind::Boolean},
        {"getPromotion", "/0/customData/Price", Kind::Integer},
        {"getVipResource", "/0/customData/value1/gold", Kind::Integer},
        {"getVipResource", "/0/customData/value1/goldName", Kind::Boolean},
        {"getVipResource", "/0/customData/valuseSet", Kind::Integer},
        {"getVipResource", "/0/customData/days2", Kind::Text},
        {"configeVideoAds", "/tapselStatus", Kind::Boolean},
        {"configeVideoAds", "/adiverySort", Kind::Integer},
        {"configeVideoAds", "/indexSave", Kind::Integer},
        {"getDailyGift", "/nowTime", Kind::Number},
        {"getDailyGift", "/value/dailyCoinVideo", Kind::Number},
        {"get7DailyGift", "/value/day", Kind::Integer},
        {"get7DailyGift", "/value/time", Kind::Number},
        {"getMission", "/mission/time", Kind::Number},
        {"getMission", "/mission/miss", Kind::Text},
        {"getMission", "/mission/rew3", Kind::Integer},
        {"getMission", "/mis/v", Kind::Integer},
        {"setNewMission", "/mission/status1", Kind::Text},
        {"getEventNew", "/data/Status", Kind::Boolean},
        {"getEventNew", "/data/Table", Kind::Text},
        {"getEventNew", "/data/ticket", Kind::Integer},
        {"getEventNew", "/myData/lose", Kind::Integer},
        {"getEventVer2", "/data/EndTime", Kind::Number},
        {"getEventVer2", "/myData/item", Kind::Integer},
        {"CountStream", "/room1", Kind::Integer},
        {"CountStream", "/event", Kind::Integer},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(std::string(m.rpc) + m.pointer);
        const json reply = Load(m.rpc);
        // The ASSERT lines end the whole test at the first unreadable reply or absent member,
        // whereas a wrong type is recorded and the loop goes on to the next row.
        ASSERT_FALSE(reply.is_discarded());
        const json::json_pointer at(m.pointer);
        // Checked before the lookup because at() throws when the path doesn't resolve.
        ASSERT_TRUE(reply.contains(at));
        EXPECT_TRUE(Is(reply.at(at), m.kind)) << reply.at(at).dump();
    }
}

}  // namespace
