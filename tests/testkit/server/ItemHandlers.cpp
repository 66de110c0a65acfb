#include "testkit/server/ItemHandlers.h"

#include <nlohmann/json.hpp>

#include "items/ItemCatalogue.h"

namespace testkit {

namespace {

using json = nlohmann::json;

struct KindNames {
    const char* collection;
    const char* used;
    const char* buyKey;
    const char* last;
    const char* next;
};

constexpr const char* kRpcs[] = {"buyDice",    "buyPet",      "buySuit2",     "changeDice2",
                                 "changePet2", "changeSuit2", "changeSuitDef"};

constexpr KindNames kNames[] = {
    {"DiceInv", "DiceUsed", "dice", "lastDice", "newDice"},
    {"PetInv", "PetUsed", "pet", "lastPet", "newPet"},
    {"SuitInv", "SuitUsed", "suit", "lastSuit", "newSuit"},
};

const KindNames& Names(ItemHandlers::Kind kind) {
    return kNames[static_cast<int>(kind)];
}

std::string Text(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

const char* Category(forest::DiceCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video", "Off"};
    return names[static_cast<int>(c)];
}
const char* Category(forest::PetCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video"};
    return names[static_cast<int>(c)];
}
const char* Category(forest::SuitCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video", "Off", "Free", "Event"};
    return names[static_cast<int>(c)];
}

RpcReply Reply(const json& body) {
    return RpcReply::Ok(body.dump());
}

}  // namespace

ItemHandlers::ItemHandlers(StandInServer& server, const std::string& itemsDir) : server_(server) {
    const std::string dir = itemsDir.empty() ? std::string(FOREST_ASSETS_DIR) + "/items" : itemsDir;
    namespace cat = forest::catalogue;
    int index = 0;
    for (const auto& d : cat::DiceFromJson(cat::ReadFile(dir + "/dice.json")))
        catalogue_[0]["Dice" + std::to_string(index++)] = {Category(d.diceTag), d.price, d.sum,
                                                           d.infinity};
    for (const auto& p : cat::PetsFromJson(cat::ReadFile(dir + "/pets.json")))
        catalogue_[1][p.petId] = {Category(p.petTag), p.price, p.sum, p.infinity};
    for (const auto& s : cat::SuitsFromJson(cat::ReadFile(dir + "/suits.json")))
        catalogue_[2][s.id] = {Category(s.tag), s.price, s.sum, s.infinity};
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

ItemHandlers::~ItemHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

RpcReply ItemHandlers::Handle(const std::string& id, const std::string& userId,
                              const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a session is required");
    std::lock_guard lock(mutex_);
    if (id == "buyDice") return Buy(Kind::Dice, userId, payload);
    if (id == "buyPet") return Buy(Kind::Pet, userId, payload);
    if (id == "buySuit2") return Buy(Kind::Suit, userId, payload);
    if (id == "changeDice2") return Change(Kind::Dice, userId, payload);
    if (id == "changePet2") return Change(Kind::Pet, userId, payload);
    if (id == "changeSuit2") return Change(Kind::Suit, userId, payload);
    if (id == "changeSuitDef") return WearDefault(userId);
    return RpcReply::Error(5, "unknown item RPC " + id);
}

int ItemHandlers::Count(Kind kind, const std::string& userId, const std::string& item) const {
    auto stored = server_.ReadStorageObject(userId, Names(kind).collection, item);
    if (!stored) return 0;
    json value = json::parse(*stored, nullptr, false);
    if (!value.is_object() || !value.contains("sum") || !value["sum"].is_number_integer()) return 0;
    return value["sum"].get<int>();
}

std::string ItemHandlers::Equipped(Kind kind, const std::string& userId) const {
    auto stored = server_.ReadStorageObject(userId, Names(kind).collection, Names(kind).used);
    std::string item = stored ? Text(json::parse(*stored, nullptr, false), "itemid") : "";
    if (item.empty() && kind == Kind::Suit) return kDefaultSuit;
    return item;
}

void ItemHandlers::SetEquipped(Kind kind, const std::string& userId, const std::string& item) {
    server_.WriteStorageObject(userId, Names(kind).collection, Names(kind).used,
                               json{{"itemid", item}}.dump());
}

bool ItemHandlers::Owns(Kind kind, const std::string& userId, const std::string& item) const {
    const auto& entries = catalogue_[static_cast<int>(kind)];
    auto it = entries.find(item);
    if (it == entries.end()) return false;
    if (it->second.category == "Free") return true;
    const int count = Count(kind, userId, item);
    return count == -1 || count > 0;
}

std::string ItemHandlers::TakeSkinOff(const std::string& userId) {
    auto stored = server_.ReadStorageObject(userId, "SkinInv", "SkinUsed");
    const std::string skin = stored ? Text(json::parse(*stored, nullptr, false), "itemid") : "";
    if (!skin.empty())
        server_.WriteStorageObject(userId, "SkinInv", "SkinUsed", R"({"itemid":""})");
    return skin;
}

RpcReply ItemHandlers::Buy(Kind kind, const std::string& userId, const std::string& payload) {
    const KindNames& names = Names(kind);
    const std::string item = Text(json::parse(payload, nullptr, false), names.buyKey);
    const auto& entries = catalogue_[static_cast<int>(kind)];
    auto it = entries.find(item);
    if (it == entries.end()) return Reply(json::object());
    const Entry& entry = it->second;
    if (entry.category == "Coin") {
        json wallet = json::parse(server_.WalletOf(userId), nullptr, false);
        if (!wallet.is_object()) wallet = json::object();
        const double gold = wallet.contains("gold") && wallet["gold"].is_number()
                                ? wallet["gold"].get<double>()
                                : 0;
        if (gold < entry.price) return Reply(json::object());  // short wallet: no "key"
        wallet["gold"] = gold - entry.price;
        server_.SetWallet(userId, wallet.dump());
    } else if (entry.category != "Video") {
        return Reply(json::object());
    }
    const int before = Count(kind, userId, item);
    const int granted = entry.infinity ? -1 : entry.sum;
    int stored = granted;
    if (granted != -1 && before == -1)
        stored = -1;
    else if (granted != -1 && kind != Kind::Dice && before > 0)
        stored = before + granted;
    server_.WriteStorageObject(userId, names.collection, item, json{{"sum", stored}}.dump());
    json reply{
        {"key", item}, {"sum", granted}, {names.last, Equipped(kind, userId)}, {names.next, item}};
    SetEquipped(kind, userId, item);
    if (kind == Kind::Suit) reply["lastSkin"] = TakeSkinOff(userId);
    return Reply(reply);
}

RpcReply ItemHandlers::Change(Kind kind, const std::string& userId, const std::string& payload) {
    const KindNames& names = Names(kind);
    const std::string item = Text(json::parse(payload, nullptr, false), "itemName");
    const json error{{"Error", "error"}};
    if (item.empty() && kind == Kind::Suit) return Reply(error);
    if (!item.empty() && !Owns(kind, userId, item)) return Reply(error);
    json reply{{names.last, Equipped(kind, userId)}, {names.next, item}};
    SetEquipped(kind, userId, item);
    if (kind == Kind::Suit) reply["lastSkin"] = TakeSkinOff(userId);
    return Reply(reply);
}

RpcReply ItemHandlers::WearDefault(const std::string& userId) {
    json reply{{"lastSuit", Equipped(Kind::Suit, userId)}, {"newSuit", kDefaultSuit}};
    SetEquipped(Kind::Suit, userId, kDefaultSuit);
    reply["lastSkin"] = TakeSkinOff(userId);
    return Reply(reply);
}

}  // namespace testkit
