/*
 * Answers the item shop and wardrobe RPCs from catalogues that are loaded once in the constructor.
 * Per-account state stays in the server as JSON text: counts and worn entries in storage, gold in
 * the wallet, win counters in the metadata. Handle takes the mutex and dispatches to one private
 * handler, which reads the old state, writes the new one and builds the reply. The private helpers
 * do not lock, so they rely on Handle or TakeOneGame holding the mutex. For the same reason
 * neither of those two may be called from inside a handler.
 */
#include "testkit/server/ItemHandlers.h"

#include <nlohmann/json.hpp>

#include "items/ItemCatalogue.h"
#include "items/SkinCatalogue.h"

namespace testkit {

namespace {

using json = nlohmann::json;

// The storage and JSON names that differ between dice, pets and suits, so that one Buy and one
// Change serve all three. `used` is a key inside `collection`, next to the items themselves;
// `last` and `next` name reply fields.
struct KindNames {
    const char* collection;
    const char* used;
    const char* buyKey;
    const char* last;
    const char* next;
};

// Drives both registration and removal. A name added here also needs a branch in Handle, or calls
// to it end in the unknown RPC error.
constexpr const char* kRpcs[] = {"buyDice",       "buyPet",     "buySuit2",
                                 "changeDice2",   "changePet2", "changeSuit2",
                                 "changeSuitDef", "buySkin2",   "changeSkin2"};

constexpr int kTableSkinWins = 5;

// Indexed by the numeric value of Kind, so the rows must stay in the order Dice, Pet, Suit.
// catalogue_ uses the same index.
constexpr KindNames kNames[] = {
    {"DiceInv", "DiceUsed", "dice", "lastDice", "newDice"},
    {"PetInv", "PetUsed", "pet", "lastPet", "newPet"},
    {"SuitInv", "SuitUsed", "suit", "lastSuit", "newSuit"},
};

const KindNames& Names(ItemHandlers::Kind kind) {
    return kNames[static_cast<int>(kind)];
}

// A payload that failed to parse is a discarded value, not an object, so it yields "" just like a
// missing or non-string field. Callers can therefore parse without exceptions and test only for an
// empty name.
std::string Text(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

// The strings are indexed by the enumerator's value and must follow the enum's order. The
// overloads cannot share one table, because the same word sits at different places: "Off" is 3 for
// suits but 4 for skins.
const char* Category(forest::DiceCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video", "Off"};
    return names[static_cast<int>(c)];
}
const char* Category(forest::PetCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video"};
    return names[static_cast<int>(c)];
}
const char* Category(forest::SkinCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video", "Vip", "Off", "Free"};
    return names[static_cast<int>(c)];
}
const char* Category(forest::SuitCategory c) {
    constexpr const char* names[] = {"Table", "Coin", "Video", "Off", "Free", "Event"};
    return names[static_cast<int>(c)];
}

// Refusals by the game rules go through here too, as a successful RPC whose body says no.
// RpcReply::Error is kept for a missing session and an unknown id.
RpcReply Reply(const json& body) {
    return RpcReply::Ok(body.dump());
}

}  // namespace

// The catalogues are filled before the first RPC is registered, so a call arriving on another
// thread cannot see them half loaded. They are not changed afterwards.
ItemHandlers::ItemHandlers(StandInServer& server, const std::string& itemsDir) : server_(server) {
    const std::string dir = itemsDir.empty() ? std::string(FOREST_ASSETS_DIR) + "/items" : itemsDir;
    namespace cat = forest::catalogue;
    int index = 0;
    // Dice get their id from their position in the file: the first is "Dice0", the second "Dice1".
    // Reordering dice.json would therefore change which entry a stored count refers to.
    for (const auto& d : cat::DiceFromJson(cat::ReadFile(dir + "/dice.json")))
        catalogue_[0]["Dice" + std::to_string(index++)] = {Category(d.diceTag), d.price, d.sum,
                                                           d.infinity};
    for (const auto& p : cat::PetsFromJson(cat::ReadFile(dir + "/pets.json")))
        catalogue_[1][p.petId] = {Category(p.petTag), p.price, p.sum, p.infinity};
    for (const auto& s : cat::SuitsFromJson(cat::ReadFile(dir + "/suits.json")))
        catalogue_[2][s.id] = {Category(s.tag), s.price, s.sum, s.infinity};
    // Skins are numbered by position as well, so the counter has to restart for the first one to
    // be "Skin0".
    index = 0;
    // The sum and infinity values are only fillers here; the skin handlers read just the category
    // and the price.
    for (const auto& s : cat::SkinsFromJson(cat::ReadFile(dir + "/skins.json")))
        skins_["Skin" + std::to_string(index++)] = {Category(s.tag), s.price, 0, true};
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        // The lambda owns a copy of the name but holds a bare `this`, which is why the destructor
        // has to unregister every name.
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
    // Held for the whole call, so the wallet check, the charge and the grant of one purchase
    // cannot interleave with another call on this object.
    std::lock_guard lock(mutex_);
    if (id == "buyDice") return Buy(Kind::Dice, userId, payload);
    if (id == "buyPet") return Buy(Kind::Pet, userId, payload);
    if (id == "buySuit2") return Buy(Kind::Suit, userId, payload);
    if (id == "changeDice2") return Change(Kind::Dice, userId, payload);
    if (id == "changePet2") return Change(Kind::Pet, userId, payload);
    if (id == "changeSuit2") return Change(Kind::Suit, userId, payload);
    if (id == "changeSuitDef") return WearDefault(userId);
    if (id == "buySkin2") return BuySkin(userId, payload);
    if (id == "changeSkin2") return ChangeSkin(userId, payload);
    return RpcReply::Error(5, "unknown item RPC " + id);
}

// Returns the games left, or -1 for an item owned for good. A missing entry, broken JSON or a
// non-integer "sum" counts as 0, so 3.0 reads as 0 while 3 reads as 3.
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
    // A suit slot is never reported empty: with nothing stored, or "" stored, the account wears
    // the default suit.
    if (item.empty() && kind == Kind::Suit) return kDefaultSuit;
    return item;
}

void ItemHandlers::SetEquipped(Kind kind, const std::string& userId, const std::string& item) {
    server_.WriteStorageObject(userId, Names(kind).collection, Names(kind).used,
                               json{{"itemid", item}}.dump());
}

// An item outside the catalogue is not owned even if storage has a count for it. `Free` items need
// no storage entry; for the others a count of -1 or above 0 is enough.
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
    // Writes only when a skin is worn, so an account without one gets no needless storage entry.
    if (!skin.empty())
        server_.WriteStorageObject(userId, "SkinInv", "SkinUsed", R"({"itemid":""})");
    return skin;
}

// Runs in a fixed order: find the item, charge for it, store the count, equip it. Each refusal
// returns an empty object before anything has been written.
RpcReply ItemHandlers::Buy(Kind kind, const std::string& userId, const std::string& payload) {
    const KindNames& names = Names(kind);
    const std::string item = Text(json::parse(payload, nullptr, false), names.buyKey);
    const auto& entries = catalogue_[static_cast<int>(kind)];
    auto it = entries.find(item);
    if (it == entries.end()) return Reply(json::object());
    const Entry& entry = it->second;
    if (entry.category == "Coin") {
        // An unreadable wallet is treated as empty, which means 0 gold. Only "gold" is replaced
        // below, so other fields of a readable wallet are kept.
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
    // With a sum of 10 and 4 games left, a pet or suit is stored as 14 and dice as 10, while the
    // reply says 10 for both. An item already at -1 stays at -1, so a counted purchase cannot
    // shorten permanent ownership.
    int stored = granted;
    if (granted != -1 && before == -1)
        stored = -1;
    else if (granted != -1 && kind != Kind::Dice && before > 0)
        stored = before + granted;
    server_.WriteStorageObject(userId, names.collection, item, json{{"sum", stored}}.dump());
    // The reply must be built before SetEquipped, because Equipped has to return the item worn
    // until now.
    json reply{
        {"key", item}, {"sum", granted}, {names.last, Equipped(kind, userId)}, {names.next, item}};
    SetEquipped(kind, userId, item);
    if (kind == Kind::Suit) reply["lastSkin"] = TakeSkinOff(userId);
    return Reply(reply);
}

// An empty name passes without an ownership check for dice and pets, since it means taking them
// off. For suits it is an error; going back to the default is WearDefault's job.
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

// Skips the ownership check, so the default suit can be worn whatever the catalogue or storage
// says about it.
RpcReply ItemHandlers::WearDefault(const std::string& userId) {
    json reply{{"lastSuit", Equipped(Kind::Suit, userId)}, {"newSuit", kDefaultSuit}};
    SetEquipped(Kind::Suit, userId, kDefaultSuit);
    reply["lastSkin"] = TakeSkinOff(userId);
    return Reply(reply);
}

// A stored entry settles the matter first, whatever the category and whatever the entry contains.
// Without one, `Free`, `Table` and `Vip` skins can still qualify; other categories end in false.
bool ItemHandlers::OwnsSkin(const std::string& userId, const std::string& skin) const {
    auto it = skins_.find(skin);
    if (it == skins_.end()) return false;
    if (server_.ReadStorageObject(userId, "SkinInv", skin)) return true;
    const Entry& entry = it->second;
    if (entry.category == "Free") return true;
    if (entry.category == "Table") {
        // For `Table` skins the price field holds the table size. Sizes other than 2 and 3 have no
        // counter and are refused.
        const char* counter = entry.price == 2 ? "GamesWin4" : entry.price == 3 ? "GamesWin6" : "";
        if (*counter == '\0') return false;
        json metadata = json::parse(server_.MetadataOf(userId), nullptr, false);
        return metadata.is_object() && metadata.contains(counter) &&
               metadata[counter].is_number() && metadata[counter].get<double>() >= kTableSkinWins;
    }
    if (entry.category == "Vip") {
        auto pack = server_.ReadStorageObject(userId, "Vip", "Vip" + std::to_string(entry.price));
        if (!pack) return false;
        json value = json::parse(*pack, nullptr, false);
        if (!value.is_object() || !value.contains("time") || !value["time"].is_number())
            return false;
        const double until = value["time"].get<double>();
        // "time" is in milliseconds while NowUnix is in seconds, hence the factor of 1000. -1
        // never expires; a pack whose time equals the present moment has already ended.
        return until == -1 || until > static_cast<double>(server_.NowUnix()) * 1000;
    }
    return false;
}

RpcReply ItemHandlers::BuySkin(const std::string& userId, const std::string& payload) {
    const std::string skin = Text(json::parse(payload, nullptr, false), "skin");
    auto it = skins_.find(skin);
    if (it == skins_.end() || it->second.category != "Coin") return Reply(json::object());
    json wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    const double gold =
        wallet.contains("gold") && wallet["gold"].is_number() ? wallet["gold"].get<double>() : 0;
    if (gold < it->second.price) return Reply(json::object());
    wallet["gold"] = gold - it->second.price;
    server_.SetWallet(userId, wallet.dump());
    // The mere presence of this entry marks the skin as owned, so an empty object is enough.
    server_.WriteStorageObject(userId, "SkinInv", skin, "{}");
    // Read before "SkinUsed" is overwritten below, or "lastSkin" would name the skin just bought.
    auto used = server_.ReadStorageObject(userId, "SkinInv", "SkinUsed");
    json reply{{"key", skin},
               {"lastSkin", used ? Text(json::parse(*used, nullptr, false), "itemid") : ""},
               {"newSkin", skin}};
    server_.WriteStorageObject(userId, "SkinInv", "SkinUsed", json{{"itemid", skin}}.dump());
    return Reply(reply);
}

RpcReply ItemHandlers::ChangeSkin(const std::string& userId, const std::string& payload) {
    const std::string skin = Text(json::parse(payload, nullptr, false), "newSkinId");
    // An empty id takes the skin off and needs no ownership.
    if (!skin.empty() && !OwnsSkin(userId, skin)) return Reply(json{{"Error", "error"}});
    auto used = server_.ReadStorageObject(userId, "SkinInv", "SkinUsed");
    json reply{{"lastSkin", used ? Text(json::parse(*used, nullptr, false), "itemid") : ""},
               {"newSkin", skin}};
    server_.WriteStorageObject(userId, "SkinInv", "SkinUsed", json{{"itemid", skin}}.dump());
    return Reply(reply);
}

void ItemHandlers::TakeOneGame(const std::string& userId) {
    std::lock_guard lock(mutex_);
    for (Kind kind : {Kind::Dice, Kind::Pet, Kind::Suit}) {
        const std::string item = Equipped(kind, userId);
        if (item.empty()) continue;
        const int count = Count(kind, userId, item);
        if (count <= 0) continue;  // owned for good, free or won: no games to count
        server_.WriteStorageObject(userId, Names(kind).collection, item,
                                   json{{"sum", count - 1}}.dump());
        // A count of 1 has just been stored as 0, so the item is used up and must come off. The
        // entry with 0 stays in storage, and a later purchase then starts from the granted sum
        // alone.
        if (count > 1) continue;
        SetEquipped(kind, userId, kind == Kind::Suit ? kDefaultSuit : "");
    }
}

}  // namespace testkit
