// The stand-in server's chat packs: the purchase RPC's debits, entries and refusals, and which
// in-match chat states the game master refuses to relay.
#include "testkit/server/ChatHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// A fresh server with one account, made anew for each case so that wallet and packs do not carry
// over. The server has to stay the first member, because the handlers and the account are both
// initialised from it.
struct Account {
    StandInServer server{[] {
        StandInServer::Options o;
        o.dataDir = FOREST_ASSETS_DIR "/devserver";
        return o;
    }()};
    ChatHandlers chat{server};
    std::string user = server.CreateDeviceAccount("chat-device-0001");

    explicit Account(int gold = 3000) { server.SetWallet(user, json{{"gold", gold}}.dump()); }
    RpcReply Buy(const std::string& key) { return chat.Handle(user, json{{"key", key}}.dump()); }
    std::int64_t Gold() const { return json::parse(server.WalletOf(user))["gold"]; }
    // A missing entry comes back as JSON null, which is distinct from the empty object stored for
    // a pack that is owned for good.
    json Entry(const char* key) const {
        auto value = server.ReadStorageObject(user, "ChatPack", key);
        return value ? json::parse(*value) : json();
    }
    // The server's clock counts whole seconds, so this value can lag the real time by almost one
    // second.
    std::int64_t NowMs() const { return server.NowUnix() * 1000; }
};

// From 3000 gold the price of 800 leaves 2200. The second purchase is refused because the pack is
// already owned, and the wallet has to stay at 2200.
TEST(StandInChatPacks, PurchaseDebitsTheConfiguredPriceAndWritesTheEntry) {
    Account a;
    EXPECT_EQ(a.chat.Price("Emoji2"), 800);
    const RpcReply reply = a.Buy("Emoji2");
    ASSERT_EQ(reply.code, 0);
    EXPECT_EQ(reply.payload, R"({"key":"Emoji2"})");
    EXPECT_EQ(a.Gold(), 2200);
    EXPECT_EQ(a.Entry("Emoji2"), json::object());
    // Owned now: refused, nothing debited.
    EXPECT_EQ(a.Buy("Emoji2").payload, R"({"Error":"error"})");
    EXPECT_EQ(a.Gold(), 2200);
}

// There are two kinds of refusal. A well-formed purchase that cannot go through, such as 499 gold
// for a pack of 500, answers code 0 with an Error payload. A payload with no known key answers
// code 3 with no payload. Neither touches the wallet.
TEST(StandInChatPacks, Refusals) {
    struct Case {
        const char* name;
        int gold;
        std::string payload;
        int code;
        const char* reply;
    };
    const Case cases[] = {
        {"short wallet", 499, R"({"key":"Chat1"})", 0, R"({"Error":"error"})"},
        {"unknown key", 9000, R"({"key":"Gold"})", 3, ""},
        {"no key", 9000, R"({})", 3, ""},
        {"not JSON", 9000, "key", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a(c.gold);
        const RpcReply reply = a.chat.Handle(a.user, c.payload);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.payload, c.reply);
        EXPECT_EQ(a.Gold(), c.gold);
    }
}

// Unlike the other packs, typed chat can be bought again while it is owned. Two purchases at 2000
// each take 5000 gold down to 1000.
TEST(StandInChatPacks, TypedChatRunsADayAndARenewalExtendsIt) {
    Account a(5000);
    ASSERT_EQ(a.Buy("TypeChat").code, 0);
    const std::int64_t end = a.Entry("TypeChat")["time"];
    // The tolerance of two seconds covers the clock's whole-second steps and the time between the
    // purchase and this line.
    EXPECT_NEAR(static_cast<double>(end - a.NowMs()), ChatHandlers::kTypeChatMs, 2000);
    ASSERT_EQ(a.Buy("TypeChat").payload, R"({"key":"TypeChat"})");
    // The renewal is added to the stored end and not to the present time, so the buyer loses
    // nothing by renewing early.
    EXPECT_EQ(a.Entry("TypeChat")["time"], end + ChatHandlers::kTypeChatMs);
    EXPECT_EQ(a.Gold(), 1000);
}

// Ops 20, 21, 22 and 23 carry emojis, page lines, typed lines and stickers. Pack 0 is free, and a
// higher emoji or page pack needs its storage entry. A page has ten lines, so index 9 passes and
// 10 does not.
TEST(StandInChatPacks, GameMasterRelaysOnlyWhatTheSenderMaySend) {
    struct Case {
        const char* name;
        std::int64_t op;
        std::string body;
        bool relayed;
    };
    const Case cases[] = {
        {"free emoji", 20, R"({"Pack":0,"index":5,"Counter":3})", true},
        {"owned emoji pack", 20, R"({"Pack":1,"index":0,"Counter":1})", true},
        {"emoji pack not owned", 20, R"({"Pack":2,"index":0,"Counter":1})", false},
        {"emoji pack 9", 20, R"({"Pack":9,"index":0,"Counter":1})", false},
        {"emoji index 99", 20, R"({"Pack":0,"index":99,"Counter":1})", false},
        {"free page", 21, R"({"Pack":0,"index":9,"Counter":0})", true},
        {"page not owned", 21, R"({"Pack":3,"index":0,"Counter":0})", false},
        {"line past the page", 21, R"({"Pack":0,"index":10,"Counter":0})", false},
        {"sticker", 23, R"({"Pack":0,"index":0,"Counter":0})", true},
        {"sticker pack 1", 23, R"({"Pack":1,"index":0,"Counter":0})", false},
        {"typed line without the typed chat", 22, R"({"Text":"salam"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.server.WriteStorageObject(a.user, "ChatPack", "Emoji1", "{}");
        // ChatRefusal gives a value when it refuses, so an empty result means the message is
        // relayed.
        EXPECT_EQ(!ChatRefusal(a.server, a.user, c.op, c.body).has_value(), c.relayed);
    }
    Account a;
    a.server.WriteStorageObject(a.user, "ChatPack", "TypeChat",
                                json{{"time", a.NowMs() + 60'000}}.dump());
    // The cap lies between these two lines: 256 characters pass and 257 are refused.
    EXPECT_FALSE(ChatRefusal(a.server, a.user, 22, json{{"Text", std::string(256, 'a')}}.dump()));
    EXPECT_TRUE(ChatRefusal(a.server, a.user, 22, json{{"Text", std::string(257, 'a')}}.dump()));
    // 256 Persian letters are 512 bytes and still one line.
    std::string persian;
    for (int i = 0; i < 256; ++i) persian += "س";
    EXPECT_FALSE(ChatRefusal(a.server, a.user, 22, json{{"Text", persian}}.dump()));
}

// Free chat depends on three things together: the pack's name, the set stored as "value", and an
// end time that is still ahead or -1.
TEST(StandInChatPacks, TypedLinesFromVipHoldersWhosePackGrantsFreeChat) {
    // In the shipped catalogue "vip1" grants free chat in both sets, "vipGold" only in set 2 and
    // "vipUs" in neither.
    struct Case {
        const char* name;
        const char* pack;
        std::int64_t fromNowMs;  // 0: held for good ("time" -1)
        int set;
        bool relayed;
    };
    const Case cases[] = {
        {"running pack with free chat", "vip1", 60'000, 1, true},
        {"pack held for good", "vip1", 0, 1, true},
        {"pack ended a minute ago", "vip1", -60'000, 1, false},
        {"set without free chat", "vipGold", 60'000, 1, false},
        {"the other set with it", "vipGold", 60'000, 2, true},
        {"pack without free chat", "vipUs", 60'000, 2, false},
        {"a name outside the catalogue", "vipNone", 60'000, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        // 0 in the table stands for a pack without an end and is stored as -1. Any other number is
        // an offset from now, so -60'000 gives an end one minute in the past.
        const std::int64_t time = c.fromNowMs == 0 ? -1 : a.NowMs() + c.fromNowMs;
        a.server.WriteStorageObject(a.user, "Vip", c.pack,
                                    json{{"time", time}, {"value", c.set}}.dump());
        EXPECT_EQ(!ChatRefusal(a.server, a.user, 22, R"({"Text":"salam"})").has_value(), c.relayed);
        // Free chat is not a pass for the length cap or for packs.
        EXPECT_TRUE(
            ChatRefusal(a.server, a.user, 22, json{{"Text", std::string(257, 'a')}}.dump()));
        // The account has no ChatPack entry in any of these cases, so emoji pack 2 is refused even
        // where typed lines are allowed.
        EXPECT_TRUE(ChatRefusal(a.server, a.user, 20, R"({"Pack":2,"index":0,"Counter":1})"));
    }
}

}  // namespace
}  // namespace testkit
