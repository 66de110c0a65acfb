#pragma once
// An in-process game server for tests and local play. It speaks the backend's REST and realtime
// protocol over real loopback sockets (Boost.Beast on its own IO thread) and checks what clients
// send the way the production server does: strict socket envelopes, the inbound frame limit,
// server-sent keep-alive pings, tokens with expiry.
//
// Every member is thread-safe. Callbacks a test registers (RPC handlers, match hooks) run on one
// of the server's IO threads, one at a time, and may call back into the server; they must not
// block on the test's thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// What an RPC handler answers: a payload, or an error with a gRPC code and message.
struct RpcReply {
    std::string payload;
    int code = 0;  // gRPC code, 0 = success
    std::string message;

    static RpcReply Ok(std::string payload) { return RpcReply{std::move(payload), 0, {}}; }
    static RpcReply Error(int grpcCode, std::string message) {
        return RpcReply{{}, grpcCode, std::move(message)};
    }
};

// userId is empty when the call was authorised by the HTTP key.
using RpcHandler = std::function<RpcReply(const std::string& userId, const std::string& payload)>;

// One socket session as seen by a match.
struct StandInPresence {
    std::string userId;
    std::string sessionId;
    std::string username;
};

// A state a client sent to an authoritative match.
struct MatchStateIn {
    std::string matchId;
    StandInPresence sender;
    std::int64_t opCode = 0;
    std::string data;  // raw bytes, base64 already decoded
    bool reliable = true;
};

// A join or leave of an authoritative match.
struct MatchPresenceChange {
    std::string matchId;
    StandInPresence presence;
    bool joined = true;  // false: left (leave message or socket closed)
};

// Decides a join of an authoritative match: nullopt accepts, a string refuses with that reason
// (an empty reason gives "Match join rejected").
using MatchJoinHandler = std::function<std::optional<std::string>(
    const StandInPresence& who, const std::map<std::string, std::string>& metadata)>;

enum class RefuseMode {
    None,           // accept connections normally
    CloseListener,  // stop listening: connects fail with "connection refused"
    RejectUpgrade,  // accept TCP but answer every socket upgrade with HTTP 503
};

struct TournamentSetup {
    std::string id;
    std::string title;
    std::string description;
    int category = 0;
    int sortOrder = 1;  // 0 ascending, 1 descending
    int maxSize = 0;    // 0 = unlimited
    int maxNumScore = 0;
    int duration = 0;  // seconds; 0 = no end
    std::string metadata = "{}";
};

class StandInServer {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 0;  // 0: an ephemeral port, see Port()
        std::string serverKey = "defaultkey";
        std::string httpKey = "defaulthttpkey";
        std::string nodeName = "nk1";
        std::chrono::seconds tokenLifetime{60};
        std::chrono::seconds refreshTokenLifetime{3600};
        std::chrono::milliseconds pingPeriod{15000};  // keep-alive ping after this much silence
        std::chrono::milliseconds pongWait{25000};    // drop after this much silence
        std::size_t maxMessageSize = 4096;            // inbound socket message limit
        std::size_t outgoingQueueSize = 64;  // frames a socket may have waiting; past it, dropped
        std::chrono::milliseconds readTimeout{10000};  // one HTTP request, headers and body
        std::chrono::milliseconds idleTimeout{60000};  // a kept HTTP connection between requests
        int ioThreads = 4;                             // threads running the network
        std::string dataDir;                           // default data set; empty: none
        bool logRequests = false;                      // one log line per request, no credentials
    };

    StandInServer();
    explicit StandInServer(Options options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::uint16_t Port() const;
    const std::string& Host() const;
    const Options& options() const;
    void Stop();  // closes everything; also done by the destructor

    // --- clock and tokens -----------------------------------------------------------------
    void SetTokenLifetime(std::chrono::seconds lifetime);
    void SetRefreshTokenLifetime(std::chrono::seconds lifetime);
    // The server's clock is the system clock plus an offset tests can move forward.
    void AdvanceClock(std::chrono::seconds by);
    std::int64_t NowUnix() const;
    // Acts like a process restart: drops every socket and forgets every issued token; the
    // accounts and data stay.
    void SimulateRestart();

    // --- accounts -------------------------------------------------------------------------
    // Creates (or finds) a device account; returns its user id.
    std::string CreateDeviceAccount(const std::string& deviceId, const std::string& username = "");
    // A valid session token for an existing user, without an HTTP call.
    std::string IssueToken(const std::string& userId);
    std::string UserIdByUsername(const std::string& username) const;  // "" when unknown
    std::string UsernameOf(const std::string& userId) const;
    bool IsOnline(const std::string& userId) const;
    void SetWallet(const std::string& userId, const std::string& walletJson);
    std::string WalletOf(const std::string& userId) const;  // "" when unknown
    // Extra rule for user names that clients create or change: returns the refusal text, or ""
    // to accept. Guest names the server makes up skip the names it refuses. None by default.
    void SetUsernamePolicy(std::function<std::string(const std::string&)> policy);
    void SetMetadata(const std::string& userId, const std::string& metadataJson);
    void SetDisplayName(const std::string& userId, const std::string& displayName);
    std::string MetadataOf(const std::string& userId) const;  // "" when unknown
    // A device account under a chosen user id (a fixed account such as the moderators');
    // returns the id, or "" when the device or username belongs to another account.
    std::string CreateDeviceAccountWithId(const std::string& userId, const std::string& deviceId,
                                          const std::string& username);
    struct UserSummary {
        std::string id, username, displayName;
    };
    std::vector<UserSummary> Users() const;  // every account, by user id
    std::size_t AccountCount() const;

    // --- RPC ------------------------------------------------------------------------------
    // Ids match case-insensitively, as on the real server. A test handler replaces a data-set one.
    void RegisterRpc(const std::string& id, RpcHandler handler);
    void UnregisterRpc(const std::string& id);
    // Loads <dir>/rpc/<id>.json files as fixed RPC replies; returns how many were loaded. A
    // string "$now", "$now+<ms>" or "$now-<ms>" in a reply is written, at reply time, as the
    // server clock in epoch milliseconds moved by <ms>, so the data set's times stay current.
    // <dir>/account.json, when present, seeds every new account: {"wallet", "metadata",
    // "storage": {collection: {key: value}}}.
    std::size_t LoadDataSet(const std::string& dir);

    // --- storage --------------------------------------------------------------------------
    void WriteStorageObject(const std::string& userId, const std::string& collection,
                            const std::string& key, const std::string& valueJson,
                            int permissionRead = 1, int permissionWrite = 1);
    std::optional<std::string> ReadStorageObject(const std::string& userId,
                                                 const std::string& collection,
                                                 const std::string& key) const;
    // The user's objects of one collection, (key, value) in key order.
    std::vector<std::pair<std::string, std::string>> ListStorageObjects(
        const std::string& userId, const std::string& collection) const;

    // --- notifications --------------------------------------------------------------------
    // Pushes to the user's open sockets; persistent ones are also listed over HTTP. Returns the id.
    std::string SendNotification(const std::string& userId, int code, const std::string& subject,
                                 const std::string& contentJson, bool persistent = true,
                                 const std::string& senderId = "");

    // --- parties and friends, read by RPC handlers --------------------------------------------
    // The party's member user ids in join order; empty for an unknown party.
    std::vector<std::string> PartyMemberIds(const std::string& partyId) const;
    // The leader's user id; "" for an unknown party.
    std::string PartyLeaderId(const std::string& partyId) const;
    // The state of `userId`'s edge to `otherId` (0 mutual friends), -1 without one.
    int FriendStateOf(const std::string& userId, const std::string& otherId) const;

    // --- leaderboards and tournaments -----------------------------------------------------
    // sortOrder 0 ascending, 1 descending; op 1 best, 2 set, 3 increment, 4 decrement.
    void CreateLeaderboard(const std::string& id, int sortOrder = 1, int op = 1);
    // Resets: "daily" (00:00 UTC), "weekly" (Monday 00:00 UTC) or "" (never); `nextResetUnix`, when
    // later than now, ends the current period then instead. A record lists until the end of the
    // period it was written in ("expiry_time") and starts again from nothing on its next write.
    void SetLeaderboardReset(const std::string& id, const std::string& schedule,
                             std::int64_t nextResetUnix = 0);
    void WriteLeaderboardRecord(const std::string& boardId, const std::string& ownerId,
                                std::int64_t score, std::int64_t subscore = 0,
                                const std::string& metadataJson = "{}");
    // Adds to the owner's score in the current period (a record of an ended period starts again
    // from nothing); nothing for an unknown board.
    void AddLeaderboardScore(const std::string& boardId, const std::string& ownerId,
                             std::int64_t delta);
    void CreateTournament(const TournamentSetup& setup);
    // False when there is no tournament of that id.
    bool DeleteTournament(const std::string& id);

    // --- groups ---------------------------------------------------------------------------
    // Returns the group id; the creator is its superadmin.
    std::string CreateGroup(const std::string& creatorId, const std::string& name, bool open = true,
                            int maxCount = 100);

    // --- authoritative matches: the test plays the match handler ---------------------------
    // Returns "<uuid>.<node>" for a new server-run match.
    std::string CreateAuthoritativeMatch(const std::string& label = "");
    void SetMatchJoinHandler(const std::string& matchId, MatchJoinHandler handler);
    // Called for every state a member sends to any authoritative match (IO thread).
    void OnMatchState(std::function<void(const MatchStateIn&)> callback);
    // Called for every join and leave of any authoritative match (IO thread), after the
    // presence events went out.
    void OnMatchPresence(std::function<void(const MatchPresenceChange&)> callback);
    // Every state received so far for the match, in arrival order.
    std::vector<MatchStateIn> MatchStates(const std::string& matchId) const;
    // Waits (real time) until at least `count` states arrived; false on time-out.
    bool WaitForMatchStates(const std::string& matchId, std::size_t count,
                            std::chrono::milliseconds timeout) const;
    std::vector<StandInPresence> MatchMembers(const std::string& matchId) const;
    bool WaitForMatchMembers(const std::string& matchId, std::size_t count,
                             std::chrono::milliseconds timeout) const;
    // Pushes a state with no sender presence, to every member or to the given users only.
    void SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& data,
                        const std::vector<std::string>& targetUserIds = {});
    // As above, naming a member as the sender (the handler may name anyone).
    void SendMatchStateAs(const std::string& matchId, const std::string& senderUserId,
                          std::int64_t opCode, const std::string& data,
                          const std::vector<std::string>& targetUserIds = {});
    // Ends the match silently: no message, sockets stay open; later joins get "Match not found".
    void EndMatch(const std::string& matchId);
    // A failing handler: the match stops and every member's socket is closed.
    void FailMatch(const std::string& matchId);

    // --- fault injection ------------------------------------------------------------------
    void DropConnections();                           // every socket, no close frame
    void DropConnections(const std::string& userId);  // that user's sockets only
    std::size_t ConnectionCount() const;
    std::size_t ConnectionCount(const std::string& userId) const;
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    // Delays every HTTP reply and socket reply by this much (real time); zero turns it off.
    void SetReplyDelay(std::chrono::milliseconds delay);
    // The next replies of an HTTP call of the RPC wait these delays, one per call in call
    // order (after that, none), so replies can complete out of order.
    void SetRpcDelays(const std::string& id, std::vector<std::chrono::milliseconds> delays);
    // Holds the next `count` replies of the RPC until ReleaseRpcReply lets one go, so a test fixes
    // the order replies finish in without racing a clock. HeldRpcReplies: how many have been held
    // so far; ReleaseRpcReply(id, n) sends the n-th held (arrival order), false when there is none.
    void HoldRpcReplies(const std::string& id, int count);
    std::size_t HeldRpcReplies(const std::string& id) const;
    bool ReleaseRpcReply(const std::string& id, std::size_t index);
    void RefuseConnects(RefuseMode mode);
    // A text frame that is not valid JSON, to one user's sockets or ("") to all.
    void SendMalformedFrame(const std::string& userId = "");
    void SendRawText(const std::string& userId, const std::string& text);
    // Turns the server's keep-alive pings and the drop of silent sockets on or off.
    void SetKeepAliveEnabled(bool enabled);

    // --- counters -------------------------------------------------------------------------
    // HTTP requests by path (e.g. "/v2/account/authenticate/device"); "/ws" counts upgrades.
    // GET "/<segment>/<name>" answers the file `name` of `folder` (a plain file name only: letters,
    // digits, ".", "-", "_", no leading dot), else 404.
    void ServeFiles(const std::string& segment, const std::string& folder);
    // The served file's replies go out this much later.
    void DelayFile(const std::string& name, std::chrono::milliseconds delay);
    std::size_t RequestCount(const std::string& path) const;
    std::size_t TotalRequestCount() const;
    // Socket messages received by envelope key (e.g. "match_data_send").
    std::size_t SocketMessageCount(const std::string& message) const;
    void ResetCounters();
    // Matches the server holds (relayed ones go with their last member).
    std::size_t MatchCount() const;
    // Accepts that failed (e.g. no descriptor left); the listener keeps going after each.
    std::size_t AcceptErrorCount() const;
    bool WaitForAcceptErrors(std::size_t count, std::chrono::milliseconds timeout) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace testkit
