#pragma once
// The realtime socket (WebSocket, JSON text frames) of the game server.
// Thread-safe: every member may be called from any thread; events are raised on the IO thread,
// so handlers must post game work to the main thread. Pending operations share ownership of
// the socket, so a Close started by an object that is then destroyed still completes; once the
// last owner lets go, an open connection is dropped.
//
// Requests carry a cid and fail with SocketError (the server's code and message verbatim, or a
// local refusal), or with TransportError when the reply does not come within the reply time-out,
// the connection ends first, or the reply under the cid is not of the kind the request expects.
// A message from the server over detail::kMaxInboundMessage ends the connection as lost.
// Keep-alive: the IO thread answers the server's WebSocket pings itself; in addition a JSON ping is
// sent every keepAliveInterval, and a missing pong within the next interval, like a write blocked
// longer than sendTimeout, ends the connection as lost: the Closed event fires (once) and pending
// requests fail with TransportError. Own Close raises no Closed event.
//
// States of an authoritative match can arrive before the join's reply. They are held, in order,
// and raised after the join completed, as soon as a match-state or match-presence handler is
// attached (handlers are often attached right after the join); held states no handler takes
// within heldStateTimeout are dropped with a warning.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/HeldMatchEvents.h"
#include "backend/Session.h"
#include "engine/Event.h"
#include "engine/Settings.h"
#include "engine/Task.h"

namespace backend {

namespace detail {
class IoService;
}

struct SocketOptions {
    std::chrono::milliseconds keepAliveInterval{7000};  // zero turns the JSON ping off
    std::chrono::milliseconds sendTimeout{10000};
    std::chrono::milliseconds replyTimeout{15000};
    std::size_t maxMessageSize = 4096;  // the server's inbound limit, envelope included
    std::chrono::milliseconds heldStateTimeout{10000};
    std::chrono::milliseconds closeTimeout{3000};  // an own close waits this long for the server

    // The settings keys of the socket, in seconds. The connect time-out is passed to
    // Socket::ConnectAsync by its caller.
    static const engine::SettingKey<double> kKeepAliveSetting;
    static const engine::SettingKey<double> kSendTimeoutSetting;
    static const engine::SettingKey<double> kConnectTimeoutSetting;

    // Keep-alive interval and send time-out of the settings.
    static SocketOptions FromSettings(const engine::Settings& settings);
};

class Socket : public std::enable_shared_from_this<Socket> {
  public:
    static std::shared_ptr<Socket> Create(std::shared_ptr<detail::IoService> io, std::string scheme,
                                          std::string host, std::uint16_t port,
                                          SocketOptions options = {});
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Fails with SocketError "Socket is already connected" while connected or connecting; with
    // ApiError when the server refuses the upgrade (401 for a bad or expired token); with
    // TransportError when the server cannot be reached in time.
    engine::Task<void> ConnectAsync(const Session& session, bool appearOnline = true,
                                    int connectTimeoutSec = 30, const std::string& langTag = "en");
    // Completes once the close handshake ended (at once when not connected).
    engine::Task<void> CloseAsync();
    bool IsConnected() const;
    bool IsConnecting() const;

    // --- matches ----------------------------------------------------------------------------
    engine::Task<Match> CreateMatchAsync(const std::string& name = "");
    engine::Task<Match> JoinMatchAsync(const std::string& matchId,
                                       const std::map<std::string, std::string>& metadata = {});
    engine::Task<Match> JoinMatchByTokenAsync(
        const std::string& token, const std::map<std::string, std::string>& metadata = {});
    engine::Task<void> LeaveMatchAsync(const std::string& matchId);
    // No reply exists; completes when the frame has been written (fails if it was not).
    engine::Task<void> SendMatchStateAsync(const std::string& matchId, std::int64_t opCode,
                                           const std::string& state,
                                           const std::vector<UserPresence>& presences = {},
                                           bool reliable = true);

    // --- chat -------------------------------------------------------------------------------
    // type: 1 room, 2 direct message, 3 group.
    engine::Task<Channel> JoinChatAsync(const std::string& target, int type,
                                        bool persistence = true, bool hidden = false);
    engine::Task<void> LeaveChatAsync(const std::string& channelId);
    // content: a JSON object as text.
    engine::Task<ChannelMessageAck> WriteChatMessageAsync(const std::string& channelId,
                                                          const std::string& content);
    engine::Task<ChannelMessageAck> UpdateChatMessageAsync(const std::string& channelId,
                                                           const std::string& messageId,
                                                           const std::string& content);
    engine::Task<ChannelMessageAck> RemoveChatMessageAsync(const std::string& channelId,
                                                           const std::string& messageId);

    // --- RPC (payload as a plain string) -----------------------------------------------------
    engine::Task<Rpc> RpcAsync(const std::string& id, const std::string& payload = "");

    // --- parties ----------------------------------------------------------------------------
    engine::Task<Party> CreatePartyAsync(bool open, int maxSize);
    engine::Task<void> JoinPartyAsync(const std::string& partyId);
    engine::Task<void> LeavePartyAsync(const std::string& partyId);
    engine::Task<void> PromotePartyMemberAsync(const std::string& partyId,
                                               const UserPresence& presence);
    engine::Task<void> AcceptPartyMemberAsync(const std::string& partyId,
                                              const UserPresence& presence);
    engine::Task<void> RemovePartyMemberAsync(const std::string& partyId,
                                              const UserPresence& presence);
    engine::Task<void> ClosePartyAsync(const std::string& partyId);
    engine::Task<PartyJoinRequest> ListPartyJoinRequestsAsync(const std::string& partyId);
    engine::Task<void> SendPartyDataAsync(const std::string& partyId, std::int64_t opCode,
                                          const std::string& data);

    // --- matchmaker and status --------------------------------------------------------------
    engine::Task<MatchmakerTicket> AddMatchmakerAsync(
        const std::string& query, int minCount, int maxCount,
        const std::map<std::string, std::string>& stringProperties = {},
        const std::map<std::string, double>& numericProperties = {},
        std::optional<int> countMultiple = std::nullopt);
    engine::Task<void> RemoveMatchmakerAsync(const std::string& ticket);
    // nullopt appears offline.
    engine::Task<void> UpdateStatusAsync(const std::optional<std::string>& status);

    // --- events (raised on the IO thread) ---------------------------------------------------
    engine::Event<> Connected;
    engine::Event<> Closed;  // a close the client did not ask for
    engine::Event<const SocketErrorMessage&> ReceivedError;
    engine::Event<const MatchState&> ReceivedMatchState;
    engine::Event<const MatchPresenceEvent&> ReceivedMatchPresence;
    engine::Event<const Notification&> ReceivedNotification;
    engine::Event<const ChannelMessage&> ReceivedChannelMessage;
    engine::Event<const ChannelPresenceEvent&> ReceivedChannelPresence;
    engine::Event<const Party&> ReceivedParty;
    engine::Event<const PartyPresenceEvent&> ReceivedPartyPresence;
    engine::Event<const PartyData&> ReceivedPartyData;
    engine::Event<const PartyClose&> ReceivedPartyClose;
    engine::Event<const PartyLeader&> ReceivedPartyLeader;
    engine::Event<const PartyJoinRequest&> ReceivedPartyJoinRequest;
    engine::Event<const MatchmakerMatched&> ReceivedMatchmakerMatched;
    engine::Event<const StatusPresenceEvent&> ReceivedStatusPresence;
    engine::Event<const StreamData&> ReceivedStreamState;
    engine::Event<const StreamPresenceEvent&> ReceivedStreamPresence;

    const SocketOptions& Options() const { return options_; }

    class Connection;

  private:
    Socket(std::shared_ptr<detail::IoService> io, std::string scheme, std::string host,
           std::uint16_t port, SocketOptions options);

    // replyKey: the message key the reply must carry (empty: a reply with no message).
    template <class T, class Parse>
    engine::Task<T> Request(const char* key, nlohmann::json body, const char* replyKey, Parse parse,
                            std::optional<MatchJoinTarget> join = std::nullopt);
    engine::Task<void> RequestEmpty(const char* key, nlohmann::json body);
    std::shared_ptr<Connection> Current() const;

    friend class Connection;
    void OnConnectionEnded(const Connection* connection, bool requested);

    std::shared_ptr<detail::IoService> io_;
    std::string scheme_, host_;
    std::uint16_t port_;
    SocketOptions options_;
    std::atomic<std::uint64_t> nextCid_{1};

    enum class State { Idle, Connecting, Connected };
    mutable std::mutex mutex_;
    State state_ = State::Idle;
    std::shared_ptr<Connection> connection_;
};

}  // namespace backend
