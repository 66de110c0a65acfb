/*
 * Decides whether a user may send a chat message, and sells the packs that allow it. The two
 * halves meet in the "ChatPack" storage collection: Handle takes the price from the wallet's gold
 * and writes an entry under the pack's key, and ChatRefusal looks that entry up. Running VIP packs
 * are a second way to typed chat. Catalogue sizes and VIP content are read from asset files on
 * first use and kept for the whole process.
 */
#include "testkit/server/ChatHandlers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace testkit {
namespace {

using json = nlohmann::json;

// The keys that can be bought. ChatRefusal builds the same names from "Chat" or "Emoji" and the
// pack number, so the spelling must agree.
constexpr const char* kKeys[] = {"Chat1",  "Chat2",  "Chat3",   "Emoji1",
                                 "Emoji2", "Emoji3", "TypeChat"};

// Does not throw on bad content: a missing file gives null and malformed JSON a discarded value.
// Both fail is_object and is_array, which is what callers test.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// Returns 0 for a missing or non-numeric field, so an entry without "time" counts as expired and a
// pack without "price" costs nothing.
std::int64_t Number(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return 0;
    return object[key].get<std::int64_t>();
}

// The shipped catalogue's sizes: quick-text pages (page 1 built into the client), stickers of
// pack 0 and the emoji packs.
struct Sizes {
    // Index 0 is the built-in page with its 10 texts, so chatPack2 from the file becomes index 1,
    // the page that "Chat1" unlocks.
    std::vector<size_t> pages{10};
    std::vector<size_t> stickers;
    std::vector<size_t> emojis;
};

const Sizes& CatalogueSizes() {
    // Built once, so later changes to the file are not seen. Without the file only the built-in
    // page is known, and every sticker and emoji falls outside the catalogue.
    static const Sizes sizes = [] {
        Sizes s;
        const json file =
            ReadJson(std::filesystem::path(FOREST_ASSETS_DIR) / "chat/catalogue.json");
        if (!file.is_object()) return s;
        for (const char* page : {"chatPack2", "chatPack3", "chatPack4"})
            s.pages.push_back(file.value(page, json::array()).size());
        for (const auto& pack : file.value("stickerPack", json::array()))
            s.stickers.push_back(pack.size());
        for (const auto& pack : file.value("emojiPacks", json::array()))
            s.emojis.push_back(pack.size());
        return s;
    }();
    return sizes;
}

bool Within(const std::vector<size_t>& sizes, std::int64_t pack, std::int64_t index) {
    // Negative values are ruled out before the casts, which would turn them into huge sizes. With
    // sizes {10}, pack 0 index 9 is inside, while index 10 or pack 1 is not.
    return pack >= 0 && static_cast<size_t>(pack) < sizes.size() && index >= 0 &&
           static_cast<size_t>(index) < sizes[static_cast<size_t>(pack)];
}

// VIP packs by the name the "Vip" list stores them under (the catalogue key without its variant
// suffix): whether content set 1 or 2 carries free typed chat, in any variant.
using FreeChatSets = std::map<std::string, std::array<bool, 2>>;

const FreeChatSets& VipFreeChat() {
    static const FreeChatSets sets = [] {
        FreeChatSets out;
        const json file = ReadJson(std::filesystem::path(FOREST_ASSETS_DIR) /
                                   "devserver/rpc/getVipResource.json");
        if (!file.is_array()) return out;
        for (const auto& entry : file) {
            if (!entry.is_object() || !entry.value("key", json()).is_string()) continue;
            const std::string key = entry["key"].get<std::string>();
            const json data = entry.value("customData", json::object());
            // Cuts at the last underscore, so "Pack_a" and "Pack_b" share the entry "Pack"; a key
            // without one is kept whole. Flags are only ever set to true, so one variant with free
            // chat is enough.
            auto& flags = out[key.substr(0, key.rfind('_'))];
            for (int set = 1; set <= 2; ++set) {
                const json value =
                    data.is_object() ? data.value("value" + std::to_string(set), json()) : json();
                // Only a JSON true counts, not 1 or "true".
                if (value.is_object() && value.value("freeChat", json()) == json(true))
                    flags[static_cast<size_t>(set - 1)] = true;
            }
        }
        return out;
    }();
    return sets;
}

// A running VIP pack ("time" later than now, or -1 for good) whose content set grants free chat.
bool HoldsVipFreeChat(const StandInServer& server, const std::string& userId) {
    // The server clock is in seconds and the stored times are in milliseconds.
    const std::int64_t now = server.NowUnix() * 1000;
    for (const auto& [name, stored] : server.ListStorageObjects(userId, "Vip")) {
        const auto it = VipFreeChat().find(name);
        if (it == VipFreeChat().end()) continue;
        const json entry = json::parse(stored, nullptr, false);
        const std::int64_t until = Number(entry, "time");
        // -1 has to be excluded explicitly, or it would compare as long expired.
        if (until != -1 && until <= now) continue;
        // Any value other than 2, including a missing one, selects set 1.
        const std::int64_t set = Number(entry, "value") == 2 ? 2 : 1;
        if (it->second[static_cast<size_t>(set - 1)]) return true;
    }
    return false;
}

size_t CodePoints(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::optional<std::string> ChatRefusal(const StandInServer& server, const std::string& userId,
                                       std::int64_t op, const std::string& data) {
    const auto body = json::parse(data, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    const auto owns = [&](const std::string& key) {
        return server.ReadStorageObject(userId, "ChatPack", key).has_value();
    };
    if (op == 22) {
        const json text = body.value("Text", json());
        // The limit is in code points, not bytes, and is tested before ownership, so it also binds
        // users who hold typed chat.
        if (text.is_string() && CodePoints(text.get<std::string>()) > 256) return "text too long";
        const auto held = server.ReadStorageObject(userId, "ChatPack", "TypeChat");
        const json entry = held ? json::parse(*held, nullptr, false) : json();
        // Typed chat is held for a time, so the entry alone is not enough: its end must lie after
        // now. The VIP packs are searched only when this fails.
        if (Number(entry, "time") > server.NowUnix() * 1000) return std::nullopt;
        if (HoldsVipFreeChat(server, userId)) return std::nullopt;
        return "typed chat not owned";
    }
    const std::int64_t pack = Number(body, "Pack"), index = Number(body, "index");
    const Sizes& sizes = CatalogueSizes();
    if (op == 20) {
        if (!Within(sizes.emojis, pack, index)) return "emoji outside the catalogue";
        // Pack 0 needs no purchase. A higher one needs its entry, so pack 2 looks for "Emoji2".
        if (pack > 0 && !owns("Emoji" + std::to_string(pack))) return "emoji pack not owned";
    } else if (op == 21) {
        if (!Within(sizes.pages, pack, index)) return "quick text outside the catalogue";
        if (pack > 0 && !owns("Chat" + std::to_string(pack))) return "quick-text pack not owned";
    } else if (op == 23) {
        // Only the free first sticker pack is offered.
        if (pack != 0 || !Within(sizes.stickers, pack, index))
            return "sticker outside the catalogue";
    }
    return std::nullopt;
}

ChatHandlers::ChatHandlers(StandInServer& server, const std::string& dataDir) : server_(server) {
    // The argument wins over the server's own data directory.
    const std::filesystem::path dir = dataDir.empty() ? server_.options().dataDir : dataDir;
    const json config = dir.empty() ? json() : ReadJson(dir / "rpc" / "config2.json");
    const json chat = config.is_object() ? config.value("chat", json::object()) : json::object();
    // Every key gets an entry, at price 0 when the config has none, because Handle treats a key
    // absent from prices_ as unknown.
    for (const char* key : kKeys)
        prices_[key] = static_cast<int>(Number(chat.value(key, json::object()), "price"));
    server_.RegisterRpc("buyChatPack", [this](const std::string& user, const std::string& payload) {
        return Handle(user, payload);
    });
}

ChatHandlers::~ChatHandlers() {
    // The registered handler captures this, so it is removed before the object goes away.
    server_.UnregisterRpc("buyChatPack");
}

int ChatHandlers::Price(const std::string& key) const {
    const auto it = prices_.find(key);
    return it == prices_.end() ? 0 : it->second;
}

RpcReply ChatHandlers::Handle(const std::string& userId, const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a session is required");
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("key") || !body["key"].is_string())
        return RpcReply::Error(3, "a string key is required");
    const std::string key = body["key"].get<std::string>();
    if (!prices_.contains(key)) return RpcReply::Error(3, "unknown chat pack " + key);
    // Held from the ownership check to the final write, so two purchases through this object
    // cannot both spend the same gold.
    std::lock_guard lock(mutex_);
    const std::int64_t now = server_.NowUnix() * 1000;
    const auto stored = server_.ReadStorageObject(userId, "ChatPack", key);
    // A permanent pack already owned is turned down before any gold is taken. Only "TypeChat" may
    // be bought again, to extend it. The refusal travels as a successful reply with an Error
    // field.
    if (stored && key != "TypeChat") return RpcReply::Ok(R"({"Error":"error"})");
    auto wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    const int price = prices_[key];
    // Gold equal to the price is enough and leaves 0. An unreadable wallet was replaced by an
    // empty one and counts as 0 gold.
    if (Number(wallet, "gold") < price) return RpcReply::Ok(R"({"Error":"error"})");
    // Changes gold within the whole wallet object, so the other fields are written back as they
    // were.
    wallet["gold"] = Number(wallet, "gold") - price;
    server_.SetWallet(userId, wallet.dump());
    json entry = json::object();
    if (key == "TypeChat") {
        const json held = stored ? json::parse(*stored, nullptr, false) : json();
        // Extends from the later of now and the held end: with 1000 ms left the new end is now +
        // 1000 + kTypeChatMs, while an expired entry starts again from now.
        const std::int64_t end = std::max(now, Number(held, "time"));
        entry["time"] = end + kTypeChatMs;
    }
    // For the other packs the entry is an empty object; its presence alone marks the pack as
    // owned.
    server_.WriteStorageObject(userId, "ChatPack", key, entry.dump());
    return RpcReply::Ok(json{{"key", key}}.dump());
}

}  // namespace testkit
