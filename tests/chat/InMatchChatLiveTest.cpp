// The in-match chat in the match the game loads, against the stand-in server's game master: the
// load builds the catalogue, a burst goes out as one state, a quick text comes back as the own
// history row, a typed line the player does not own is refused by the master, an emoji pack is
// bought, and forged states from the other seat are dropped or clamped.
#include "chat/EmojiManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/GamePorts.h"
#include "app/scenes/LoginScene.h"
#include "app/scenes/MatchScene.h"
#include "backend/Client.h"
#include "board/GameManager.h"
#include "chat/ChatButton.h"
#include "chat/HistoryMessage.h"
#include "chat/LiveMatch.h"
#include "chat/OhterPlayerChat.h"
#include "chat/TextChatStringe.h"
#include "core/CurancyManager.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "match/NakamaManager.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/ChatHandlers.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

TEST(InMatchChatLive, BurstTextsPacksAndForgedStatesAgainstTheGameMaster) {
    chattest::LiveMatch live("chat-live-device");
    testkit::StandInServer& server = live.server;
    testkit::GameMaster& master = live.master;
    testkit::Harness& h = live.h;
    ASSERT_TRUE(live.LogIn());
    // The load handed the prices and the (empty) pack list to the catalogue.
    auto* catalogue = TextChatStringe::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->EmojiPrice[2], 800);
    NakamaManager* hub = live.hub;
    ASSERT_TRUE(live.JoinCity1());
    ASSERT_TRUE(live.Start());
    auto* panel = EmojiManager::Instance();
    ASSERT_NE(panel, nullptr);
    const std::string me = hub->core.ownUserName();
    std::string bot;
    for (const auto& [name, seat] : hub->Pos)
        if (name != me) bot = name;
    ASSERT_FALSE(bot.empty());

    // Five taps in half a second: one state, a second after the first tap.
    const auto sends = [&] { return server.SocketMessageCount("match_data_send"); };
    const std::size_t before = sends();
    for (int i = 0; i < 5; ++i) {
        panel->SendEmoji(0, 1);
        h.RunFor(0.1);
    }
    EXPECT_EQ(sends(), before);
    h.RunFor(0.7);
    EXPECT_TRUE(h.RunUntil([&] { return sends() == before + 1; }, 5));

    // A quick text comes back from the master as the own history row.
    panel->SendText(0, 0);
    ASSERT_TRUE(h.RunUntil([&] { return panel->Rows().size() == 1; }, 10));
    EXPECT_EQ(panel->Rows()[0]->line, "سلام");

    // A typed line from a client that claims the typed chat: the master refuses it.
    const std::size_t refused = master.Rejections();
    TextChatStringe::typeStatus = true;
    panel->input->SetText("salam");
    panel->SendTextInput();
    EXPECT_TRUE(h.RunUntil([&] { return master.Rejections() == refused + 1; }, 10));
    h.RunFor(1);
    EXPECT_EQ(panel->Rows().size(), 1u);
    TextChatStringe::typeStatus = false;

    // Buying emoji pack 2: coins down by its price, the bar on pack 2, the choice stored.
    auto* wallet = CurancyManager::Instance();
    ASSERT_NE(wallet, nullptr);
    const double coins = wallet->coin;
    catalogue->BuyEmoji(2);
    ASSERT_TRUE(h.RunUntil([] { return TextChatStringe::EmojiStatus[2]; }, 10));
    EXPECT_EQ(wallet->coin, coins - 800);
    EXPECT_EQ(engine::Prefs::GetInt("emojiPack", 0), 2);
    ASSERT_FALSE(catalogue->emojiButton.empty());
    EXPECT_EQ(catalogue->emojiButton[0]->pack, 2);

    // Forged states as from the other seat: outside the catalogue dropped, a count clamped.
    auto* seatObject = hub->allPlayerChat[static_cast<size_t>(hub->Pos.at(bot))].TryGet();
    ASSERT_NE(seatObject, nullptr);
    auto* seat = seatObject->GetComponent<OhterPlayerChat>();
    ASSERT_NE(seat, nullptr);
    const auto state = [&](std::int64_t op, const json& body) {
        backend::MatchState s;
        s.matchId = hub->match ? hub->match->matchId : "";
        s.opCode = op;
        s.state = body.dump();
        hub->GetEvenetExecutedOnTheMainThread(s);
    };
    state(20, {{"Pack", 9}, {"index", 0}, {"Counter", 3}, {"Sender", bot}});
    state(20, {{"Pack", 0}, {"index", 99}, {"Counter", 3}, {"Sender", bot}});
    state(21, {{"Pack", 0}, {"index", 99}, {"Counter", 0}, {"Sender", bot}});
    state(20, {{"Pack", 0}, {"index", 0}, {"Counter", 3}, {"Sender", "nobody"}});
    h.RunFor(4);
    EXPECT_EQ(seat->counter, 0);
    EXPECT_EQ(panel->Rows().size(), 1u);
    state(20, {{"Pack", 0}, {"index", 0}, {"Counter", 40}, {"Sender", bot}});
    h.RunFor(10);
    EXPECT_EQ(seat->counter, 1);  // sixteen shown: slots 1..15, then 1
}

}  // namespace
}  // namespace forest
