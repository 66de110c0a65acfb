#pragma once
// The stand-in server's item RPCs over the accounts' "DiceInv", "PetInv" and "SuitInv" storage
// ({"sum"} per item, {"itemid"} under the equipped entry) and the wallet's "gold", with the
// prices and categories of the client's own catalogues (assets/items). The rules are this
// stand-in's: `Coin` items cost their price, `Video` items are free, other categories cannot be
// bought; a purchase equips the item; "sum" is what the client's grant expects (dice: the new
// count; pets and suits: the games added; -1 for good); equipping an item the account does not
// own answers {"Error": "error"}; "" takes a dice or pet off; a suit change takes the worn face
// skin off and names it "lastSkin". Face skins ("SkinInv": an entry per owned skin, {"itemid"}
// under "SkinUsed") have no counts: `Coin` skins are bought, `Free` ones are always worn,
// `Table` ones once the metadata's "GamesWin4" (table size 2) or "GamesWin6" (3) reaches 5, and
// `Vip` ones while the "Vip" storage holds the pack of their slot (this stand-in names the pack
// of slot n "Vip" + n). Thread-safe: RPCs arrive on the server's IO threads.
#include <map>
#include <mutex>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class ItemHandlers {
  public:
    static constexpr const char* kDefaultSuit = "BoyJean";

    // Registers the item RPCs on `server`; catalogues from `itemsDir` (default assets/items).
    explicit ItemHandlers(StandInServer& server, const std::string& itemsDir = "");
    // Takes its RPCs off the server again.
    ~ItemHandlers();
    ItemHandlers(const ItemHandlers&) = delete;
    ItemHandlers& operator=(const ItemHandlers&) = delete;

    // A finished online match's per-game use: one game off each equipped dice, pet and suit that
    // has games left; a dice or pet at 0 is taken off, a suit at 0 replaced by the default suit.
    void TakeOneGame(const std::string& userId);

    // One RPC as the server would run it, for tests that call it directly.
    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

    struct Entry {
        std::string category;
        int price = 0;
        int sum = 10;
        bool infinity = false;
    };
    enum class Kind { Dice, Pet, Suit };

  private:
    RpcReply Buy(Kind kind, const std::string& userId, const std::string& payload);
    RpcReply Change(Kind kind, const std::string& userId, const std::string& payload);
    RpcReply WearDefault(const std::string& userId);
    RpcReply BuySkin(const std::string& userId, const std::string& payload);
    RpcReply ChangeSkin(const std::string& userId, const std::string& payload);
    bool OwnsSkin(const std::string& userId, const std::string& skin) const;

    int Count(Kind kind, const std::string& userId, const std::string& item) const;
    std::string Equipped(Kind kind, const std::string& userId) const;
    void SetEquipped(Kind kind, const std::string& userId, const std::string& item);
    bool Owns(Kind kind, const std::string& userId, const std::string& item) const;
    // Takes the worn face skin off; returns its name ("" for none).
    std::string TakeSkinOff(const std::string& userId);

    StandInServer& server_;
    std::map<std::string, Entry> catalogue_[3];
    std::map<std::string, Entry> skins_;  // price: coins, table size or VIP slot
    mutable std::mutex mutex_;
};

}  // namespace testkit
