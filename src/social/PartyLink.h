#pragma once
// What the friends party reaches around it: the session (socket, client, own ids), the wallet's
// coin gate, the mode picker and the menu's overlay, the friends match join, the stored party id,
// the voice login and the equipped items with their catalogue. The base class reaches the scene's
// singletons; a test gives each simulated player its own link. Items live on a floor above
// social and come through `PartyItems`, a slot the scenes wire. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/Task.h"

namespace forest {

class AvatarParty;

// An accessory of the catalogue as the member slots show it: its picture and its layer.
struct PartySkinEntry {
    std::string texture;
    int typeTag = -1;  // `SkinTypeCategory`
};

// The equipped face skin, suit and pet names ("" for an empty slot).
struct PartyLoadout {
    std::string skin, suit, pet;
};

class PartyItems {
  public:
    virtual PartyLoadout Loadout() const = 0;
    // The picture address of a pet / the accessory entry of an item name; none when unknown.
    virtual std::optional<std::string> PetTexture(const std::string& petName) const = 0;
    virtual std::optional<PartySkinEntry> SkinEntry(const std::string& itemName) const = 0;

    static std::function<PartyItems*()>& Slot();
    static PartyItems* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~PartyItems() = default;
};

class PartyLink {
  public:
    virtual ~PartyLink() = default;

    // Session: null / none without one.
    virtual std::shared_ptr<backend::Socket> Socket();
    virtual backend::Client* Client();
    virtual std::optional<backend::Session> Session();
    // Awaits the re-login when the session has lapsed; goes on whatever it yields.
    virtual engine::Task<void> EnsureSession();
    virtual std::string OwnUserId();
    virtual std::string OwnUsername();

    // Coin gate: the coins, the friends table's fee (slot 4), the not-enough-currency panel.
    virtual double Coins();
    virtual int FriendsFee();
    virtual void ShowNoCurrency();

    // Mode picker and menu hub.
    virtual void ChangeToFriendsMode();
    virtual void HidePlayGame();
    virtual void ShowPlayGame();
    virtual void HideLoading();

    // The match hub joins the friends match by id.
    virtual engine::Task<bool> JoinToFriendsMatch(std::string matchId);

    // The stored setting "lastParty".
    virtual std::string StoredLastParty();
    virtual void StoreLastParty(const std::string& partyId);

    // Voice.
    virtual void VoiceLogin(const std::string& username);
    virtual void VoiceLogout();
    virtual void SpeakToVivox();
    // A slot now names its member: a voice participant that came before gets attached.
    virtual void VoiceSlotFilled(AvatarParty& slot);

    // Items, through the scene's slot; empty / none while there is none.
    virtual PartyLoadout Loadout();
    virtual std::optional<std::string> PetTexture(const std::string& petName);
    virtual std::optional<PartySkinEntry> SkinEntry(const std::string& itemName);

    static constexpr const char* kLastPartyKey = "lastParty";
    static constexpr int kFriendsFeeSlot = 4;
};

}  // namespace forest
