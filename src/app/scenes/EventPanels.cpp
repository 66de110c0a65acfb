#include "app/scenes/EventPanels.h"

#include "core/LoadServices.h"
#include "engine/Log.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/Item.h"
#include "items/ItemPorts.h"
#include "items/PetItem.h"
#include "items/PetManager.h"
#include "items/SpinWheel.h"
#include "items/SuitItem.h"
#include "items/SuitManager.h"
#include "liveops/EventManager.h"
#include "liveops/EventManagerPorts.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

// The event screens share the lobby's event wheel.
SpinWheel* EventWheel() {
    auto* gift = Gift::Instance();
    return gift ? gift->spineEvent.TryGet() : nullptr;
}

}  // namespace

void WireEventPorts() {
    auto& ports = EventPorts::Current();
    ports.cardPicture = [](RewardKind kind, const std::string& name) -> std::optional<std::string> {
        switch (kind) {
            case RewardKind::Pet:
                if (auto* shop = PetManager::Instance())
                    if (auto* card = shop->Find(name)) return card->pet.petFront;
                break;
            case RewardKind::Dice:
                if (auto* shop = DiceManager::Instance())
                    if (auto* card = shop->Find(name)) return card->diceName;
                break;
            case RewardKind::Suit:
                if (auto* shop = SuitManager::Instance())
                    if (auto* card = shop->Find(name)) return card->itemName;
                break;
            default:
                break;
        }
        return std::nullopt;
    };
    ports.grantCard = [](RewardKind kind, const std::string& name, int sum) {
        switch (kind) {
            case RewardKind::Pet:
                if (auto* shop = PetManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetPetInventory(sum), true;
                break;
            case RewardKind::Dice:
                if (auto* shop = DiceManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetDiceInventory(sum), true;
                break;
            case RewardKind::Suit:
                if (auto* shop = SuitManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetPetInventory(sum), true;
                break;
            default:
                break;
        }
        return false;
    };
    ports.wheelTurn = [](EventScreenId, int rewarded) {
        if (auto* wheel = EventWheel()) {
            wheel->rewarded = rewarded;
            wheel->CallBackSpine();
        }
    };
    ports.wheelFailed = [](EventScreenId) {
        if (auto* wheel = EventWheel()) wheel->EndFailedRequest();
    };
    ports.matchMakerEvent = [](const std::string& table) {
        if (auto* hub = NakamaManager::Inst.TryGet())
            hub->MatchMakerEvent(table);
        else
            engine::log().warn("no match hub for event table {}", table);
    };

    auto& itemPorts = ItemPorts::Current();
    itemPorts.eventGetDailySpin = [](int segment) {
        if (auto* screen = EventManager::Instance()) screen->GetDailySpin(segment);
    };
    itemPorts.eventVer2GetDailySpin = [](int segment) {
        if (auto* screen = EventManagerVer2::Instance()) screen->GetDailySpin(segment);
    };

    auto& load = EventLoadSlots::Current();
    load.winLadder = []() -> WinLadderLoadOwner* { return EventManager::Instance(); };
    load.itemEvent = []() -> ItemEventLoadOwner* { return EventManagerVer2::Instance(); };
}

}  // namespace forest
