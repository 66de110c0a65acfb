#pragma once
// The stand-in server's room streams: "joinStream" {"room"} puts the caller in the stream of the
// four-player ("room_four_player") or six-player ("room_six_player") table, once however often
// it asks; an unknown room or a payload that is not such an object is an RPC error. A player
// stays in a stream while a socket of theirs is open: a closed socket leaves every stream (the
// client never asks to leave). "CountStream" answers {"room1", "room2", "room3", "event"} as JSON
// integers: the data set's CountStream.json numbers (players elsewhere) plus the players online
// ("room1"), in the four-player stream ("room2") and in the six-player stream ("room3").
// Thread-safe: RPCs arrive on the server's IO threads.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testkit/server/StandInServer.h"

namespace testkit {

class StreamHandlers {
  public:
    static constexpr const char* kFourPlayer = "room_four_player";
    static constexpr const char* kSixPlayer = "room_six_player";

    // Registers both RPCs on `server`; the base counts from `dataDir` (default: the server's).
    explicit StreamHandlers(StandInServer& server, const std::string& dataDir = "");
    ~StreamHandlers();
    StreamHandlers(const StreamHandlers&) = delete;
    StreamHandlers& operator=(const StreamHandlers&) = delete;

    RpcReply JoinStream(const std::string& userId, const std::string& payload);
    RpcReply CountStream();

    struct Join {
        std::string userId, payload;
    };
    std::vector<Join> Joins() const;  // every "joinStream" payload received, in order
    // The stream's members with an open socket; an unknown stream has none.
    std::set<std::string> Members(const std::string& room);

  private:
    std::set<std::string> LiveMembers(const std::string& room);

    StandInServer& server_;
    std::map<std::string, int> base_;  // "room1", "room2", "room3", "event"
    std::map<std::string, std::set<std::string>> streams_;
    std::vector<Join> joins_;
    mutable std::mutex mutex_;
};

}  // namespace testkit
