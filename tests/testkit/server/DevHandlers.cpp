/*
 * Ties the RPC to this object's lifetime: the constructor registers it and the destructor takes it
 * away.
 */
#include "testkit/server/DevHandlers.h"

namespace testkit {

DevHandlers::DevHandlers(StandInServer& server) : server_(server) {
    server_.RegisterRpc("test",
                        [](const std::string&, const std::string&) { return RpcReply::Ok("{}"); });
}

DevHandlers::~DevHandlers() {
    server_.UnregisterRpc("test");
}

}  // namespace testkit
