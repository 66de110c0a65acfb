// The friends party's hand-off to the friends match, end to end on the stand-in server's game
// master: the guest of the loaded game leads a party with a friend (the friend a bare party
// core on its own session and socket), picks the friends table and presses Play; the master
// makes the match, the party's match-id record sends the friend into it, both are seated in one
// match, the guest's match screen comes up and the friend gets the same start.
#include "app/scenes/MatchScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/LoginScene.h"
#include "backend/IoService.h"
#include "backend/Socket.h"
#include "board/GameManager.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/MatchOpCode.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "platform/Device.h"
#include "social/PartyLink.h"
#include "social/PartyManager.h"
#include "social/RosterItem.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/PartyHandlers.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using namespace std::chrono_literals;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// A party core beside the scene's: the scene keeps its own as the singleton.
class FriendParty : public PartyManager {
  protected:
    void Awake() override {}
};

// The friend's side of the party: its own session and socket; the match join goes out on that
// socket. Nothing reaches the scene's menu, settings or voice.
class FriendLink : public PartyLink {
  public:
    std::string userId, username;
    backend::Session session;
    std::shared_ptr<backend::Socket> socket;
    std::vector<std::string> joined;  // match ids the party sent this player to
    bool inMatch = false;

    std::shared_ptr<backend::Socket> Socket() override { return socket; }
    std::optional<backend::Session> Session() override { return session; }
    engine::Task<void> EnsureSession() override { return engine::CompletedTask(); }
    std::string OwnUserId() override { return userId; }
    std::string OwnUsername() override { return username; }
    double Coins() override { return 1000; }
    int FriendsFee() override { return 100; }
    void ShowNoCurrency() override {}
    void ChangeToFriendsMode() override {}
    void HidePlayGame() override {}
    void ShowPlayGame() override {}
    void HideLoading() override {}
    engine::Task<bool> JoinToFriendsMatch(std::string matchId) override {
        joined.push_back(matchId);
        co_await socket->JoinMatchAsync(matchId);
        inMatch = true;
        co_return true;
    }
    std::string StoredLastParty() override { return stored_; }
    void StoreLastParty(const std::string& partyId) override { stored_ = partyId; }
    void VoiceLogin(const std::string&) override {}
    void VoiceLogout() override {}
    void SpeakToVivox() override {}
    void VoiceSlotFilled(AvatarParty&) override {}
    PartyLoadout Loadout() override { return {}; }

  private:
    std::string stored_;
};

// What reaches the friend's socket, from its network thread.
struct Inbox {
    std::mutex mu;
    std::vector<backend::Notification> notes;
    std::vector<backend::MatchState> states;
    std::optional<std::string> Invitation() {
        std::lock_guard lock(mu);
        for (const auto& n : notes)
            if (n.code == 10) return n.content;
        return std::nullopt;
    }
    std::optional<std::string> StartState() {
        std::lock_guard lock(mu);
        for (const auto& s : states)
            if (s.opCode == MatchOpCode::Start) return s.state;
        return std::nullopt;
    }
};

template <class T>
bool Await(testkit::Harness& h, engine::Task<T>& task, double seconds = 10) {
    return h.RunUntil([&] { return task.IsCompleted(); }, seconds);
}

TEST(PartyMatchHandOff, TheLeadersPlaySeatsLeaderAndFriendInOneFriendsMatch) {
    testkit::StandInServer server;
    server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
    server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok(
            R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
            R"("chatHistory":true,"rate":false,"botStatus":true})");
    });
    testkit::GameMaster master(server);
    testkit::PartyHandlers parties(server);
    testkit::Harness h;
    testkit::InputDriver input{h};
    const std::string leaderId = server.CreateDeviceAccount("hand-off-device", "guest1");
    server.SetWallet(leaderId, R"({"gold":1000})");
    const std::string friendId = server.CreateDeviceAccount("hand-off-friend", "friend1");
    server.SetWallet(friendId, R"({"gold":1000})");
    testkit::ScopedSettings scoped(testkit::LocalSettings(server));
    engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
    platform::Device::SetUniqueIdentifier("hand-off-device");
    NakamaSessionManager::serverAdress.clear();
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);

    // The leader logs in as the guest of the loaded game.
    LoginSceneObjects scene = BuildLoginScene();
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
    input.Tap(scene.guestButton);
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30)) << "no menu";
    NakamaManager* hub = NakamaManager::Inst.TryGet();
    PartyManager* leader = PartyManager::Instance();
    NakamaSessionManager* sessions = NakamaSessionManager::Instance();
    ASSERT_TRUE(hub && leader && sessions && sessions->Session);
    const std::string leaderName = hub->core.ownUserName();

    // The friend: its own session and socket, friends with the leader both ways.
    auto link = std::make_shared<FriendLink>();
    link->userId = friendId;
    link->username = "friend1";
    link->session = backend::Session::Restore(server.IssueToken(friendId));
    link->socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                           server.Host(), server.Port());
    auto inbox = std::make_shared<Inbox>();
    link->socket->ReceivedNotification.Add([inbox](const backend::Notification& n) {
        std::lock_guard lock(inbox->mu);
        inbox->notes.push_back(n);
    });
    link->socket->ReceivedMatchState.Add([inbox](const backend::MatchState& s) {
        std::lock_guard lock(inbox->mu);
        inbox->states.push_back(s);
    });
    auto connect = link->socket->ConnectAsync(link->session);
    ASSERT_TRUE(Await(h, connect));
    auto befriend = sessions->Client().AddFriendsAsync(*sessions->Session, {friendId});
    ASSERT_TRUE(Await(h, befriend));
    auto back = sessions->Client().AddFriendsAsync(link->session, {leaderId});
    ASSERT_TRUE(Await(h, back));
    auto* friendParty = engine::GameObject::Create("FriendParty")->AddComponent<FriendParty>();
    friendParty->SetLink(link);
    h.RunFrames(1);
    ASSERT_EQ(PartyManager::Instance(), leader) << "the scene's party core is still the one";

    // The leader invites, the friend accepts: a party of two.
    auto invite = leader->StartParty(friendId);
    ASSERT_TRUE(Await(h, invite));
    std::optional<std::string> invitation;
    ASSERT_TRUE(h.RunUntil([&] { return (invitation = inbox->Invitation()).has_value(); }, 10))
        << "no invitation reached the friend";
    const std::string partyId = nlohmann::json::parse(*invitation).at("party").get<std::string>();
    auto accept = friendParty->AcceptInvitations(partyId);
    ASSERT_TRUE(Await(h, accept));
    ASSERT_TRUE(h.RunUntil([&] { return leader->partyMember.size() == 2; }, 10))
        << "the friend never joined the leader's party";

    // The leader picks the friends table and presses Play.
    auto* picker = engine::GameObject::Find("ModeManager")->GetComponent<ModeManager>();
    ASSERT_NE(picker, nullptr);
    picker->ChangeToFriendsMode();
    picker->MatchMaker();
    ASSERT_TRUE(h.RunUntil([&] { return !master.MatchIds().empty(); }, 10)) << "no match made";
    const std::string matchId = master.MatchIds().at(0);
    ASSERT_TRUE(h.RunUntil([&] { return link->inMatch; }, 10))
        << "the party's match id did not bring the friend in";
    EXPECT_EQ(link->joined, std::vector<std::string>{matchId});

    // Both in one match: the master starts it, the leader's board comes up, the friend gets the
    // same start.
    std::optional<std::string> start;
    for (int i = 0; i < 60 && !(hub->imInGame && start); ++i) {
        master.Advance(1s);
        h.RunFor(0.5);
        start = inbox->StartState();
    }
    ASSERT_TRUE(hub->imInGame) << "the leader's match never started";
    ASSERT_TRUE(start) << "the friend got no start";
    EXPECT_EQ(master.MatchIds().size(), 1u);
    std::vector<std::string> seated;
    master.WithMatch(matchId, [&](testkit::GameMasterMatch& m) {
        for (const auto& s : m.seats()) seated.push_back(s.userId);
    });
    std::sort(seated.begin(), seated.end());
    std::vector<std::string> both{leaderId, friendId};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(seated, both);
    const std::vector<std::string> pos = GameManager::Instance()->match().Pos;
    EXPECT_EQ(pos.size(), 2u);
    EXPECT_NE(std::find(pos.begin(), pos.end(), leaderName), pos.end());
    EXPECT_NE(std::find(pos.begin(), pos.end(), "friend1"), pos.end());
    const auto record = nlohmann::json::parse(*start);
    EXPECT_EQ(record.value("Table", ""), "friends");
    EXPECT_EQ(record.value("Pos", std::vector<std::string>{}), pos) << "two different starts";
    h.RunFor(3);
    EXPECT_TRUE(Shown(hub->game)) << "the leader's match screen is not up";

    // The friend's voice item in the leader's party is bound to the friend's seat face.
    RosterItem* voice = nullptr;
    for (const auto& ref : leader->avatarParty)
        if (AvatarParty* slot = ref.TryGet(); slot && slot->username == "friend1")
            voice = slot->rosterItem.TryGet();
    ASSERT_NE(voice, nullptr) << "no slot names the friend";
    RosterItemSub* face = voice->rosterSub.TryGet();
    ASSERT_NE(face, nullptr) << "the friend's voice is on no seat face";
    const auto seat = static_cast<std::size_t>(GameManager::Instance()->state().SeatOf("friend1"));
    ASSERT_LT(seat, hub->allPlayer.size());
    EXPECT_TRUE(face->transform()->IsChildOf(hub->allPlayer[seat]->transform()));

    auto close = link->socket->CloseAsync();
    Await(h, close, 5);
}

}  // namespace
}  // namespace forest
