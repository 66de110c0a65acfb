#pragma once
// The stand-in server's chat-pack purchase, "buyChatPack" {"key"}: one of "Chat1".."Chat3",
// "Emoji1".."Emoji3" or "TypeChat" (anything else is RPC error 3). With a wallet "gold" of at
// least the price of the data set's config2 "chat" node and the pack not owned, the price is
// debited, a "ChatPack" entry is written and the reply is {"key"}; the typed chat is held for
// 24 h ("time", epoch ms, extended from its end when it is still running). An owned pack or a
// short wallet gets {"Error":"error"}. Ownership is also what the game master checks when it
// relays in-match chat. Thread-safe: RPCs arrive on the server's IO threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

// Why the game master refuses to relay an in-match chat state (ops 20-23) from that user: a
// quick-text page, emoji pack or sticker pack the user does not own, an item outside the shipped
// catalogue (assets/chat/catalogue.json), a typed line over 256 code points or from a user with
// neither a running typed chat nor a running VIP pack whose content set grants free chat (the
// "Vip" list's {"time", "value"} against assets/devserver/rpc/getVipResource.json). nullopt: relay
// it. A body that does not parse is left to the match's own check.
std::optional<std::string> ChatRefusal(const StandInServer& server, const std::string& userId,
                                       std::int64_t op, const std::string& data);

class ChatHandlers {
  public:
    static constexpr std::int64_t kTypeChatMs = 86'400'000;

    // Registers the RPC on `server`; the prices from `dataDir` (default: the server's data set).
    explicit ChatHandlers(StandInServer& server, const std::string& dataDir = "");
    ~ChatHandlers();
    ChatHandlers(const ChatHandlers&) = delete;
    ChatHandlers& operator=(const ChatHandlers&) = delete;

    RpcReply Handle(const std::string& userId, const std::string& payload);
    int Price(const std::string& key) const;

  private:
    StandInServer& server_;
    std::mutex mutex_;
    std::map<std::string, int> prices_;
};

}  // namespace testkit
