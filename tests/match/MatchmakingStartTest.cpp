// The searches of the match hub: the status check and its replies, the ordinary, event and
// friends starts and a party member's join per table (fee test, room view, estimate, request),
// the wait estimates, and the join of the match a start found.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CurancyManager.h"
#include "core/StoreEdition.h"
#include "core/StreamNakama.h"
#include "core/configGame.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "match/MatchHubFixture.h"

namespace forest::matchtest {
namespace {

// Scripted fees and party state for the hub, with the outgoing calls written to the log. A test
// changes the fields directly, and the hub reads them on its next call.
class RecordingMatchmakingPorts : public MatchmakingPorts {
  public:
    // Each slot has its own price, so a start that tests the wrong slot shows up when the wallet
    // holds exactly the expected fee or one coin less.
    std::array<int, 8> fees{100, 110, 120, 130, 140, 150, 160, 170};
    bool party = false;
    int members = 0;

    void ShowLoading() override { Note("ShowLoading()"); }
    void ShowMenuError() override { Note("ShowMenuError()"); }
    // at() throws for a slot outside 0 to 7 instead of returning a stray number.
    int CoinFee(int slot) const override { return fees.at(static_cast<std::size_t>(slot)); }
    bool InTheParty() const override { return party; }
    int PartyMemberCount() const override { return members; }
    void CloseParty() override { Note("CloseParty()"); }
    void SendMatchMakerData(const std::string& id) override {
        Note("SendMatchMakerData(" + id + ")");
    }
};

// A room view with `slots` opponent slots.
MatchMakerHandler* RoomView(const std::string& name, int slots) {
    // The four slot vectors must have equal length. The avatars and animations stay empty
    // references, as these tests look at which view is shown and not at how a slot is drawn.
    auto* object = engine::GameObject::Create(name);
    auto* view = object->AddComponent<MatchMakerHandler>();
    for (int i = 0; i < slots; ++i) {
        view->playerRomeName.push_back(
            engine::GameObject::Create(name + ".name" + std::to_string(i))
                ->AddComponent<engine::RtlText>());
        view->UserName.emplace_back();
        view->playerRomeImage.emplace_back();
        view->playerRomeAnimation.emplace_back();
    }
    // Hidden at first, so that Shown finds a view only after the hub has chosen one.
    object->SetActive(false);
    return view;
}

// Starts the hub without a match and with scripted replies for the status check and the three
// start requests. Tests enter through the hub's public starts and read the call log, the panels
// and the stored city reward.
class MatchmakingTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        // A set ticket would make each start refuse.
        hub->matchMakerTicket = false;
        hub->match.reset();
        mm = std::make_shared<RecordingMatchmakingPorts>();
        hub->SetMatchmakingPorts(mm);
        hub->server = {};
        hub->server.isConnected = [this] { return connected; };
        // Reports success but leaves connected as it is, so a test can count how often the hub
        // asks.
        hub->server.reLogin = [] {
            Note("reLogin()");
            return engine::FromResult(true);
        };
        // Looks for a held request first, then for a scripted reply; "throw" or an id without a
        // reply gives a task that fails. An empty payload is left out of the log line, so the
        // status check reads "rpc(getServerStatus)" while a start reads
        // "rpc(startMatchMakeVer12,{...})".
        hub->server.rpc = [this](std::string id, std::string payload) {
            Note("rpc(" + id + (payload.empty() ? "" : "," + payload) + ")");
            if (auto pending = pendingRpcs.find(id); pending != pendingRpcs.end())
                return pending->second.GetTask();
            const auto reply = replies.find(id);
            if (reply == replies.end() || reply->second == "throw")
                return engine::FromException<nlohmann::json>(
                    std::make_exception_ptr(std::runtime_error(id + " failed")));
            return engine::FromResult(nlohmann::json::parse(reply->second));
        };
        hub->server.isConnectedSocket = [] { return true; };
        hub->server.ownUserId = [] { return std::string("id.me"); };
        replies["getServerStatus"] = R"({"serverStatus":true,"rate":true,"botStatus":false})";
        // All three starts answer with the same match, so one check for "join(m.2)" serves every
        // kind of entry.
        for (const char* start :
             {"startMatchMakeVer12", "startMatchMakeEventVer13", "startMatchMakeFriends"})
            replies[start] = R"({"matchId":"m.2"})";

        // One, three and five opponent slots make rooms for two, four and six players; the table
        // cases refer to these views by index 0 to 2.
        hub->room = {RoomView("room2", 1), RoomView("room4", 3), RoomView("room6", 5)};
        wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->noCurrency = Hidden("noCurrency");
        streams = engine::GameObject::Create("streams")->AddComponent<StreamNakama>();
        // The two counts fall into different estimate ranges, so the seconds on screen tell which
        // of them a start used.
        streams->room1Count = 30;  // 15 s
        streams->eventCount = 60;  // 10 s
        engine::Localization::SetLanguage("English");
        // Prefs keep their value between tests. "none" is no table name, so finding it later shows
        // that nothing was stored.
        engine::Prefs::SetString(NakamaManager::kCityRewardKey, "none");
        harness.RunFrames(1);
        Log().clear();
    }
    void TearDown() override {
        engine::Localization::SetLanguage("Persian");
        MatchHubTest::TearDown();
    }

    // Index of the first active room view, or -1 if none is shown.
    int Shown() const {
        for (std::size_t i = 0; i < hub->room.size(); ++i) {
            if (hub->room[i]->gameObject()->activeSelf()) return static_cast<int>(i);
        }
        return -1;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(Log().begin(), Log().end(), line));
    }
    // Tests for a line that begins with the prefix: "rpc(start" covers the three start requests
    // and not the status check.
    bool Sent(const std::string& prefix) const {
        return std::any_of(Log().begin(), Log().end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    std::shared_ptr<RecordingMatchmakingPorts> mm;
    std::map<std::string, std::string> replies;
    // An entry here keeps its request unanswered until the test sets a result. It goes before
    // replies, so it must be erased for the scripted reply to be used again.
    std::map<std::string, engine::TaskCompletionSource<nlohmann::json>> pendingRpcs;
    bool connected = true;
    CurancyManager* wallet = nullptr;
    StreamNakama* streams = nullptr;
};

// 6 to 19 online gives 20 s, 21 to 49 gives 15 s and 51 to 99 gives 10 s. The values between the
// ranges, 20 and 50, take the default of 25 s, as do 5, 100, zero and a negative count.
TEST(MatchmakingEstimate, OnlineCountsToSeconds) {
    const std::vector<std::pair<int, int>> cases = {{5, 25},  {6, 20},   {19, 20}, {20, 25},
                                                    {21, 15}, {49, 15},  {50, 25}, {51, 10},
                                                    {99, 10}, {100, 25}, {0, 25},  {-3, 25}};
    for (const auto& [count, seconds] : cases) {
        EXPECT_EQ(NakamaManager::WaitEstimate(count), seconds) << "count " << count;
    }
}

// The way into a match: the first three are searches that ask the server for one, while a member
// joins a match whose id is already known.
enum class Entry { Ordinary, Event, Friends, Member };

// One table reached by one entry, with the room, estimate and request expected of it. The tests
// for enough coins and for one coin short share these rows.
struct TableCase {
    // Also the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    Entry entry;
    const char* table;
    int feeSlot;      // -1: no fee test
    int roomView;     // -1: none
    int seconds;      // estimate on the search screen
    const char* rpc;  // empty: no request
    // Compared as text, so the order of the keys and the quotes around the number matter.
    const char* payload;
    // Whether the start stores the table name under the city reward key.
    bool cityReward;
};

// Lets the test framework print a case by name when it fails.
std::ostream& operator<<(std::ostream& os, const TableCase& c) {
    return os << c.name;
}

class MatchmakingTable : public MatchmakingTest, public ::testing::WithParamInterface<TableCase> {
  protected:
    // Sets the same party of three for every entry; a friends start turns it into "number":"3" in
    // its request. The two frames let the status reply, the start reply and the join run one after
    // the other.
    void Enter(const TableCase& c) {
        mm->party = true;
        mm->members = 3;
        switch (c.entry) {
            case Entry::Ordinary:
                hub->MatchMaker(c.table);
                break;
            case Entry::Event:
                hub->MatchMakerEvent(c.table);
                break;
            case Entry::Friends:
                hub->MatchMakerFriends(c.table);
                break;
            case Entry::Member:
                // Takes the id from the caller and therefore sends no start request.
                engine::Forget(hub->JoinToFriendsMatch("m.2"));
                break;
        }
        harness.RunFrames(2);
    }
};

TEST_P(MatchmakingTable, FeeRoomEstimateAndRequest) {
    const TableCase& c = GetParam();
    // Tables without a fee test get an empty wallet, which shows that they start with no coins at
    // all.
    const double fee = c.feeSlot >= 0 ? mm->fees[static_cast<std::size_t>(c.feeSlot)] : 0;
    wallet->coin = fee;  // exactly the fee passes
    Enter(c);

    EXPECT_TRUE(hub->matchMakeMenu->activeSelf());
    EXPECT_FALSE(hub->menu->activeSelf());
    EXPECT_FALSE(wallet->noCurrency->activeSelf());
    EXPECT_EQ(Shown(), c.roomView);
    // A table without a room view must leave the current room empty and not keep an earlier one.
    EXPECT_EQ(hub->currentRoom.TryGet(),
              c.roomView >= 0 ? hub->room[static_cast<std::size_t>(c.roomView)].TryGet() : nullptr);
    EXPECT_EQ(hub->_timerMatch, c.seconds);
    EXPECT_EQ(hub->_table, c.table);
    if (*c.rpc) {
        EXPECT_EQ(Count(std::string("rpc(") + c.rpc + "," + c.payload + ")"), 1);
    } else {
        EXPECT_FALSE(Sent("rpc(start"));
    }
    // "m.2" comes from the start reply for a search and from the argument for a member; both ways
    // end in the same join.
    EXPECT_EQ(Count("join(m.2)"), 1);
    EXPECT_TRUE(hub->matchMakerTicket);
    EXPECT_TRUE(hub->matchMaking);
    EXPECT_EQ(engine::Prefs::GetString(NakamaManager::kCityRewardKey),
              c.cityReward ? c.table : "none");
    // Only the host of a friends match passes the id on to the party, and does so once.
    EXPECT_EQ(Count("SendMatchMakerData(m.2)"), c.entry == Entry::Friends ? 1 : 0);
    if (c.entry != Entry::Member) {
        EXPECT_EQ(Count(std::string("DesignEvent(MatchMaking:") + c.table + ":Started)"), 1);
    }
}

// The fee test must stop the start before anything is sent or shown. For city1 the wallet holds 99
// against a fee of 100; the city reward key must keep "none" as well.
TEST_P(MatchmakingTable, OneCoinShortShowsNoCurrencyAndSendsNothing) {
    const TableCase& c = GetParam();
    if (c.feeSlot < 0) GTEST_SKIP() << "no fee test for this table";
    wallet->coin = mm->fees[static_cast<std::size_t>(c.feeSlot)] - 1;
    Enter(c);

    EXPECT_TRUE(wallet->noCurrency->activeSelf());
    EXPECT_FALSE(Sent("rpc(start"));
    EXPECT_FALSE(Sent("join("));
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(hub->matchMakeMenu->activeSelf());
    EXPECT_FALSE(hub->matchMaking);
    EXPECT_EQ(engine::Prefs::GetString(NakamaManager::kCityRewardKey), "none");
    // Reached through a status reply, the start is still reported.
    if (c.entry != Entry::Member) {
        EXPECT_EQ(Count(std::string("DesignEvent(MatchMaking:") + c.table + ":Started)"), 1);
    }
}

constexpr const char* kV12 = "startMatchMakeVer12";
constexpr const char* kEv13 = "startMatchMakeEventVer13";
constexpr const char* kFr = "startMatchMakeFriends";

// The fee slot does not follow from the table's number: city3 and city4 share slot 2, city5 uses
// slot 4 and city6 slot 3. An ordinary start on "friends" uses the ordinary request with no room
// view and an estimate of 0. An event with an unlisted name still sends its request, again with no
// view and 0 seconds.
INSTANTIATE_TEST_SUITE_P(
    Tables, MatchmakingTable,
    ::testing::Values(
        TableCase{"city1", Entry::Ordinary, "city1", 0, 0, 15, kV12, R"({"table":"city1"})", true},
        TableCase{"city2", Entry::Ordinary, "city2", 1, 0, 15, kV12, R"({"table":"city2"})", true},
        TableCase{"city3", Entry::Ordinary, "city3", 2, 1, 15, kV12, R"({"table":"city3"})", true},
        TableCase{"city4", Entry::Ordinary, "city4", 2, 1, 15, kV12, R"({"table":"city4"})", true},
        TableCase{"city5", Entry::Ordinary, "city5", 4, 1, 15, kV12, R"({"table":"city5"})", true},
        TableCase{"city6", Entry::Ordinary, "city6", 3, 2, 15, kV12, R"({"table":"city6"})", true},
        TableCase{"city7", Entry::Ordinary, "city7", 6, 2, 15, kV12, R"({"table":"city7"})", true},
        TableCase{"city8", Entry::Ordinary, "city8", 7, 2, 15, kV12, R"({"table":"city8"})", true},
        TableCase{"friendsOrdinary", Entry::Ordinary, "friends", 4, -1, 0, kV12,
                  R"({"table":"friends"})", true},
        TableCase{"friendsHost", Entry::Friends, "friends", 4, 2, 0, kFr,
                  R"({"table":"friends","number":"3"})", true},
        TableCase{"friendsMember", Entry::Member, "friends", 4, 2, 0, "", "", true},
        TableCase{"duel1", Entry::Ordinary, "duel1", 5, 1, 15, kV12, R"({"table":"duel1"})", true},
        TableCase{"duel2", Entry::Ordinary, "duel2", 6, 2, 15, kV12, R"({"table":"duel2"})", true},
        TableCase{"event1", Entry::Event, "event1", -1, 0, 10, kEv13, R"({"table":"event1"})",
                  false},
        TableCase{"event2", Entry::Event, "event2", -1, 1, 10, kEv13, R"({"table":"event2"})",
                  false},
        TableCase{"event3", Entry::Event, "event3", -1, 2, 10, kEv13, R"({"table":"event3"})",
                  false},
        TableCase{"otherEvent", Entry::Event, "event9", -1, -1, 0, kEv13, R"({"table":"event9"})",
                  false}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// One answer to the status check and where it must lead: on to the start request, to the menu's
// error panel, or to the backup-server panel.
struct StatusCase {
    const char* name;
    const char* reply;  // "throw": the request fails
    MarketInApp edition;
    bool starts;     // the start request goes out and ":Started" is sent
    bool menuError;  // the menu's shared error panel
    bool closed;     // backup-server panel and the way back to the menu
    bool rate, bot;
    // The version held by the config afterwards; 7 is the value set before the check and means
    // that it was left alone.
    int apkVersion;
};

std::ostream& operator<<(std::ostream& os, const StatusCase& c) {
    return os << c.name;
}

class MatchmakingStatus : public MatchmakingTest,
                          public ::testing::WithParamInterface<StatusCase> {};

// Follows an ordinary start through each kind of status reply. The wallet covers the fee, so a
// start that does not happen is due to the reply alone.
TEST_P(MatchmakingStatus, ReplyLeadsToStartPanelOrMenu) {
    const StatusCase& c = GetParam();
    auto* configObject = engine::GameObject::Create("config");
    auto* config = configObject->AddComponent<configGame>();
    config->SetEnabled(false);  // its boot flow is not under test
    config->backUpServer = Hidden("backUpServer");
    // Differs from both versions in the replies, 42 and 43, so an overwrite by either is noticed.
    config->apkVersion = 7;
    // A static shared by all tests; it is set back as soon as the frames have run, before the
    // checks.
    StoreEdition::_marketInApp = c.edition;
    replies["getServerStatus"] = c.reply;
    wallet->coin = 1000;
    // The search screen is open and the back button locked on purpose, so that the closed case has
    // to undo both.
    hub->matchMakeMenu->SetActive(true);
    hub->backButton->SetInteractable(false);

    hub->MatchMaker("city1");
    harness.RunFrames(2);
    StoreEdition::_marketInApp = MarketInApp::CafeBazaar;

    // Must be cleared after every outcome, failures included, because while it is set another
    // press of play sends no status check.
    EXPECT_FALSE(hub->StartedMatchMaker);
    // The loading panel is shown once for the status check and once more for the start request.
    EXPECT_EQ(Count("ShowLoading()"), c.starts ? 2 : 1);
    EXPECT_GE(Count("HideLoading()"), 1);
    EXPECT_EQ(Sent("rpc(startMatchMakeVer12"), c.starts);
    EXPECT_EQ(Count("DesignEvent(MatchMaking:city1:Started)"), c.starts ? 1 : 0);
    EXPECT_EQ(Count("ShowMenuError()"), c.menuError ? 1 : 0);
    EXPECT_EQ(config->backUpServer->activeSelf(), c.closed);
    if (c.closed) {
        EXPECT_TRUE(hub->menu->activeSelf());
        EXPECT_FALSE(hub->matchMakeMenu->activeSelf());
        EXPECT_TRUE(hub->backButton->interactable());
        EXPECT_FALSE(hub->matchMakerTicket);
    }
    // A field missing from the reply, or a reply that never came, leaves these flags false.
    EXPECT_EQ(hub->RateBool, c.rate);
    EXPECT_EQ(hub->BotStatus, c.bot);
    EXPECT_EQ(config->apkVersion, c.apkVersion);
}

// "Error" wins even when serverStatus is true. The status must be a JSON boolean: the text "true"
// counts as closed. The edition picks the version field, giving 42 from apkV or 43 from apkVMyket,
// and an edition with no field of its own keeps the 7.
INSTANTIATE_TEST_SUITE_P(
    Replies, MatchmakingStatus,
    ::testing::Values(
        StatusCase{.name = "error",
                   .reply = R"({"Error":"error","serverStatus":true})",
                   .edition = MarketInApp::CafeBazaar,
                   .starts = false,
                   .menuError = true,
                   .closed = false,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 7},
        StatusCase{
            .name = "open",
            .reply =
                R"({"serverStatus":true,"rate":true,"botStatus":true,"apkV":42,"apkVMyket":43})",
            .edition = MarketInApp::CafeBazaar,
            .starts = true,
            .menuError = false,
            .closed = false,
            .rate = true,
            .bot = true,
            .apkVersion = 42},
        StatusCase{.name = "openMyket",
                   .reply = R"({"serverStatus":true,"rate":false,"apkV":42,"apkVMyket":43})",
                   .edition = MarketInApp::Myket,
                   .starts = true,
                   .menuError = false,
                   .closed = false,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 43},
        StatusCase{.name = "openOtherEdition",
                   .reply = R"({"serverStatus":true,"apkV":42})",
                   .edition = MarketInApp::GooglePlay,
                   .starts = true,
                   .menuError = false,
                   .closed = false,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 7},
        StatusCase{.name = "closed",
                   .reply = R"({"serverStatus":false})",
                   .edition = MarketInApp::CafeBazaar,
                   .starts = false,
                   .menuError = false,
                   .closed = true,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 7},
        StatusCase{.name = "statusAsText",
                   .reply = R"({"serverStatus":"true"})",
                   .edition = MarketInApp::CafeBazaar,
                   .starts = false,
                   .menuError = false,
                   .closed = true,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 7},
        StatusCase{.name = "requestFails",
                   .reply = "throw",
                   .edition = MarketInApp::CafeBazaar,
                   .starts = false,
                   .menuError = true,
                   .closed = false,
                   .rate = false,
                   .bot = false,
                   .apkVersion = 7}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(MatchmakingTest, PlayTwiceWhileTheCheckRunsSendsOneStatusRequest) {
    wallet->coin = 1000;
    // Indexing creates the entry, and that alone is enough to hold the status request open.
    pendingRpcs["getServerStatus"];
    hub->MatchMaker("city1");
    hub->MatchMaker("city1");
    harness.RunFrames(1);
    // Both presses show the loading panel, yet only the first one sends the check.
    EXPECT_EQ(Count("ShowLoading()"), 2);
    EXPECT_EQ(Count("rpc(getServerStatus)"), 1);

    pendingRpcs["getServerStatus"].SetResult(nlohmann::json::parse(R"({"serverStatus":true})"));
    // Erased after the result is set, so that a later status request would get the scripted reply
    // again.
    pendingRpcs.erase("getServerStatus");
    harness.RunFrames(2);
    EXPECT_FALSE(hub->StartedMatchMaker);
    EXPECT_EQ(Count(R"(rpc(startMatchMakeVer12,{"table":"city1"}))"), 1);
}

// The connection flag stays false throughout, so the hub asks before each of its two requests;
// success reported by reLogin is enough for it to go on.
TEST_F(MatchmakingTest, ReloginOnlyWhenNotConnected) {
    wallet->coin = 1000;
    connected = false;
    hub->MatchMaker("city1");
    harness.RunFrames(2);
    EXPECT_EQ(Count("reLogin()"), 2);  // before the check and before the start
    EXPECT_EQ(Count("join(m.2)"), 1);
}

// The refusal comes after the status check, which is why the started event is still sent. A
// member's join refuses too and reports it through its result.
TEST_F(MatchmakingTest, InAMatchEveryStartRefusesAndStillReportsStarted) {
    hub->matchMakerTicket = true;
    wallet->coin = 1000;
    LogCapture log;
    hub->MatchMaker("city1");
    harness.RunFrames(2);
    EXPECT_FALSE(Sent("rpc(start"));
    EXPECT_EQ(Count("DesignEvent(MatchMaking:city1:Started)"), 1);
    EXPECT_NE(log.text().find("Matchmaker already started"), std::string::npos);
    // Starts as true, so that a join that never finished cannot pass for a refusal.
    bool result = true;
    engine::Forget(
        [&]() -> engine::Task<void> { result = co_await hub->JoinToFriendsMatch("m.3"); }());
    harness.RunFrames(1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(Sent("join("));
}

// A start that leaves nothing to wait for goes back to the menu with the hub's error panel.
TEST_F(MatchmakingTest, StartFailuresReturnToTheMenu) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"request fails", "throw"},
        {"empty match id", R"({"matchId":""})"},
        {"no match id", R"({})"},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        Log().clear();
        // Each pass ends with the error panel open, so it is closed again or the next pass would
        // prove nothing.
        hub->error->SetActive(false);
        hub->matchMaking = false;
        wallet->coin = 1000;
        // An empty id and a missing one have to end like a failed request: there is no match to
        // join, so no join may be sent.
        replies["startMatchMakeVer12"] = reply;
        hub->MatchMaker("city1");
        harness.RunFrames(2);
        EXPECT_FALSE(Sent("join("));
        EXPECT_FALSE(hub->matchMaking);
        EXPECT_FALSE(hub->matchMakeMenu->activeSelf());
        EXPECT_TRUE(hub->menu->activeSelf());
        EXPECT_FALSE(hub->game->activeSelf());
        EXPECT_TRUE(hub->error->activeSelf());
    }
}

// The search text gives the estimate, 15 s for the 30 players online. A friends search has an
// estimate of 0: Persian replaces the number with a sentence about waiting for the friends, while
// English prints the 0.
TEST_F(MatchmakingTest, WaitTextsByLanguage) {
    wallet->coin = 1000;
    hub->MatchMaker("city1");
    harness.RunFrames(2);
    EXPECT_EQ(hub->timerMatchMake->text(), "estimated time: 15 Second");

    struct Case {
        const char* language;
        const char* expected;
    };
    for (const Case c : {Case{"Persian", "در انتظار پیوستن تمام دوستان"},
                         Case{"English", "estimated time: 0 Second"}}) {
        SCOPED_TRACE(c.language);
        engine::Localization::SetLanguage(c.language);
        // The search before this one joined a match and left the ticket set, which would make the
        // friends start refuse.
        hub->matchMakerTicket = false;
        mm->members = 2;
        hub->MatchMakerFriends("friends");
        harness.RunFrames(2);
        EXPECT_EQ(hub->timerMatchMake->text(), c.expected);
    }
    engine::Localization::SetLanguage("Persian");
    // The text is put together in the language set at the moment of the call, here without any
    // search running.
    EXPECT_EQ(NakamaManager::WaitText(20), "زمان مورد نیاز برای پیدا کردن حریف: 20 ثانیه");
}

// Checked after a completed join, when an own user id is known: the host id is still empty, and an
// empty host id must not make this player the host.
TEST_F(MatchmakingTest, NobodyIsHostInServerDrivenMatches) {
    wallet->coin = 1000;
    hub->MatchMaker("city1");
    harness.RunFrames(2);
    EXPECT_TRUE(hub->HostId().empty());
    EXPECT_FALSE(hub->IsHost());
}

}  // namespace
}  // namespace forest::matchtest
