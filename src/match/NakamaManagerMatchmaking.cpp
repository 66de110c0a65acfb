// The match hub's searches: the status check before a search, the ordinary, event and friends
// starts, a party member's join of the host's match, the wait estimates and texts, the own name
// and avatar, and the join of the match a start found.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "board/CardManager.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/RankInGameManager.h"
#include "board/move.h"
#include "core/CurancyManager.h"
#include "core/NakamaSessionManager.h"
#include "core/StoreEdition.h"
#include "core/StreamNakama.h"
#include "core/configGame.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "match/MatchMessageStartMatch.h"
#include "match/MatchOpCode.h"
#include "match/NakamaManager.h"

namespace forest {
namespace {

// Logged by the starts and by the friends join when matchMakerTicket shows that a match is already
// joined.
constexpr const char* kAlreadyStarted = "Matchmaker already started";
constexpr const char* kFriendsWaitPersian = "در انتظار پیوستن تمام دوستان";
// Compared with the account's display name in ShownName, so it must stay exactly the default name
// that accounts carry, not merely a translation of "guest".
constexpr const char* kGuestPersian = "مهمان";

// Chooses which online count feeds the wait estimate: Rooms reads room1Count, Event reads
// eventCount, and None leaves the zero set by ClearRooms.
enum class Estimate { None, Rooms, Event };

// How a start treats a table name: the fee slot tested, the room view shown, the estimate.
struct TableRule {
    const char* name;
    // StartMatchmakerAsync passes this straight to HasFee without testing for -1, so a row in the
    // ordinary tables needs a real slot.
    int feeSlot;   // -1: no fee test
    // An index into room. The ordinary start skips a negative value, while the event start casts
    // it without a test, so event rows need an index of zero or more.
    int roomView;  // -1: none
    Estimate estimate;
};

// The ordinary start's tables. The group tables take the fee slots the picker shows for them
// and the room views of their seat counts (four and six), with the rooms' estimate.
constexpr TableRule kOrdinaryTables[] = {
    {"city1", 0, 0, Estimate::Rooms},   {"city2", 1, 0, Estimate::Rooms},
    {"city3", 2, 1, Estimate::Rooms},   {"city4", 2, 1, Estimate::Rooms},
    {"city5", 4, 1, Estimate::Rooms},   {"city6", 3, 2, Estimate::Rooms},
    {"city7", 6, 2, Estimate::Rooms},   {"city8", 7, 2, Estimate::Rooms},
    {"friends", 4, -1, Estimate::None}, {"duel1", 5, 1, Estimate::Rooms},
    {"duel2", 6, 2, Estimate::Rooms},
};
// Event rows carry no coin test. "event2", for example, shows room view 1 and takes its wait from
// the event count.
constexpr TableRule kEventTables[] = {
    {"event1", -1, 0, Estimate::Event},
    {"event2", -1, 1, Estimate::Event},
    {"event3", -1, 2, Estimate::Event},
};

// The array's size is deduced, so a table can gain rows without a change here. Names must match
// exactly; an unknown name gives nullptr, and the starts then skip the fee test, the room view and
// the estimate but still send their request.
template <std::size_t N>
const TableRule* Find(const TableRule (&rules)[N], const std::string& name) {
    for (const auto& rule : rules) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

// Asked anew at each use, so a language change takes effect with the next text built.
bool Persian() {
    return engine::Localization::CurrentLanguage() == "Persian";
}

// A scene object that is unset or already gone is passed over, so callers need no test of their
// own. SetText below follows the same rule.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* live = object.TryGet()) live->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* live = label.TryGet()) live->SetText(text);
}

// Strict about the type: a missing key, a number such as 1 or the string "true" all read as false.
bool ReadBool(const nlohmann::json& reply, const char* key) {
    const auto it = reply.find(key);
    return it != reply.end() && it->is_boolean() && it->get<bool>();
}

// The shown name of an account: "guest" for the default guest name outside Persian.
std::string ShownName(const std::string& displayName) {
    if (displayName == kGuestPersian && !Persian()) return "guest";
    return displayName;
}

// Gold while the metadata's "goldName" lies ahead of the server time; white otherwise; nullopt
// without "goldName" (or unreadable metadata): the colour stays.
std::optional<bool> GoldName(const std::string& metadata, double nowTime) {
    // Parsed with exceptions off: broken text yields a discarded value, which is no object and so
    // ends in nullopt instead of a throw.
    const auto meta = nlohmann::json::parse(metadata, nullptr, false);
    if (!meta.is_object()) return std::nullopt;
    const auto it = meta.find("goldName");
    if (it == meta.end()) return std::nullopt;
    // The key is there but holds no usable time, which counts as not gold. That differs from a
    // missing key, where the colour stays.
    if (!it->is_number()) return false;
    // Without a server time no name can be known to be gold.
    return nowTime > 0 && it->get<double>() > nowTime;
}

}  // namespace

// Builds the server calls on top of the session manager. Each lambda looks the instance up when it
// is called and captures nothing, so the set can be built before the manager exists. Without a
// manager the state queries answer with neutral values, whereas rpc and users throw.
NakamaManager::MatchmakingServer NakamaManager::MatchmakingServer::FromSession() {
    MatchmakingServer s;
    s.isConnected = [] {
        auto* session = NakamaSessionManager::Instance();
        return session && session->IsConnected();
    };
    // No session manager counts as a failed login, not as an exception. The callers here do not
    // read the result; the step after it decides whether the start goes on.
    s.reLogin = []() -> engine::Task<bool> {
        auto* session = NakamaSessionManager::Instance();
        if (!session) return engine::FromResult(false);
        return session->AuthenticateAsyncAgain();
    };
    // The throw happens in the call itself, before any task exists, so the call as well as its
    // co_await must stand inside the caller's try block.
    s.rpc = [](std::string id, std::string payload) -> engine::Task<nlohmann::json> {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager for " + id);
        return session->RpcJson(std::move(id), std::move(payload));
    };
    s.isConnectedSocket = [] {
        auto* session = NakamaSessionManager::Instance();
        return session && session->IsConnectedSocket();
    };
    s.connectSocket = []() -> engine::Task<bool> {
        auto* session = NakamaSessionManager::Instance();
        if (!session) return engine::FromResult(false);
        return session->ConnectSocketAsync();
    };
    s.users = [](std::string username) -> engine::Task<std::optional<backend::Users>> {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager for the user " + username);
        return session->GetAccountAsync(std::vector<std::string>{std::move(username)});
    };
    s.account = []() -> std::optional<backend::Account> {
        auto* session = NakamaSessionManager::Instance();
        return session ? session->Account : std::nullopt;
    };
    // Zero stands for "no server time"; GoldName tests for it and then treats no name as gold.
    s.nowTime = [] {
        auto* session = NakamaSessionManager::Instance();
        return session ? session->nowTime : 0.0;
    };
    // An empty id means the own user is unknown. JoinMatch tests for that before it filters the
    // roster by id.
    s.ownUserId = [] {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) return std::string();
        return session->Session->UserId();
    };
    return s;
}

void NakamaManager::SetMatchmakingPorts(std::shared_ptr<MatchmakingPorts> ports) {
    // A null argument installs default ports, so matchmakingPorts_ can be used without a null test
    // once this has run.
    matchmakingPorts_ = ports ? std::move(ports) : std::make_shared<MatchmakingPorts>();
}

// ---- wait estimates ------------------------------------------------------------------------

int NakamaManager::WaitEstimate(int onlineCount) {
    // A rough wait in seconds that falls as more players are online: 12 online gives 20, 30 gives
    // 15 and 75 gives 10. Fewer than six gives the longest wait, 25.
    if (onlineCount >= 6 && onlineCount <= 19) return 20;
    if (onlineCount >= 21 && onlineCount <= 49) return 15;
    if (onlineCount >= 51 && onlineCount <= 99) return 10;
    return 25;
}

int NakamaManager::TimerMatchMake2() const {
    auto* streams = StreamNakama::Instance();
    // Without the stream object the count is taken as 0, which gives the longest estimate of 25
    // seconds.
    return WaitEstimate(streams ? streams->room1Count : 0);
}

int NakamaManager::TimerMatchMakeEvent() const {
    auto* streams = StreamNakama::Instance();
    return WaitEstimate(streams ? streams->eventCount : 0);
}

std::string NakamaManager::WaitText(int seconds) {
    // Seconds go in as a plain number in both languages, so 15 reads "estimated time: 15 Second"
    // outside Persian.
    if (Persian())
        return "زمان مورد نیاز برای پیدا کردن حریف: " + std::to_string(seconds) + " ثانیه";
    return "estimated time: " + std::to_string(seconds) + " Second";
}

// ---- status check --------------------------------------------------------------------------

void NakamaManager::MatchMaker(std::string table) {
    // The three public entries differ only in the kind they hand on. It travels through the status
    // check and picks the start once the server has answered.
    StatusCheck(std::move(table), StartKind::Ordinary);
}

void NakamaManager::MatchMakerEvent(std::string table) {
    StatusCheck(std::move(table), StartKind::Event);
}

void NakamaManager::MatchMakerFriends(std::string table) {
    StatusCheck(std::move(table), StartKind::Friends);
}

// Gate in front of all three starts. StartedMatchMaker spans only the status request, from here
// until its reply or failure; a joined match is guarded separately by matchMakerTicket in the
// starts.
void NakamaManager::StatusCheck(std::string table, StartKind kind) {
    matchmakingPorts_->ShowLoading();
    // The check in flight hides the overlay when its reply comes.
    if (StartedMatchMaker) return;
    StartedMatchMaker = true;
    engine::Forget(RunStatusCheck(std::move(table), kind));
}

// Asks the server whether it takes matches, logging in again first if the session is not
// connected. Any standard exception on the way, including a missing rpc port, ends in the menu
// error; a reply of whatever content goes to CallBackServerStatus.
engine::Task<void> NakamaManager::RunStatusCheck(std::string table, StartKind kind) {
    nlohmann::json reply;
    bool failed = false;
    try {
        if (!server.isConnected || !server.isConnected()) {
            if (server.reLogin) co_await server.reLogin();
        }
        if (!server.rpc) throw std::runtime_error("no server");
        reply = co_await server.rpc("getServerStatus", "");
    } catch (const std::exception& e) {
        engine::log().error("Server status check failed: {}", e.what());
        failed = true;
    }
    // CallBackServerStatus is not reached on this path, so the flag and the overlay must be
    // released here. Otherwise each later search would stop at the gate in StatusCheck with the
    // overlay left up.
    if (failed) {
        StartedMatchMaker = false;
        ports_->HideLoading();
        matchmakingPorts_->ShowMenuError();
        co_return;
    }
    co_await CallBackServerStatus(std::move(reply), std::move(table), kind);
}

engine::Task<void> NakamaManager::CallBackServerStatus(nlohmann::json reply, std::string table,
                                                       StartKind kind) {
    // Cleared before the reply is looked at, so every exit below leaves the gate open for another
    // search.
    StartedMatchMaker = false;
    ports_->HideLoading();
    if (!reply.is_object()) {
        engine::log().error("Server status reply is not an object");
        matchmakingPorts_->ShowMenuError();
        co_return;
    }
    // Only the exact string "error" under this key counts as an error; other values fall through
    // to the serverStatus test.
    const auto errorIt = reply.find("Error");
    if (errorIt != reply.end() && errorIt->is_string() && errorIt->get<std::string>() == "error") {
        matchmakingPorts_->ShowMenuError();
        co_return;
    }
    const auto statusIt = reply.find("serverStatus");
    // Only a boolean true lets a start go ahead. A missing key or another type is treated like
    // false and leads to the closed-server path at the end.
    if (statusIt != reply.end() && statusIt->is_boolean() && statusIt->get<bool>()) {
        RateBool = ReadBool(reply, "rate");
        BotStatus = ReadBool(reply, "botStatus");
        // Stays null for store editions other than these two, and apkVersion then keeps its value.
        // It also keeps it when the reply's entry is missing or is not an integer.
        const char* versionKey = nullptr;
        if (StoreEdition::_marketInApp == MarketInApp::CafeBazaar) versionKey = "apkV";
        if (StoreEdition::_marketInApp == MarketInApp::Myket) versionKey = "apkVMyket";
        if (versionKey) {
            const auto it = reply.find(versionKey);
            auto* config = configGame::Instance();
            if (config && it != reply.end() && it->is_number_integer())
                config->apkVersion = it->get<int>();
        }
        // The starts take the name by value, so passing table here leaves it intact for the event
        // sent after the switch.
        switch (kind) {
            case StartKind::Ordinary:
                co_await StartMatchmakerAsync(table);
                break;
            case StartKind::Event:
                co_await StartMatchmakerEventAsync(table);
                break;
            case StartKind::Friends:
                co_await StartMatchmakerFriendsAsync(table);
                break;
        }
        ports_->DesignEvent("MatchMaking:" + table + ":Started");
        co_return;
    }
    // The server takes no matches now.
    if (auto* config = configGame::Instance()) SetActive(config->backUpServer, true);
    matchMakerTicket = false;
    ResetNakama();
    // Set again after ResetNakama, so that the flag is false from here on whatever the reset did
    // to it. A flag left true would make each start refuse.
    matchMakerTicket = false;
    SetActive(game, false);
    SetActive(menu, true);
    SetActive(matchMakeMenu, false);
    if (auto* back = backButton.TryGet()) back->SetInteractable(true);
    SetActive(canceling, false);
    UnsubscribeMatchStates();
    UnsubscribePresences();
}

// ---- starts --------------------------------------------------------------------------------

void NakamaManager::ClearRooms() {
    // Puts the waiting room back to nothing: no view shown, no estimate, no current room. While
    // currentRoom is empty, FillSlot and FreeSlot do nothing, so late calls cannot touch an old
    // room.
    _timerMatch = 0;
    for (const auto& view : room) {
        if (auto* live = view.TryGet()) live->Hide();
    }
    currentRoom.Reset();
}

// Expects ClearRooms to have run. If the index is out of range or the view is gone, currentRoom
// stays empty and the search goes on without a room view.
void NakamaManager::ShowRoom(std::size_t index) {
    if (index >= room.size() || !room[index].TryGet()) {
        engine::log().warn("No room view {} on the scene", index);
        return;
    }
    room[index]->Show();
    currentRoom = room[index];
}

// Tests the balance but takes no coins. Having exactly the fee is enough. Without a wallet the
// balance counts as 0, so only a fee of 0 or less passes, and the "no currency" notice cannot be
// shown.
bool NakamaManager::HasFee(int slot) {
    auto* wallet = CurancyManager::Instance();
    const double coins = wallet ? wallet->coin : 0.0;
    if (coins >= matchmakingPorts_->CoinFee(slot)) return true;
    if (wallet) SetActive(wallet->noCurrency, true);
    return false;
}

// Switches from menu to search once the server has replied. StartFailed sets the same objects
// back, so a change to one needs its counterpart in the other.
void NakamaManager::ShowSearchScreen() {
    SetActive(matchMakeMenu, true);
    SetActive(menu, false);
    SetActive(game, true);
    ports_->HideLoading();
    matchMaking = true;
}

// Common way out for a start or join that broke off: back to the menu with the error object shown.
// It does not touch matchMakerTicket or the match itself; JoinMatch clears those before it calls
// this.
void NakamaManager::StartFailed(const std::string& why) {
    matchMaking = false;
    ports_->HideLoading();
    SetActive(matchMakeMenu, false);
    SetActive(menu, true);
    SetActive(game, false);
    SetActive(error, true);
    engine::log().error("{}", why);
}

// Returns false when the start is refused before any request, by an existing ticket or a missing
// fee. True means only that the request was made, since a failed request also ends in true after
// StartFailed has shown the error.
engine::Task<bool> NakamaManager::StartMatchmakerAsync(std::string mode) {
    if (matchMakerTicket) {
        engine::log().info(kAlreadyStarted);
        co_return false;
    }
    _table = mode;
    ClearRooms();
    SetActive(Magnify, true);
    // For "city3" this tests fee slot 2, shows room view 1 and estimates from the room count: with
    // 30 players online, _timerMatch becomes 15. For "friends" the fee is tested but no view is
    // shown and the estimate stays 0.
    if (const auto* rule = Find(kOrdinaryTables, mode)) {
        if (!HasFee(rule->feeSlot)) co_return false;
        if (rule->roomView >= 0) ShowRoom(static_cast<std::size_t>(rule->roomView));
        if (rule->estimate == Estimate::Rooms) _timerMatch = TimerMatchMake2();
    }
    // Stored only after the fee test, so a refused start leaves the previously saved table in
    // place.
    engine::Prefs::SetString(kCityRewardKey, _table);
    matchmakingPorts_->ShowLoading();
    const std::string payload = nlohmann::ordered_json{{"table", mode}}.dump();
    const auto matchId = co_await RequestStart("startMatchMakeVer12", payload, false);
    if (!matchId) co_return true;
    // Not awaited: the start returns while the join is still open, and JoinMatch deals with its
    // own failures. The id is passed by value, so the task does not depend on this frame.
    engine::Forget(JoinMatch(*matchId));
    SetText(timerMatchMake, WaitText(_timerMatch));
    co_return true;
}

// Shared request of the three starts. It gives the match id, or nullopt after StartFailed has
// already run, so callers simply stop on nullopt and must not report the failure again.
engine::Task<std::optional<std::string>> NakamaManager::RequestStart(const char* rpc,
                                                                     std::string payload,
                                                                     bool logReply) {
    std::string failure;
    try {
        if (!server.isConnected || !server.isConnected()) {
            if (server.reLogin) co_await server.reLogin();
        }
        if (!server.rpc) throw std::runtime_error("no server");
        const nlohmann::json reply = co_await server.rpc(rpc, payload);
        // The search screen opens on any reply, even before the id is checked. If the id is
        // missing or empty, the throw below leads to StartFailed, which closes the screen again.
        ShowSearchScreen();
        if (logReply) engine::log().info("Retrieved tornoment info: {}", reply.dump());
        // On a reply that is not an object, find gives end(), so this case also ends as "no match
        // id".
        const auto it = reply.find("matchId");
        if (it == reply.end() || !it->is_string()) throw std::runtime_error("no match id");
        std::string matchId = it->get<std::string>();
        // Nothing to wait for without a match: cancel cannot leave such a search.
        if (matchId.empty()) throw std::runtime_error("empty match id");
        co_return matchId;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    StartFailed("Matchmaking start failed: " + failure);
    co_return std::nullopt;
}

// The event variant has no fee test and does not write the saved table name. A known event shows
// its room view and uses the event count; an unknown name keeps no view and an estimate of 0, yet
// is still sent.
engine::Task<bool> NakamaManager::StartMatchmakerEventAsync(std::string mode) {
    if (matchMakerTicket) {
        engine::log().info(kAlreadyStarted);
        co_return false;
    }
    _table = mode;
    ClearRooms();
    SetActive(Magnify, true);
    if (const auto* rule = Find(kEventTables, mode)) {
        ShowRoom(static_cast<std::size_t>(rule->roomView));
        _timerMatch = TimerMatchMakeEvent();
    }
    matchmakingPorts_->ShowLoading();
    const std::string payload = nlohmann::ordered_json{{"table", mode}}.dump();
    const auto matchId = co_await RequestStart("startMatchMakeEventVer13", payload, true);
    if (!matchId) co_return true;
    engine::Forget(JoinMatch(*matchId));
    SetText(timerMatchMake, WaitText(_timerMatch));
    co_return true;
}

// The host's start for a party. Only the table "friends" brings the fee test on slot 4 and room
// view 2; other names go to the server without either.
engine::Task<bool> NakamaManager::StartMatchmakerFriendsAsync(std::string mode) {
    if (matchMakerTicket) {
        engine::log().info(kAlreadyStarted);
        co_return false;
    }
    _table = mode;
    ClearRooms();
    if (_table == "friends") {
        if (!HasFee(4)) co_return false;
        ShowRoom(2);
    }
    engine::Prefs::SetString(kCityRewardKey, _table);
    matchmakingPorts_->ShowLoading();
    // The ordered type keeps the keys as written here, and the count travels as a string: three
    // members on the table "friends" give {"table":"friends","number":"3"}.
    const std::string payload =
        nlohmann::ordered_json{{"table", mode},
                               {"number", std::to_string(matchmakingPorts_->PartyMemberCount())}}
            .dump();
    const auto matchId = co_await RequestStart("startMatchMakeFriends", payload, false);
    if (!matchId) co_return true;
    // Handed over only once the server has returned an id, and before the own join begins, so
    // passing it on does not wait for that join.
    matchmakingPorts_->SendMatchMakerData(*matchId);
    engine::Forget(JoinMatch(*matchId));
    SetText(timerMatchMake, Persian() ? std::string(kFriendsWaitPersian) : WaitText(_timerMatch));
    co_return true;
}

// The counterpart for a party member: the id comes from outside, so no start request is sent.
// Table, fee slot and room view are the same as for the host's "friends" start and must be kept in
// step with it. As in the starts, true does not mean that the join succeeded.
engine::Task<bool> NakamaManager::JoinToFriendsMatch(std::string matchId) {
    if (matchMakerTicket) {
        engine::log().info(kAlreadyStarted);
        co_return false;
    }
    _table = "friends";
    ClearRooms();
    if (!HasFee(4)) co_return false;
    ShowRoom(2);
    engine::Prefs::SetString(kCityRewardKey, "friends");
    matchmakingPorts_->ShowLoading();
    std::string failure;
    try {
        if (!server.isConnected || !server.isConnected()) {
            if (server.reLogin) co_await server.reLogin();
        }
        if (matchId.empty()) throw std::runtime_error("empty match id");
        ShowSearchScreen();
        engine::Forget(JoinMatch(matchId));
        SetText(timerMatchMake,
                Persian() ? std::string(kFriendsWaitPersian) : WaitText(_timerMatch));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) StartFailed("Matchmaking start failed: " + failure);
    co_return true;
}

// ---- join ----------------------------------------------------------------------------------

engine::Task<void> NakamaManager::JoinMatch(std::string matched) {
    std::string failure;
    bool joined = false;
    try {
        // The old subscriptions go first, so events from an earlier match cannot reach the roster
        // while it is emptied and filled again.
        UnsubscribeMatchStates();
        UnsubscribePresences();
        if (!server.isConnectedSocket || !server.isConnectedSocket()) {
            const bool connected = server.connectSocket ? co_await server.connectSocket() : false;
            // The error is shown but the join is still tried; it is a null socket or a throwing
            // join call that ends it in the handler below.
            if (!connected) SetActive(error, true);
        }
        if (auto* controller = moveController.TryGet()) {
            Heard("move", *controller, [] { return "ResetScenes()"; });
            controller->ResetScenes();
        }
        removeAll();
        ConnectedOpponents.clear();
        if (!socket_) throw std::runtime_error("no realtime socket");
        backend::Match joinedMatch = co_await socket_->JoinMatchAsync(matched);
        match = joinedMatch;
        // Set only now that the server has confirmed the join. From here on each new start is
        // refused until the ticket is cleared.
        matchMakerTicket = true;
        matchmakerMatched = joinedMatch.matchId;
        // Tells the failure path below that the server counts this client as a member, so the
        // match must also be left.
        joined = true;
        const std::string ownId = server.ownUserId ? server.ownUserId() : std::string();
        for (const auto& presence : joinedMatch.presences) {
            // A repeated join lists the own presence: never seated as an opponent.
            if (!ownId.empty() && presence.userId == ownId) continue;
            // Users are compared by id, so one who is listed twice gets one entry and one slot.
            // Entries may be empty, hence the test before the access.
            const bool known = std::any_of(
                ConnectedOpponents.begin(), ConnectedOpponents.end(),
                [&](const auto& entry) { return entry && entry->userId == presence.userId; });
            if (known) continue;
            ConnectedOpponents.push_back(presence);
            co_await AddPlayerPlayer(presence.username);
            opponentReady = true;
        }
        // States and presences the server sent before the join's reply are held by the socket
        // and delivered now, after the roster above.
        SubscribeMatchStates();
        SubscribePresences();
        SetStatus();
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty text means success further down, so an exception without a message needs a
        // substitute.
        if (failure.empty()) failure = "unknown error";
    }
    if (failure.empty()) co_return;
    UnsubscribeMatchStates();
    UnsubscribePresences();
    engine::log().error("Couldn't join match: {}", failure);
    ports_->DesignEvent("MatchMaking:" + _table + ":error:" + failure);
    removeAll();
    // The search screen would wait for nothing, and cancel cannot leave it.
    if (joined) {
        // Copied first, because the member is cleared before the leave call needs the id.
        const std::string id = matchmakerMatched;
        matchMakerTicket = false;
        matchmakerMatched.clear();
        match.reset();
        if (socket_) engine::Forget(socket_->LeaveMatchAsync(id));
    }
    StartFailed("Join failed: " + failure);
}

// ---- host ----------------------------------------------------------------------------------

bool NakamaManager::IsHost() const {
    // False as long as no host has been chosen. The test for an empty hostId_ also keeps an empty
    // own name from matching an unset host.
    return !hostId_.empty() && core.ownUserName && hostId_ == core.ownUserName();
}

// Takes the user with the smallest sessionId, so clients holding the same list agree on a host
// without exchanging messages, whatever order the list is in. An empty list keeps the former host.
void NakamaManager::ChooseHost(const std::vector<backend::UserPresence>& matched) {
    if (matched.empty()) return;
    const auto first =
        std::min_element(matched.begin(), matched.end(),
                         [](const auto& a, const auto& b) { return a.sessionId < b.sessionId; });
    hostId_ = first->username;
}

// ---- own name and avatar -------------------------------------------------------------------

void NakamaManager::SetStatus() {
    // Fills in the own name and avatar on the main thread, both in the menu and in the current
    // room view. The account and the room are read when the posted work runs, not when SetStatus
    // is called.
    engine::MainThread::Post(self_, [this] {
        serverStatus = true;
        const auto account = server.account ? server.account() : std::nullopt;
        if (!account) {
            engine::log().warn("Own name not shown: no account");
            return;
        }
        const backend::User& user = account->user;
        const std::string name = ShownName(user.displayName);
        const auto gold = GoldName(user.metadata, server.nowTime ? server.nowTime() : 0.0);
        // Leaves the label alone when GoldName gave nullopt, so the own name keeps whatever colour
        // it had.
        const auto colour = [&](engine::RtlText& label) {
            if (gold)
                label.SetColor(*gold ? matchmakingPorts_->GoldColor() : engine::Color::White());
        };
        if (auto* label = myName.TryGet()) {
            label->SetText(name);
            colour(*label);
        }
        if (auto* avatar = myAvatarSet.TryGet()) avatar->SetString(ChacraterString(user.avatarUrl));
        if (auto* view = currentRoom.TryGet()) {
            if (auto* avatar = view->myRomeImage.TryGet())
                avatar->SetString(ChacraterString(user.avatarUrl));
            if (auto* label = view->myRomeName.TryGet()) {
                label->SetText(name);
                colour(*label);
            }
        }
    });
}

// ---- waiting-room roster -------------------------------------------------------------------

void NakamaManager::SubscribePresences() {
    // Dropping the former subscription first means that a repeated call never leaves two handlers,
    // which would process each event twice.
    UnsubscribePresences();
    auto* event = socket_ ? socket_->ReceivedMatchPresence() : nullptr;
    if (!event) {
        engine::log().warn("Match presences not subscribed: the socket offers none");
        return;
    }
    // Only the weak handle: the socket thread may raise it while the hub goes away.
    presenceSubscription_ = event->Add([hub = self_](const backend::MatchPresenceEvent& p) {
        // The event is copied into the posted work, since the reference is only good during the
        // callback. The hub is looked up again on the main thread, as it may have gone in between.
        engine::MainThread::Post(hub, [hub, p] {
            if (NakamaManager* live = hub.TryGet()) live->HandlePresence(p);
        });
    });
    // Remembers which socket holds the handler. If socket_ is replaced later, UnsubscribePresences
    // must still remove it from the old one.
    presenceSocket_ = socket_;
}

void NakamaManager::UnsubscribePresences() {
    if (presenceSocket_ && presenceSubscription_) {
        if (auto* event = presenceSocket_->ReceivedMatchPresence())
            event->Remove(presenceSubscription_);
    }
    presenceSubscription_ = {};
    presenceSocket_.reset();
}

// Takes the same route as the subscribed handler, so presences from either entry change the roster
// on the main thread only.
void NakamaManager::OnMatchPresence(const backend::MatchPresenceEvent& presence) {
    engine::MainThread::Post(self_, [hub = self_, presence] {
        if (NakamaManager* live = hub.TryGet()) live->HandlePresence(presence);
    });
}

// Keeps ConnectedOpponents and the room's slots in step with the server. Joins are handled before
// leaves, so a user who is in both lists of one event is entered and then removed. An exception
// drops the rest of the event.
void NakamaManager::HandlePresence(const backend::MatchPresenceEvent& presence) {
    try {
        const std::string ownId = server.ownUserId ? server.ownUserId() : std::string();
        for (const auto& join : presence.joins) {
            const bool known = std::any_of(
                ConnectedOpponents.begin(), ConnectedOpponents.end(),
                [&](const auto& entry) { return entry && entry->userId == join.userId; });
            if (known || join.userId == ownId) continue;
            ConnectedOpponents.push_back(join);
            // Already on the main thread: the slot is taken now, so a leave in this same event
            // finds it.
            engine::Forget(FillSlot(join.username));
        }
        for (const auto& leave : presence.leaves) {
            if (leave.userId == ownId) continue;
            // Departures after the start come as the server's own message.
            if (imInGame) continue;
            // User and session must both match, so the leave of one session does not erase an
            // entry that belongs to another session of the same user.
            const auto it = std::find_if(ConnectedOpponents.begin(), ConnectedOpponents.end(),
                                         [&](const auto& entry) {
                                             return entry && entry->sessionId == leave.sessionId &&
                                                    entry->userId == leave.userId;
                                         });
            if (it != ConnectedOpponents.end()) ConnectedOpponents.erase(it);
            auto* view = currentRoom.TryGet();
            if (!view) continue;
            // Slots know only the username, so they are searched by name, and each one that
            // carries it is freed.
            for (std::size_t i = 0; i < view->UserName.size(); ++i) {
                if (view->UserName[i] == leave.username) view->FreeSlot(i);
            }
        }
    } catch (const std::exception& e) {
        engine::log().warn("Match presence event dropped: {}", e.what());
    }
}

engine::Task<void> NakamaManager::AddPlayerPlayer(std::string name) {
    engine::MainThread::Post(self_, [hub = self_, name] {
        if (NakamaManager* live = hub.TryGet()) engine::Forget(live->FillSlot(name));
    });
    // Completes at once: awaiting it means only that the fill was posted, not that the slot is
    // taken or the name shown.
    return engine::CompletedTask();
}

// Seats one player in the first free slot, then dresses the slot with name, colour and avatar from
// the user lookup. Without a room or a free slot it quietly does nothing. It works on the scene's
// views, so callers run it on the main thread.
engine::Task<void> NakamaManager::FillSlot(std::string name) {
    auto* view = currentRoom.TryGet();
    if (!view) co_return;
    const auto slot = view->FirstFreeSlot();
    if (!slot) co_return;
    // Taken before the lookup, so fills that run meanwhile take other slots.
    view->UserName[*slot] = name;
    // Keeps hold of the room that was current at the start. By the time the lookup replies,
    // currentRoom may be empty or point to another view.
    const engine::Ref<MatchMakerHandler> viewRef = currentRoom;
    if (!server.users) throw std::runtime_error("no user lookup");
    const std::optional<backend::Users> users = co_await server.users(name);
    MatchMakerHandler* live = viewRef.TryGet();
    // A reply for a player who left (or a room since reset) must not dress another's slot.
    if (!live || *slot >= live->UserName.size() || live->UserName[*slot] != name) co_return;
    const double now = server.nowTime ? server.nowTime() : 0.0;
    if (users) {
        for (const auto& user : users->users) {
            // The avatar and name lists are checked separately, since they may be shorter than
            // UserName; a slot without its widget is still taken.
            if (*slot < live->playerRomeImage.size()) {
                if (auto* avatar = live->playerRomeImage[*slot].TryGet())
                    avatar->SetString(ChacraterString(user.avatarUrl));
            }
            if (*slot < live->playerRomeName.size()) {
                if (auto* label = live->playerRomeName[*slot].TryGet()) {
                    label->SetText(engine::RtlText::EscapeTags(ShownName(user.displayName)));
                    // Unlike the own name, missing metadata counts as white here: the slot may
                    // still show the gold of the player who sat there before.
                    const bool gold = GoldName(user.metadata, now).value_or(false);
                    label->SetColor(gold ? matchmakingPorts_->GoldColor() : engine::Color::White());
                }
            }
        }
    }
    // Played even when the lookup found no user, because the seat is taken all the same.
    live->PlaySlot(*slot, MatchMakerHandler::kFindOpponent);
}

void NakamaManager::RemovePlayerPlayer(int i) {
    engine::MainThread::Post(self_, [hub = self_, i] {
        if (NakamaManager* live = hub.TryGet()) live->FreeSlot(i);
    });
}

void NakamaManager::FreeSlot(int i) {
    auto* view = currentRoom.TryGet();
    // Negative numbers are refused before the cast; -1 would otherwise turn into a huge index. The
    // upper bound is left to the view.
    if (view && i >= 0) view->FreeSlot(static_cast<std::size_t>(i));
}

void NakamaManager::removeAll() {
    for (const auto& pawn : player) SetActive(pawn, false);
    for (const auto& avatar : avatars) SetActive(avatar, false);
}

// ---- match start hand-over -----------------------------------------------------------------

void NakamaManager::DeActiveBack() {
    engine::MainThread::Post(self_, [hub = self_] {
        NakamaManager* live = hub.TryGet();
        if (!live) return;
        if (auto* back = live->backButton.TryGet()) back->SetInteractable(false);
    });
}

void NakamaManager::SetStartGame() {
    // The routine is started on the main thread and first waits, so opponentReady is already reset
    // by the time the board starts.
    engine::MainThread::Post(self_, [hub = self_] {
        NakamaManager* live = hub.TryGet();
        if (!live) return;
        live->StartCoroutine(live->StartGameScene());
        live->opponentReady = false;
    });
}

engine::Routine NakamaManager::StartGameScene() {
    // Two seconds pass between the start signal and the board, during which the search screen
    // stays open.
    co_await engine::WaitForSeconds(2);
    matchmakingPorts_->CloseSearchScreen();
    StartBoard(false);
}

void NakamaManager::SetJoinGame() {
    engine::MainThread::Post(self_, [hub = self_] {
        NakamaManager* live = hub.TryGet();
        if (!live) return;
        // The match id is saved before StartGame announces this player, so it is already stored
        // when the Start message goes out.
        engine::Prefs::SetString(kMatchmakerMatchedKey, live->matchmakerMatched);
        live->StartGame();
    });
}

void NakamaManager::StartGame() {
    // Sends the Start message once, with the own name and whether this client is the host. Further
    // calls send nothing until imReady is cleared. ChooseHost has to run first, as IsHost is false
    // without a chosen host.
    if (!imReady) {
        const std::string own = core.ownUserName ? core.ownUserName() : std::string();
        engine::Forget(
            SendMatchStateMessage(MatchOpCode::Start, MatchMessageStartMatch(true, own, IsHost())));
    }
    imReady = true;
}

}  // namespace forest
