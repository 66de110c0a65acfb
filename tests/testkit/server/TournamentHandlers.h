#pragma once
// The stand-in server's tournament RPCs for developer use (any caller may use them):
// "clientrpc.create_tournament" makes a tournament from a JSON object ("id", "title",
// "description", "category", "sort_order" "asc"/"desc", "max_num_score", "max_size", "duration"
// in seconds; a repeated key counts once, the later value) and answers it as JSON;
// "clientrpc.delete_tournament" {"tournament_id"} removes one and answers it. A payload that is
// not such an object is refused with code 3; an unknown tournament with code 5. Thread-safe: RPCs
// arrive on IO threads.
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {

class TournamentHandlers {
  public:
    static constexpr const char* kCreateRpc = "clientrpc.create_tournament";
    static constexpr const char* kDeleteRpc = "clientrpc.delete_tournament";

    explicit TournamentHandlers(StandInServer& server);
    ~TournamentHandlers();
    TournamentHandlers(const TournamentHandlers&) = delete;
    TournamentHandlers& operator=(const TournamentHandlers&) = delete;

  private:
    RpcReply Create(const std::string& payload);
    RpcReply Delete(const std::string& payload);

    StandInServer& server_;
    std::map<std::string, nlohmann::json> made_;  // what each creation answered, by id
    std::mutex mutex_;
};

}  // namespace testkit
