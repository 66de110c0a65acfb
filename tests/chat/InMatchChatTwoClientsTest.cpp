// Two players in one match of the stand-in server's game master: the loaded game on one side, a
// second player's own client and socket on the other. What one sends over ops 20-23 shows over
// its seat on the other side, with the sender the master names; typed lines pass only for a
// player holding the typed chat or a VIP pack with free chat.
#include "chat/EmojiManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/GamePorts.h"
#include "app/scenes/LoginScene.h"
#include "app/scenes/MatchScene.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "chat/ChatFixture.h"
#include "chat/HistoryMessage.h"
#include "chat/LiveMatch.h"
#include "chat/OhterPlayerChat.h"
#include "chat/TextChatStringe.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "match/NakamaManager.h"
#include "platform/Device.h"
#include "shop/VipPorts.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/ChatHandlers.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

bool On(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

template <class T>
T Wait(testkit::Harness& h, engine::Task<T> task) {
    EXPECT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 10));
    return task.Result();
}

// The second player: its own client and socket, recording the chat states the master relays.
struct SecondPlayer {
    testkit::Harness& h;
    std::string userId;
    std::unique_ptr<backend::Client> client;
    std::shared_ptr<backend::Socket> socket;
    std::string matchId;
    std::shared_ptr<std::mutex> mu = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<backend::MatchState>> states =
        std::make_shared<std::vector<backend::MatchState>>();

    SecondPlayer(testkit::Harness& harness, testkit::StandInServer& server, std::string id)
        : h(harness), userId(std::move(id)) {
        client = std::make_unique<backend::Client>(
            backend::ClientOptions::FromSettings(engine::Settings::Current()));
        socket =
            client->NewSocket(backend::SocketOptions::FromSettings(engine::Settings::Current()));
        socket->ReceivedMatchState.Add([mu = mu, states = states](const backend::MatchState& s) {
            std::lock_guard lock(*mu);
            states->push_back(s);
        });
        Wait(h, socket->ConnectAsync(backend::Session::Restore(server.IssueToken(userId)), true, 5,
                                     "en"));
    }
    ~SecondPlayer() {
        if (socket) Wait(h, socket->CloseAsync());
    }
    void Join(const std::string& id) {
        matchId = id;
        Wait(h, socket->JoinMatchAsync(id));
    }
    void Send(std::int64_t op, const json& body) {
        Wait(h, socket->SendMatchStateAsync(matchId, op, body.dump()));
    }
    // The relayed chat states of one op, as parsed records.
    std::vector<json> Chat(std::int64_t op) const {
        std::lock_guard lock(*mu);
        std::vector<json> out;
        for (const auto& s : *states)
            if (s.opCode == op) out.push_back(json::parse(s.state, nullptr, false));
        return out;
    }
};

TEST(InMatchChatTwoClients, EachSeesTheOthersItemsOverTheSendersSeat) {
    chattest::LiveMatch live("chat-two-device-a");
    testkit::StandInServer& server = live.server;
    testkit::GameMaster& master = live.master;
    testkit::Harness& h = live.h;
    const std::string meId = live.meId;
    const std::string otherId = server.CreateDeviceAccount("chat-two-device-b", "bahar");
    server.SetWallet(otherId, R"({"gold":2000})");
    ASSERT_TRUE(live.LogIn());
    NakamaManager* hub = live.hub;

    // The game joins a waiting match; the second player joins the same one before it starts.
    ASSERT_TRUE(live.JoinCity1());
    ASSERT_EQ(master.MatchIds().size(), 1u);
    SecondPlayer other(h, server, otherId);
    other.Join(master.MatchIds().front());
    ASSERT_TRUE(live.Start());
    const std::string me = hub->core.ownUserName();
    ASSERT_TRUE(hub->Pos.contains("bahar"));
    auto* seatObject = hub->allPlayerChat[static_cast<size_t>(hub->Pos.at("bahar"))].TryGet();
    ASSERT_NE(seatObject, nullptr);
    auto* seat = seatObject->GetComponent<OhterPlayerChat>();
    ASSERT_NE(seat, nullptr);
    auto* panel = EmojiManager::Instance();
    ASSERT_NE(panel, nullptr);
    const auto seatLine = [&] { return seat->text ? seat->text->text() : std::string(); };

    // The other player's quick text: a bubble over its seat and a row in the history.
    other.Send(21, {{"Pack", 0}, {"index", 2}, {"Counter", 0}});
    ASSERT_TRUE(chattest::Until(h, [&] { return On(seat->chat); }));
    EXPECT_EQ(seatLine(), TextChatStringe::packs[0][2]);
    ASSERT_EQ(panel->Rows().size(), 1u);
    EXPECT_EQ(panel->Rows()[0]->line, TextChatStringe::packs[0][2]);

    // Its burst of three, once its pawn shows: the sprites rise over it from a second after.
    ASSERT_TRUE(h.RunUntil([&] { return seatObject->activeInHierarchy(); }, 30));
    other.Send(20, {{"Pack", 0}, {"index", 1}, {"Counter", 3}});
    ASSERT_TRUE(chattest::Until(h, [&] { return seat->counter == 3; }));

    // The own items reach the other player with the master's sender.
    panel->SendText(0, 1);
    for (int i = 0; i < 4; ++i) panel->SendEmoji(0, 5);
    const auto mine = [&](std::int64_t op) {
        for (const auto& record : other.Chat(op))
            if (record.value("Sender", "") == me) return record;
        return json();
    };
    ASSERT_TRUE(chattest::Until(h, [&] { return !mine(20).is_null() && !mine(21).is_null(); }));
    EXPECT_EQ(mine(21).value("index", -1), 1);
    EXPECT_EQ(mine(20).value("index", -1), 5);
    EXPECT_EQ(mine(20).value("Counter", -1), 4);

    // A typed line from the other player without the typed chat: the master refuses it.
    const std::size_t refused = master.Rejections();
    other.Send(22, {{"Text", "salam"}});
    ASSERT_TRUE(chattest::Until(h, [&] { return master.Rejections() == refused + 1; }));
    h.RunFor(4);  // the quick text's bubble has gone
    EXPECT_FALSE(On(seat->chat));

    // Holding a VIP pack with free chat, its line shows, the history row naming it.
    server.WriteStorageObject(
        otherId, "Vip", "vip1",
        json{{"time", server.NowUnix() * 1000 + 86'400'000}, {"value", 1}}.dump());
    const std::size_t rows = panel->Rows().size();
    other.Send(22, {{"Text", "salam"}});
    ASSERT_TRUE(chattest::Until(h, [&] { return On(seat->chat); }));
    EXPECT_EQ(seatLine(), PlayerText::ForLabel("salam", PlayerText::kLineLimit));
    ASSERT_EQ(panel->Rows().size(), rows + 1);
    EXPECT_EQ(panel->Rows().back()->line, "salam");
    EXPECT_EQ(panel->Rows().back()->username, "bahar");

    // The own typed chat: locked, then a bought VIP pack with free chat opens the field at once.
    ASSERT_FALSE(TextChatStringe::typeStatus);
    EXPECT_TRUE(On(panel->lockTyper));
    VipPorts::Current().TypeStatus(true);
    EXPECT_TRUE(TextChatStringe::typeStatus);
    EXPECT_FALSE(On(panel->lockTyper));
    server.WriteStorageObject(meId, "Vip", "vip2", json{{"time", -1}, {"value", 1}}.dump());
    panel->input->SetText("dorood");
    panel->SendTextInput();
    ASSERT_TRUE(chattest::Until(h, [&] { return !mine(22).is_null(); }));
    EXPECT_EQ(mine(22).value("Text", ""), "dorood");
}

}  // namespace
}  // namespace forest
