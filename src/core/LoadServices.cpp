#include "core/LoadServices.h"

#include <stdexcept>

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "engine/Log.h"

namespace forest {

namespace {
// Not owned: a registered set has to stay alive until Register is called again with another set or
// null.
LoadServices* gRegistered = nullptr;

// A slot of `fees` by table name.
constexpr std::pair<const char*, int> kFeeSlots[] = {
    {"city1", 0}, {"city2", 1}, {"city4", 2}, {"city6", 3}};
}  // namespace

// Returned by reference so that the scene wiring can assign the look-up. Being a function-local
// static, the slot exists by the time the first caller reaches it, even during static
// initialisation.
std::function<FriendsLoad*()>& FriendsLoad::Slot() {
    static std::function<FriendsLoad*()> slot;
    return slot;
}

LoadServices* LoadServices::Current() {
    if (gRegistered) return gRegistered;
    return LoadStandIns::Instance();
}

void LoadServices::Register(LoadServices* services) {
    gRegistered = services;
}

std::function<ShopCatalogue*()>& LoadServices::ShopSlot() {
    static std::function<ShopCatalogue*()> slot;
    return slot;
}

// The range check comes before the shop look-up, so the shop is not asked about a slot outside 0
// to 7. Slot 8 reads 0 with or without a shop.
int LoadStandIns::CoinFee(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(coinFee.size())) return 0;
    if (auto* shop = Shop()) return shop->CoinFee(slot);
    return coinFee[static_cast<std::size_t>(slot)];
}

OfferLoadSlots& OfferLoadSlots::Current() {
    static OfferLoadSlots slots;
    return slots;
}

std::function<ChatLoadOwner*()>& ChatLoadOwner::Slot() {
    static std::function<ChatLoadOwner*()> slot;
    return slot;
}

GiftLoadSlots& GiftLoadSlots::Current() {
    static GiftLoadSlots slots;
    return slots;
}

AdsLoadSlot& AdsLoadSlot::Current() {
    static AdsLoadSlot slot;
    return slot;
}

EventLoadSlots& EventLoadSlots::Current() {
    static EventLoadSlots slots;
    return slots;
}

std::function<PartyLoad*()>& PartyLoad::Slot() {
    static std::function<PartyLoad*()> slot;
    return slot;
}

int LoadStandIns::Count(const std::string& operation) const {
    int n = 0;
    for (const auto& c : calls) n += c == operation ? 1 : 0;
    return n;
}

// The call and its argument are stored before the throw, so a failing operation still shows up in
// Count. Callers record before they forward, so the throw also keeps the owner from being called,
// except in GetPromotion, which catches it.
void LoadStandIns::Record(const std::string& operation, const nlohmann::json& argument) {
    calls.push_back(operation);
    lastArgument[operation] = argument;
    if (failing.count(operation)) throw std::runtime_error(operation + " failed");
}

std::function<LobbyHintOwner*()>& LobbyHintOwner::Slot() {
    static std::function<LobbyHintOwner*()> slot;
    return slot;
}

void LoadStandIns::StartMenu() {
    Record("StartMenu");
    if (auto* hints = LobbyHintOwner::Current()) hints->StartMenu();
}

void LoadStandIns::ShowSuitRandomize() {
    Record("ShowSuitRandomize");
}

void LoadStandIns::SetPackConfig(const nlohmann::json& goldResource) {
    Record("SetPackConfig", goldResource);
    if (auto* shop = Shop()) shop->SetPackConfig(goldResource);
}

void LoadStandIns::SetPackTag(const nlohmann::json& lastCoinPack) {
    Record("SetPackTag", lastCoinPack);
    if (auto* shop = Shop()) shop->SetPackTag(lastCoinPack);
}

void LoadStandIns::SetTableConfig(const nlohmann::json& coinErned, const nlohmann::json& fees) {
    Record("SetTableConfig", nlohmann::json{{"CoinErned", coinErned}, {"CoinFee", fees}});
    if (auto* shop = Shop()) {
        shop->SetTableConfig(coinErned, fees);
        return;
    }
    // Reached only without a shop; the local fee table is filled from here on.
    if (!fees.is_object()) throw std::runtime_error("CoinFee is not an object");
    for (const auto& [table, slot] : kFeeSlots) {
        auto entry = fees.find(table);
        if (entry == fees.end() || !entry->is_object()) continue;
        auto status = entry->find("status");
        // A table that is absent or switched off is skipped, not zeroed, so its slot keeps the fee
        // from an earlier configuration. For example, {"city4": {"status": true, "Fee": 250.9}}
        // writes 250 to slot 2 and leaves slots 0, 1 and 3 as they were.
        if (status == entry->end() || !status->is_boolean() || !status->get<bool>()) continue;
        // A fraction is cut off; a missing or non-numeric fee reads 0.
        auto fee = entry->find("Fee");
        const int value =
            fee != entry->end() && fee->is_number() ? static_cast<int>(fee->get<double>()) : 0;
        coinFee[static_cast<std::size_t>(slot)] = value;
    }
}

void LoadStandIns::SetVip(const nlohmann::json& vip, double nowTime) {
    Record("SetVip", nlohmann::json{{"vip", vip}, {"nowTime", nowTime}});
    if (auto* offers = OfferLoadSlots::Current().Offers()) offers->SetVip(vip, nowTime);
}

void LoadStandIns::SetVipPack(const nlohmann::json& vipResource) {
    Record("SetVipPack", vipResource);
    if (auto* offers = OfferLoadSlots::Current().Offers()) offers->SetVipPack(vipResource);
}

void LoadStandIns::GetPromotion(const nlohmann::json& promotions) {
    // Only the recording is guarded: a failure raised there is logged and the owner still receives
    // the promotions.
    try {
        Record("GetPromotion", promotions);
    } catch (const std::exception& e) {
        engine::log().error("GetPromotion: {}", e.what());
    }
    if (auto* offers = OfferLoadSlots::Current().Offers()) offers->GetPromotion(promotions);
}

engine::Task<void> LoadStandIns::ServerOnce(std::string operation, std::string rpc,
                                            bool& received) {
    // Logged ahead of the flag check, so Count includes repeat calls that send nothing.
    calls.push_back(operation);
    if (received) co_return;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager");
        auto reply = co_await session->RpcJson(rpc);
        lastArgument[operation] = reply;
        // Set only after the reply has arrived, so a failed call leaves the flag false and the
        // next call tries again.
        received = true;
    } catch (const std::exception& e) {
        engine::log().error("{}: {}", operation, e.what());
        if (auto* menu = GamePorts::Menu()) {
            menu->HideLoading();
            menu->ShowError();
        }
    }
}

void LoadStandIns::GetAdsConfig() {
    if (auto* ads = AdsLoadSlot::Current().Owner()) {
        calls.push_back("GetAdsConfig");
        ads->GetAdsConfig();
        return;
    }
    engine::Forget(ServerOnce("GetAdsConfig", "configeVideoAds", adsReceived_));
}

void LoadStandIns::GiftSetConfig(const nlohmann::json& spineRewardFree,
                                 const nlohmann::json& spineRewardSpecial,
                                 const nlohmann::json& dialyReward) {
    Record("GiftSetConfig", nlohmann::json{{"spineRewardFree", spineRewardFree},
                                           {"spineRewardSpecial", spineRewardSpecial},
                                           {"DialyReward", dialyReward}});
    if (auto* gift = GiftLoadSlots::Current().Gift())
        gift->SetConfig(spineRewardFree, spineRewardSpecial, dialyReward);
}

engine::Task<void> LoadStandIns::GiftGetDataDailyGift() {
    if (auto* gift = GiftLoadSlots::Current().Gift()) {
        calls.push_back("GiftGetDataDailyGift");
        return gift->GetDataDailyGift();
    }
    return ServerOnce("GiftGetDataDailyGift", "getDailyGift", giftReceived_);
}

engine::Task<void> LoadStandIns::DailyGiftGetDataDailyGift() {
    if (auto* calendar = GiftLoadSlots::Current().Calendar()) {
        calls.push_back("DailyGiftGetDataDailyGift");
        return calendar->GetDataDailyGift();
    }
    return ServerOnce("DailyGiftGetDataDailyGift", "get7DailyGift", dailyGiftReceived_);
}

// The flag is set before recording, so only the first run can fail. With "SetDice" in the failing
// set, the first run throws, the second returns true, and the log holds one entry.
engine::Task<bool> LoadStandIns::Cards(std::string operation, bool& built) {
    const bool first = !built;
    built = true;
    if (first) Record(operation);
    co_return true;
}

// With a builder wired in, the flag only limits the log to one entry; the builder itself runs on
// every call, and the failing set is not consulted. The pet, suit and skin versions below work the
// same way, each with its own flag.
engine::Task<bool> LoadStandIns::SetDice() {
    if (!setDice) return Cards("SetDice", diceBuilt_);
    if (!diceBuilt_) calls.push_back("SetDice");
    diceBuilt_ = true;
    return setDice();
}
engine::Task<bool> LoadStandIns::SetPet() {
    if (!setPet) return Cards("SetPet", petBuilt_);
    if (!petBuilt_) calls.push_back("SetPet");
    petBuilt_ = true;
    return setPet();
}
engine::Task<bool> LoadStandIns::SetSuit() {
    if (!setSuit) return Cards("SetSuit", suitBuilt_);
    if (!suitBuilt_) calls.push_back("SetSuit");
    suitBuilt_ = true;
    return setSuit();
}
engine::Task<bool> LoadStandIns::SetSkin() {
    if (!setSkin) return Cards("SetSkin", skinBuilt_);
    if (!skinBuilt_) calls.push_back("SetSkin");
    skinBuilt_ = true;
    return setSkin();
}

// An operation in the failing set throws in Record, so the reply does not reach the inventory
// step. An unfilled step leaves the reply recorded only.
void LoadStandIns::DiceInv(const nlohmann::json& reply) {
    Record("DiceInv", reply);
    if (diceInv) diceInv(reply);
}
void LoadStandIns::PetInv(const nlohmann::json& reply) {
    Record("PetInv", reply);
    if (petInv) petInv(reply);
}
void LoadStandIns::SutInv(const nlohmann::json& reply) {
    Record("SutInv", reply);
    if (sutInv) sutInv(reply);
}
void LoadStandIns::SkinInv(const nlohmann::json& reply) {
    Record("SkinInv", reply);
    if (skinInv) skinInv(reply);
}
void LoadStandIns::EventGetEvent(const nlohmann::json& reply) {
    Record("EventGetEvent", reply);
    if (auto* owner = EventLoadSlots::Current().WinLadder()) owner->GetEvent(reply);
}
void LoadStandIns::EventVer2GetEvent(const nlohmann::json& reply) {
    Record("EventVer2GetEvent", reply);
    if (auto* owner = EventLoadSlots::Current().ItemEvent()) owner->GetEvent(reply);
}
// Shares its owner with EventVer2GetEvent but calls a different method on it.
void LoadStandIns::EventVer2GetEventAfterGame(const nlohmann::json& reply) {
    Record("EventVer2GetEventAfterGame", reply);
    if (auto* owner = EventLoadSlots::Current().ItemEvent()) owner->GetEventAfterGame(reply);
}
void LoadStandIns::GetMission(const nlohmann::json& reply) {
    Record("GetMission", reply);
    if (auto* owner = EventLoadSlots::Current().Mission()) owner->GetMission(reply);
}
void LoadStandIns::ChatSetConfig(const nlohmann::json& chat) {
    Record("ChatSetConfig", chat);
    if (auto* owner = ChatLoadOwner::Current()) owner->SetConfig(chat);
}
void LoadStandIns::GeneratePack(const nlohmann::json& reply) {
    Record("GeneratePack", reply);
    if (auto* owner = ChatLoadOwner::Current()) owner->GeneratePack(reply);
}

void LoadStandIns::FriendsGet() {
    calls.push_back("FriendsGet");
    if (auto* owner = FriendsLoad::Current()) return owner->FriendsGet();
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) return;
    // Friends, received requests and blocked users, each its own listing.
    for (int state : {0, 2, 3}) {
        // The tasks are detached and their lists are not used here.
        engine::Forget(session->Client().ListFriendsAsync(*session->Session, state, 100));
    }
}

engine::Task<void> LoadStandIns::GetUserRequest() {
    calls.push_back("GetUserRequest");
    if (auto* owner = FriendsLoad::Current()) {
        co_await owner->GetUserRequest();
        co_return;
    }
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return;
    auto list = co_await session->Client().ListFriendsAsync(*session->Session, 2, 100);
    for (const auto& edge : list.friends) {
        // insert reports false for an id already in the set, so each sender is announced once in
        // the life of this object. If one listing holds senders A and B and the next holds A, B
        // and C, the router is called twice and then once.
        if (!friendRows_.insert(edge.user.id).second) continue;
        if (auto* router = NotificationManager::Instance()) router->FriendsRequest();
    }
}

// The JSON built here is just for the record; the owner gets the notification itself.
void LoadStandIns::SetInvitations(const backend::Notification& notification) {
    Record("SetInvitations", nlohmann::json{{"id", notification.id},
                                            {"code", notification.code},
                                            {"content", notification.content}});
    if (auto* owner = PartyLoad::Current()) owner->SetInvitations(notification);
}

void LoadStandIns::KickMe() {
    // Counted before Record, which may throw; in that case the party fields below stay unchanged
    // and the owner is not told.
    ++kickMeCalls;
    Record("KickMe");
    party = false;
    members.clear();
    if (auto* owner = PartyLoad::Current()) owner->KickMe();
}

// A live owner's answer replaces the local field, even when the two differ.
bool LoadStandIns::inTheParty() const {
    if (auto* owner = PartyLoad::Current()) return owner->inTheParty();
    return party;
}

std::vector<std::string> LoadStandIns::partyMember() const {
    if (auto* owner = PartyLoad::Current()) return owner->partyMember();
    return members;
}

}  // namespace forest
