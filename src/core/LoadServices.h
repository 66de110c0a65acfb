#pragma once
// What the post-login load and the notification router hand to the owners of the replies in the
// floors above core: the shop, item, live-ops, friends and chat managers, the lobby hint and the
// settings page's reminder switch. Core owns this interface; until the owners exist the scene
// carries the recording stand-in `LoadStandIns` (below), which keeps every call in order, answers
// what the load reads back, and makes the server calls of the owners that make them.
// Names of one owner's operation that another owner also has carry the owner's name in front
// (`GiftSetConfig` is `SetConfig` of the gift screen). Main thread only.
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/ApiTypes.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

// The shop's receivers of the price list, the last-pack reply and the table configuration, with
// the fee slots the table configuration fills.
class ShopCatalogue {
  public:
    virtual void SetPackConfig(const nlohmann::json& goldResource) = 0;
    virtual void SetPackTag(const nlohmann::json& lastCoinPack) = 0;
    virtual void SetTableConfig(const nlohmann::json& coinErned, const nlohmann::json& coinFee) = 0;
    virtual int CoinFee(int slot) const = 0;

  protected:
    ~ShopCatalogue() = default;
};

// The friends lists' owner (a floor above core), wired by the scenes: the stand-in hands its
// friends calls to it when one is live.
class FriendsLoad {
  public:
    virtual void FriendsGet() = 0;
    virtual engine::Task<void> GetUserRequest() = 0;

    // The live owner, or null.
    static std::function<FriendsLoad*()>& Slot();
    static FriendsLoad* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~FriendsLoad() = default;
};

// The lobby hints' owner (a floor above core), wired by the scenes: the stand-in hands the
// first hint to it when one is live.
class LobbyHintOwner {
  public:
    virtual void StartMenu() = 0;

    // The live owner, or null.
    static std::function<LobbyHintOwner*()>& Slot();
    static LobbyHintOwner* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~LobbyHintOwner() = default;
};

// The friends party and its invitation pop-up (a floor above core), wired by the scenes: the
// stand-in hands the notification router's party calls to it when one is live.
class PartyLoad {
  public:
    virtual void SetInvitations(const backend::Notification& notification) = 0;
    virtual void KickMe() = 0;
    virtual bool inTheParty() const = 0;
    virtual std::vector<std::string> partyMember() const = 0;

    // The live owner, or null.
    static std::function<PartyLoad*()>& Slot();
    static PartyLoad* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~PartyLoad() = default;
};

class LoadServices {
  public:
    // The lobby hint (first hint of the menu tour).
    virtual void StartMenu() = 0;
    // The menu hub's suit shop for a first-time suit choice.
    virtual void ShowSuitRandomize() = 0;

    // Shop catalogue and offers. Errors reach the caller.
    virtual void SetPackConfig(const nlohmann::json& goldResource) = 0;
    virtual void SetPackTag(const nlohmann::json& lastCoinPack) = 0;
    virtual void SetTableConfig(const nlohmann::json& coinErned, const nlohmann::json& coinFee) = 0;
    virtual void SetVip(const nlohmann::json& vip, double nowTime) = 0;
    virtual void SetVipPack(const nlohmann::json& vipResource) = 0;
    // Absorbs its own errors.
    virtual void GetPromotion(const nlohmann::json& promotions) = 0;

    // Items, gifts and rewarded video. The server-calling ones keep once-flags of their own and
    // absorb their failures; the card builders' errors reach the caller.
    virtual void GetAdsConfig() = 0;
    virtual void GiftSetConfig(const nlohmann::json& spineRewardFree,
                               const nlohmann::json& spineRewardSpecial,
                               const nlohmann::json& dialyReward) = 0;
    virtual engine::Task<void> GiftGetDataDailyGift() = 0;
    virtual engine::Task<void> DailyGiftGetDataDailyGift() = 0;
    virtual engine::Task<bool> SetDice() = 0;
    virtual engine::Task<bool> SetPet() = 0;
    virtual engine::Task<bool> SetSuit() = 0;
    virtual engine::Task<bool> SetSkin() = 0;
    virtual void DiceInv(const nlohmann::json& reply) = 0;
    virtual void PetInv(const nlohmann::json& reply) = 0;
    virtual void SutInv(const nlohmann::json& reply) = 0;
    virtual void SkinInv(const nlohmann::json& reply) = 0;

    // Live events and missions. Errors reach the caller.
    virtual void EventGetEvent(const nlohmann::json& reply) = 0;
    virtual void EventVer2GetEvent(const nlohmann::json& reply) = 0;
    virtual void EventVer2GetEventAfterGame(const nlohmann::json& reply) = 0;
    virtual void GetMission(const nlohmann::json& reply) = 0;

    // Friends and parties.
    virtual void FriendsGet() = 0;
    virtual engine::Task<void> GetUserRequest() = 0;
    virtual void SetInvitations(const backend::Notification& notification) = 0;
    virtual void KickMe() = 0;
    virtual bool inTheParty() const = 0;
    virtual std::vector<std::string> partyMember() const = 0;

    // Chat. Errors reach the caller.
    virtual void ChatSetConfig(const nlohmann::json& chat) = 0;
    virtual void GeneratePack(const nlohmann::json& reply) = 0;

    // The settings page's reminder switch.
    virtual bool notiStatus() const = 0;

    // The owners in the scene now: a registered set, else the stand-in, else null.
    static LoadServices* Current();
    static void Register(LoadServices* services);
    // The shop's catalogue in the scene now, wired by the scene; null while there is none.
    static std::function<ShopCatalogue*()>& ShopSlot();
    static ShopCatalogue* Shop() { return ShopSlot() ? ShopSlot()() : nullptr; }

  protected:
    ~LoadServices() = default;
};

// The gift screen's and the seven-day calendar's own load steps. Until the scene wiring fills the
// slot (or while it finds no owner) the stand-in's calls below run instead.
class GiftLoadOwner {
  public:
    virtual void SetConfig(const nlohmann::json& spineRewardFree,
                           const nlohmann::json& spineRewardSpecial,
                           const nlohmann::json& dialyReward) = 0;
    virtual engine::Task<void> GetDataDailyGift() = 0;

  protected:
    ~GiftLoadOwner() = default;
};

class CalendarLoadOwner {
  public:
    virtual engine::Task<void> GetDataDailyGift() = 0;

  protected:
    ~CalendarLoadOwner() = default;
};

// The in-match chat catalogue's load steps: the prices and the owned packs. Until the scene
// wiring fills the slot (or while it finds no owner) the stand-in only records them.
class ChatLoadOwner {
  public:
    virtual void SetConfig(const nlohmann::json& chat) = 0;
    virtual void GeneratePack(const nlohmann::json& reply) = 0;

    static std::function<ChatLoadOwner*()>& Slot();
    static ChatLoadOwner* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~ChatLoadOwner() = default;
};

struct GiftLoadSlots {
    std::function<GiftLoadOwner*()> gift;
    std::function<CalendarLoadOwner*()> calendar;
    static GiftLoadSlots& Current();
    GiftLoadOwner* Gift() const { return gift ? gift() : nullptr; }
    CalendarLoadOwner* Calendar() const { return calendar ? calendar() : nullptr; }
};

// The VIP list's and the promotions' own load steps. Until the scene wiring fills the slot (or
// while it finds no owner) the stand-in only records them.
class OfferLoadOwner {
  public:
    virtual void SetVip(const nlohmann::json& vip, double nowTime) = 0;
    virtual void SetVipPack(const nlohmann::json& vipResource) = 0;
    // Absorbs its own errors.
    virtual void GetPromotion(const nlohmann::json& promotions) = 0;

  protected:
    ~OfferLoadOwner() = default;
};

struct OfferLoadSlots {
    std::function<OfferLoadOwner*()> offers;
    static OfferLoadSlots& Current();
    OfferLoadOwner* Offers() const { return offers ? offers() : nullptr; }
};

// The rewarded-video manager's configuration step. Until the scene wiring fills the slot (or
// while it finds no owner) the stand-in's recorded call runs instead.
class AdsLoadOwner {
  public:
    virtual void GetAdsConfig() = 0;

  protected:
    ~AdsLoadOwner() = default;
};

struct AdsLoadSlot {
    std::function<AdsLoadOwner*()> owner;
    static AdsLoadSlot& Current();
    AdsLoadOwner* Owner() const { return owner ? owner() : nullptr; }
};

// The event screens' and the mission's own load steps. Until the scene wiring fills a slot (or
// while it finds no owner) the stand-in only records the call.
class WinLadderLoadOwner {
  public:
    virtual void GetEvent(const nlohmann::json& reply) = 0;

  protected:
    ~WinLadderLoadOwner() = default;
};

class ItemEventLoadOwner {
  public:
    virtual void GetEvent(const nlohmann::json& reply) = 0;
    virtual void GetEventAfterGame(const nlohmann::json& reply) = 0;

  protected:
    ~ItemEventLoadOwner() = default;
};

class MissionLoadOwner {
  public:
    virtual void GetMission(const nlohmann::json& reply) = 0;

  protected:
    ~MissionLoadOwner() = default;
};

struct EventLoadSlots {
    std::function<WinLadderLoadOwner*()> winLadder;
    std::function<ItemEventLoadOwner*()> itemEvent;
    std::function<MissionLoadOwner*()> mission;
    static EventLoadSlots& Current();
    WinLadderLoadOwner* WinLadder() const { return winLadder ? winLadder() : nullptr; }
    ItemEventLoadOwner* ItemEvent() const { return itemEvent ? itemEvent() : nullptr; }
    MissionLoadOwner* Mission() const { return mission ? mission() : nullptr; }
};

class LoadStandIns : public engine::Singleton<LoadStandIns>, public LoadServices {
  public:
    // Every call, by operation name, in order; the last argument of each operation.
    std::vector<std::string> calls;
    std::map<std::string, nlohmann::json> lastArgument;
    // Operations named here raise an error instead.
    std::set<std::string> failing;

    // Table entry fees by slot, while no shop catalogue is in the scene; slots 0 to 3 come from
    // "city1", "city2", "city4", "city6".
    std::array<int, 8> coinFee{};
    // The fee at a slot (0 to 7) from the shop's catalogue, else from `coinFee`.
    int CoinFee(int slot) const;
    bool party = false;
    std::vector<std::string> members;
    bool reminders = true;
    int kickMeCalls = 0;
    // The face-skin shop's build and inventory steps, filled by the scene wiring when it has one.
    std::function<engine::Task<bool>()> setSkin;
    std::function<void(const nlohmann::json&)> skinInv;
    // The dice, pet and suit shops' build and inventory steps, likewise.
    std::function<engine::Task<bool>()> setDice, setPet, setSuit;
    std::function<void(const nlohmann::json&)> diceInv, petInv, sutInv;

    int Count(const std::string& operation) const;

    void StartMenu() override;
    void ShowSuitRandomize() override;
    void SetPackConfig(const nlohmann::json& goldResource) override;
    void SetPackTag(const nlohmann::json& lastCoinPack) override;
    void SetTableConfig(const nlohmann::json& coinErned, const nlohmann::json& coinFee) override;
    void SetVip(const nlohmann::json& vip, double nowTime) override;
    void SetVipPack(const nlohmann::json& vipResource) override;
    void GetPromotion(const nlohmann::json& promotions) override;
    void GetAdsConfig() override;
    void GiftSetConfig(const nlohmann::json& spineRewardFree,
                       const nlohmann::json& spineRewardSpecial,
                       const nlohmann::json& dialyReward) override;
    engine::Task<void> GiftGetDataDailyGift() override;
    engine::Task<void> DailyGiftGetDataDailyGift() override;
    engine::Task<bool> SetDice() override;
    engine::Task<bool> SetPet() override;
    engine::Task<bool> SetSuit() override;
    engine::Task<bool> SetSkin() override;
    void DiceInv(const nlohmann::json& reply) override;
    void PetInv(const nlohmann::json& reply) override;
    void SutInv(const nlohmann::json& reply) override;
    void SkinInv(const nlohmann::json& reply) override;
    void EventGetEvent(const nlohmann::json& reply) override;
    void EventVer2GetEvent(const nlohmann::json& reply) override;
    void EventVer2GetEventAfterGame(const nlohmann::json& reply) override;
    void GetMission(const nlohmann::json& reply) override;
    void FriendsGet() override;
    engine::Task<void> GetUserRequest() override;
    void SetInvitations(const backend::Notification& notification) override;
    void KickMe() override;
    bool inTheParty() const override;
    std::vector<std::string> partyMember() const override;
    void ChatSetConfig(const nlohmann::json& chat) override;
    void GeneratePack(const nlohmann::json& reply) override;
    bool notiStatus() const override { return reminders; }

  private:
    void Record(const std::string& operation, const nlohmann::json& argument = nullptr);
    engine::Task<bool> Cards(std::string operation, bool& built);
    // A once-per-scene server call of an owner: the reply is recorded under the operation.
    engine::Task<void> ServerOnce(std::string operation, std::string rpc, bool& received);

    std::set<std::string> friendRows_;  // senders with a request row
    bool adsReceived_ = false, giftReceived_ = false, dailyGiftReceived_ = false;
    bool diceBuilt_ = false, petBuilt_ = false, suitBuilt_ = false, skinBuilt_ = false;
};

}  // namespace forest
