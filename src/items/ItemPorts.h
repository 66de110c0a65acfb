#pragma once
// What the item shops need of the floors beside and above them, reached through slots the app's
// scene wiring fills: the rewarded video, the VIP pack pop-up, the loadout, and the server
// calls. An empty slot skips its call (logged where it matters).
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Task.h"

namespace forest {

class Item;
class PetItem;
class SkinItem;
class SuitItem;

// The equipped cards as the player's loadout keeps them.
class ItemLoadout {
  public:
    virtual void SetTextureDice(Item& card) = 0;
    virtual void DefaultDice() = 0;
    virtual void SumTextDice(int count) = 0;
    virtual void SetTexturePet(PetItem& card) = 0;
    virtual void DefaultPet() = 0;
    virtual void SumTextPet(int count) = 0;
    virtual void SetSuit(SuitItem& card) = 0;
    // Asks the server for the default suit.
    virtual void DefaultSuit() = 0;
    virtual void SumTextSuit(int count) = 0;
    // The worn suit's picture name; empty while the loadout has none.
    virtual std::string SuitPicture() const = 0;
    // Face skins have no counts; a loadout without them ignores these.
    virtual void SetTextureSkin(SkinItem& /*card*/) {}
    virtual void DefaultSkin() {}
    // The worn face skin's card; null while the loadout has none.
    virtual SkinItem* WornSkin() const { return nullptr; }

  protected:
    ~ItemLoadout() = default;
};

struct ItemPorts {
    // A rewarded video for an ad slot.
    std::function<void(int slot)> showAd;
    // The pop-up of the VIP pack that contains an item.
    std::function<void(engine::GameObject* popUp)> showVipPopUp;
    std::function<ItemLoadout*()> loadout;
    // The face-skin card of that name leaves the equipped state (a suit change took it off).
    std::function<void(const std::string& skin)> skinOnEquipCue;
    // The VIP list's pack at `entry` (counted from 0) is bought; nullopt for an entry the list
    // does not have.
    std::function<std::optional<bool>(int entry)> vipPackBuy;
    // The VIP list's pop-up of the pack at `entry`.
    std::function<void(int entry)> showPopUp2;
    // The friends party learns the loadout's face skin, suit and pet names (empty: none).
    std::function<void(const std::string& skin, const std::string& suit, const std::string& pet)>
        sendChangeSkin;
    // The account's avatar address becomes the worn suit. Unset: the session's account call,
    // skipped when the address already names it.
    std::function<void(const std::string& suit)> updateAvatar;
    // One RPC, the reply parsed; throws on a failed call or an unparsable reply. Unset: the
    // session's client, re-authenticating first when the session has lapsed.
    std::function<engine::Task<nlohmann::json>(std::string id, std::string payload)> rpc;

    // The turn acceptors of the mission wheel and the two event wheels: each sends segment + 1,
    // stores the server's prize in the wheel's `rewarded` and calls its `CallBackSpine`, or on a
    // failure ends the wheel's request and shows the error panel.
    std::function<void(int segment)> missionGetDailySpin;
    std::function<void(int segment)> eventGetDailySpin;
    std::function<void(int segment)> eventVer2GetDailySpin;
    // The coin shop's spin product and its store purchase; the server's grant comes back to the
    // paid wheel's `CallBackSpine`. `prizeNumber` is the segment + 1 the grant reports.
    struct SpinPurchase {
        std::string sku, price, packName, adTraceId;
        int prizeNumber = 0;
    };
    std::function<std::string()> spinSku;
    std::function<std::string()> spinPriceAmount;
    std::function<void(const SpinPurchase& purchase)> purchaseSpin;

    static ItemPorts& Current();
    engine::Task<nlohmann::json> Call(std::string id, std::string payload);
    ItemLoadout* Loadout() const { return loadout ? loadout() : nullptr; }
    void UpdateAvatar(const std::string& suit);
};

}  // namespace forest
