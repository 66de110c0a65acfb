#pragma once
// Internals of StandInServer shared by its source files. Not for tests.
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include "testkit/server/ServerUtil.h"
#include "testkit/server/StandInServer.h"

namespace testkit::standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

struct Account {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string langTag = "en";
    std::string location;
    std::string timezone;
    std::string metadata = "{}";
    std::string wallet = "{}";
    std::vector<std::string> devices;
    std::string customId;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;
    std::string version;
    int permissionRead = 1;
    int permissionWrite = 1;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
};

struct FriendEdge {
    int state = 0;
    std::int64_t updateTime = 0;
    std::uint64_t order = 0;  // listing order
};

struct GroupMember {
    std::string userId;
    int state = 2;
};

struct Group {
    std::string id;
    std::string creatorId;
    std::string name;
    std::string description;
    std::string langTag = "en";
    std::string metadata = "{}";
    std::string avatarUrl;
    bool open = false;
    int maxCount = 100;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
    std::vector<GroupMember> members;  // in join order
};

struct Notification {
    std::string id;
    std::string userId;
    std::string subject;
    std::string content;
    int code = 0;
    std::string senderId;
    std::int64_t createTime = 0;
    bool persistent = true;
    std::uint64_t seq = 0;
};

struct ChannelMessage {
    std::string messageId;
    int code = 0;
    std::string senderId;
    std::string username;
    std::string content;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
    bool persistent = true;
};

struct ChannelMember {
    StandInPresence presence;
    bool persistence = true;
    bool hidden = false;
};

struct Channel {
    std::string id;
    int type = 1;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
    std::vector<ChannelMember> members;
    std::vector<ChannelMessage> history;  // persisted messages, oldest first
};

struct Match {
    std::string id;
    bool authoritative = false;
    std::string label;
    std::vector<StandInPresence> members;
    bool ended = false;
    MatchJoinHandler joinHandler;
    std::vector<MatchStateIn> states;
};

struct Party {
    std::string id;
    bool open = true;
    int maxSize = 1;
    StandInPresence leader;
    std::vector<StandInPresence> members;  // in join order
    std::vector<StandInPresence> requests;
};

struct Record {
    std::string ownerId;
    std::string username;
    std::int64_t score = 0;
    std::int64_t subscore = 0;
    int numScore = 0;
    std::string metadata = "{}";
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
};

struct Board {
    std::string id;
    int sortOrder = 1;
    int op = 1;
    bool tournament = false;
    TournamentSetup setup;
    std::int64_t createTime = 0;
    std::set<std::string> joined;
    std::map<std::string, Record> records;
    std::string reset;         // "daily" (00:00 UTC), "weekly" (Monday 00:00 UTC) or "": never
    std::int64_t resetAt = 0;  // a reset set by a test, before the schedule's next one
};

// The period `now` (unix seconds) falls in: its end (0 for a board that never resets) and its
// start (the last reset; the lowest time for a board that never reset).
inline std::int64_t PeriodEnd(const Board& b, std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    if (b.resetAt > now) return b.resetAt;
    const std::int64_t day = now >= 0 ? now / kDay : (now - kDay + 1) / kDay;
    if (b.reset == "daily") return (day + 1) * kDay;
    if (b.reset == "weekly") {
        const std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;  // day 0 was a Thursday
        return (day - sinceMonday + 7) * kDay;
    }
    return 0;
}
inline std::int64_t PeriodStart(const Board& b, std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    std::int64_t start = std::numeric_limits<std::int64_t>::min();
    const std::int64_t day = now >= 0 ? now / kDay : (now - kDay + 1) / kDay;
    if (b.reset == "daily") start = day * kDay;
    if (b.reset == "weekly") start = (day - ((day + 3) % 7 + 7) % 7) * kDay;
    if (b.resetAt != 0 && b.resetAt <= now) start = std::max(start, b.resetAt);
    return start;
}

// A record written before the last reset no longer lists and starts again on its next write.
inline bool Live(const Board& b, const Record& r, std::int64_t now) {
    return r.updateTime >= PeriodStart(b, now);
}

struct Ticket {
    std::string ticket;
    std::string sessionId;
    int minCount = 2;
    int maxCount = 2;
    json stringProperties = json::object();
    json numericProperties = json::object();
};

class WsSession;
using WsSessionPtr = std::shared_ptr<WsSession>;

// A relayed match's members as the relay reads them without the server lock.
struct RelayMember {
    std::string sessionId;
    WsSessionPtr session;
};

// One match_data_send as the relay reads it.
struct DataSend {
    std::string matchId;
    std::int64_t opCode = 0;
    std::string data;  // decoded
    bool reliable = false;
    std::vector<std::string> targets;  // session ids; none: every other member
};

struct RelayShard {
    std::mutex mu;
    std::unordered_map<std::string, std::vector<RelayMember>> routes;  // by match id
};

struct HttpRequest {
    std::string method;
    std::string path;  // percent-decoded
    std::vector<std::string> segments;
    Query query;
    std::string authorization;
    std::string contentType;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::int64_t delayMs = 0;  // held back this long before it goes out (an RPC's delay)
    std::string holdKey;       // held until the test releases it (an RPC id); "": not held
};

}  // namespace testkit::standin

namespace testkit {

struct StandInServer::Impl {
    using WsSession = standin::WsSession;
    using WsSessionPtr = standin::WsSessionPtr;
    using json = standin::json;
    using Account = standin::Account;
    using Match = standin::Match;

    explicit Impl(Options o);
    ~Impl();

    // --- network (StandInServer.cpp) ---
    void Listen();
    void Accept();
    void CloseListener();
    void StopAll();
    // The context the next accepted connection runs on, in turn.
    standin::asio::io_context& NextContext();

    // --- REST (RestApi.cpp) ---
    standin::HttpResponse HandleHttp(const standin::HttpRequest& req);
    // Checks the socket upgrade request; on success fills the user and returns 101.
    standin::HttpResponse CheckUpgrade(const standin::HttpRequest& req, std::string& userId,
                                       bool& appearOnline, std::string& lang);

    // --- socket (SocketApi.cpp) ---
    void OnSocketOpen(const WsSessionPtr& s);
    // False on a protocol fault: the caller closes the socket.
    bool OnSocketText(const WsSessionPtr& s, const std::string& text);
    void OnSocketClosed(const WsSessionPtr& s);
    // A relayed match lives while it has members, as on the real server.
    void ForgetEmptyRelayedMatches();
    // Relays match data of a relayed match without the server lock; false when the match is
    // not a live relayed one (the locked path then answers).
    bool RelayMatchData(const WsSessionPtr& s, const standin::DataSend& d);
    // Mirrors a match's members into the relay routes; called under mu after every change.
    void SyncRelay(const std::string& matchId);
    standin::RelayShard& RelayShardOf(const std::string& matchId);
    void CountSocketMessage(const std::string& name);

    // --- shared helpers (StandInServer.cpp) ---
    std::int64_t Now() const;
    std::string IssueSession(const Account& a, const json& vars, bool refresh);
    std::optional<json> CheckSessionToken(const std::string& token);
    Account* FindAccount(const std::string& id);
    Account* FindAccountByUsername(const std::string& name);
    // The friend listing leaves edge_count out, as the real server does.
    json UserJson(const Account& a, bool withEdgeCount = true);
    bool Online(const std::string& userId) const;
    void Push(const WsSessionPtr& s, const json& msg);
    void PushToUser(const std::string& userId, const json& msg);
    std::vector<WsSessionPtr> SessionsOf(const std::string& userId) const;
    WsSessionPtr SessionById(const std::string& sessionId) const;
    std::string AddNotification(const std::string& userId, int code, const std::string& subject,
                                const std::string& content, bool persistent,
                                const std::string& senderId);
    void LeaveMatch(Match& m, const StandInPresence& p, bool notifyHandler);
    void PushMatchState(const std::string& matchId, const StandInPresence* sender,
                        std::int64_t opCode, const std::string& data,
                        const std::vector<std::string>& targetUserIds);
    json PresenceJson(const StandInPresence& p) const;
    void NotifyMatchPresence(const MatchPresenceChange& change);
    void NotifyMatchState(const MatchStateIn& state);

    Options opts;
    // One IO context per IO thread: a connection stays on the thread it was accepted on, and
    // the threads share no queue. The contexts outlive every socket: declared first, destroyed
    // last. ioc is the first, which also runs the listener.
    std::vector<std::unique_ptr<standin::asio::io_context>> contexts;
    standin::asio::io_context& ioc;
    std::vector<standin::asio::executor_work_guard<standin::asio::io_context::executor_type>> work;
    std::vector<std::thread> ioThreads;
    std::atomic<std::size_t> nextContext{0};
    // The listener's own strand: accepts, back-off and listener changes never overlap.
    standin::asio::strand<standin::asio::io_context::executor_type> listenStrand;
    std::unique_ptr<standin::tcp::acceptor> acceptor;
    standin::asio::steady_timer acceptRetry;
    std::chrono::milliseconds acceptBackoff{0};
    std::size_t acceptErrors = 0;
    std::uint16_t port = 0;
    bool stopped = false;

    mutable std::recursive_mutex mu;
    // Held (never with mu) while a test's callback runs: the IO threads call them one at a time.
    std::recursive_mutex hookMu;
    mutable std::condition_variable_any changed;
    // Relayed match data goes through these alone, never through mu, so that pairs do not
    // queue behind each other. Lock order: mu, then a shard; nothing is locked under a shard.
    std::array<standin::RelayShard, 64> relay;

    // Tokens: a restart changes the keys, which voids every token issued before.
    std::string tokenKey;
    std::string refreshKey;
    std::set<std::string> revoked;  // decoded signatures of logged-out tokens
    std::int64_t clockOffset = 0;

    std::map<std::string, Account> accounts;                // by user id
    std::map<std::string, std::string> deviceOwners;        // device id -> user id
    std::map<std::string, std::string> customOwners;        // custom id -> user id
    std::map<std::string, std::string> usernameOwners;      // lower-case username -> user id
    std::map<std::string, RpcHandler> rpcs;                 // lower-case id
    std::map<std::string, standin::StorageObject> storage;  // "user\ncollection\nkey"
    // What every new account starts with (the data set's account.json); null: nothing.
    nlohmann::json accountSeed;
    void SeedAccount(Account& account);  // under mu
    std::map<std::string, std::map<std::string, standin::FriendEdge>> friends;
    std::uint64_t friendOrder = 0;
    std::map<std::string, standin::Group> groups;
    std::vector<standin::Notification> notifications;
    std::uint64_t notificationSeq = 0;
    std::map<std::string, standin::Channel> channels;
    std::map<std::string, standin::Match> matches;
    std::map<std::string, standin::Party> parties;
    std::map<std::string, standin::Board> boards;
    std::map<std::string, standin::Ticket> tickets;
    // Status: who follows whom (session id -> followed user ids) and current statuses.
    std::map<std::string, std::set<std::string>> follows;
    std::map<std::string, std::string> statuses;  // session id -> status text

    std::map<std::string, WsSessionPtr> sockets;  // by session id
    std::function<void(const MatchStateIn&)> onMatchState;
    std::function<std::string(const std::string&)> usernamePolicy;
    std::string UsernameRefusal(const std::string& name) const;
    std::function<void(const MatchPresenceChange&)> onMatchPresence;

    std::atomic<std::chrono::milliseconds::rep> replyDelayMs{0};
    // Delays of the next replies of an RPC (lower-case id), taken one per call; guarded by mu.
    std::map<std::string, std::deque<std::chrono::milliseconds>> rpcDelays;
    // Replies held until the test releases them: how many more to hold per RPC id (under mu), and
    // the release of each held one in arrival order (under heldMu; run on the reply's own thread).
    std::map<std::string, int> rpcHolds;
    std::mutex heldMu;
    std::map<std::string, std::vector<std::function<void()>>> heldReplies;
    RefuseMode refuse = RefuseMode::None;
    std::atomic<bool> keepAlive{true};

    std::map<std::string, std::size_t> requestCounts;
    std::map<std::string, std::string> fileMounts;  // first path segment -> folder
    std::map<std::string, std::int64_t> fileDelays;  // served file name -> ms held back
    std::size_t totalRequests = 0;
    mutable std::mutex countsMu;  // guards socketCounts alone
    std::map<std::string, std::size_t> socketCounts;
    // match_data_send is counted apart: it is most of the traffic and would queue on countsMu.
    std::atomic<std::size_t> dataSendCount{0};
};

}  // namespace testkit

namespace testkit::standin {

// One realtime connection. Network work happens on the IO thread; Send and Close may be
// called from any thread.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(StandInServer::Impl& server, tcp::socket socket);

    void Start(http::request<http::string_body> upgrade);
    void Send(std::string text);
    // One text shared by every receiver of a relayed message.
    void Send(std::shared_ptr<const std::string> text);
    // Sends a close frame (code none: an empty frame) after what is queued, then ends TCP.
    void Close(websocket::close_code code = websocket::close_code::none);
    // Ends TCP at once, with no close frame.
    void Drop();
    void SendPingNow();

    StandInPresence presence;
    std::string presenceJson;  // the presence as relayed messages carry it
    bool appearOnline = false;
    std::string lang = "en";
    std::atomic<bool> finished{false};
    std::atomic<bool> listed{false};  // among the server's sockets

  private:
    struct Out {
        enum Kind { Text, Ping, CloseFrame, DropNow } kind;
        std::shared_ptr<const std::string> text;
        websocket::close_code code = websocket::close_code::none;
    };
    void Enqueue(Out out);
    void WriteNext();
    void ReadNext();
    void OnRead(beast::error_code ec);
    void OnLife();
    void ArmKeepAlive(std::chrono::steady_clock::time_point at);
    void OnKeepAlive();
    void TearDown();

    StandInServer::Impl& server_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<Out> queue_;
    bool open_ = false;  // the handshake is done: queued frames may go out
    bool writing_ = false;
    bool closing_ = false;  // no more frames after the close frame
    bool torn_ = false;
    asio::steady_timer keepAliveTimer_;
    std::uint64_t keepAliveGen_ = 0;
    std::chrono::steady_clock::time_point lastLife_;
    bool pinged_ = false;
    std::uint64_t messagesSinceLife_ = 0;
    asio::steady_timer closeTimer_;
};

}  // namespace testkit::standin
