/*
 * Builds the suit cards, applies the server's inventory to them and carries out equip requests.
 * SetSuit has to run before SutInv, since ownership and worn names are matched against the cards
 * in `suits`. SutInv marks the worn suit or opens the first-suit picker, and then orders the row.
 * Requests run as detached tasks behind the loading overlay, and their replies come back through
 * CallBackUse or straight to ApplyEquipNames.
 */
#include "items/SuitManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/SuitConfig.h"
#include "match/MessageUse.h"
#include "ui/MenuManager.h"

namespace forest {

namespace {

// Slot 3 lands at x = 750. Moving the card to the end of its siblings makes sibling order follow
// the order of the calls, so callers must place cards from left to right.
void Place(engine::Transform& t, int slot) {
    t.SetLocalScale({1, 1, 1});
    auto p = t.localPosition();
    t.SetLocalPosition({SuitManager::kSpacing * static_cast<float>(slot), p.y, p.z});
    t.SetAsLastSibling();
}

// Parameters are taken by value because the task outlives its caller. The image is looked up only
// after the load, as it may have been destroyed meanwhile; a failed load keeps the old picture.
engine::Task<void> LoadInto(engine::Ref<engine::Image> image, std::string sprite) {
    auto loaded = co_await engine::AssetCatalogue::LoadSpriteAsync(sprite);
    if (!loaded) co_return;
    if (auto* target = image.TryGet()) target->SetSprite(loaded);
}

enum class Reply { Buy, Equip, Default };

// Sends one request and routes its reply. An equip reply goes to CallBackUse, which lifts the
// overlay itself; other replies, or an equip reply arriving after the manager is gone, are
// finished here. The manager is fetched after the wait for that reason, and rpc is not moved
// because the error handler still needs it.
engine::Task<void> RunRequest(std::string rpc, std::string payload, Reply kind) {
    family::Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call(rpc, std::move(payload));
        auto* manager = SuitManager::Instance();
        if (manager != nullptr && kind == Reply::Equip) {
            manager->CallBackUse(reply);
        } else {
            family::Overlay(false);
            if (family::TextMember(reply, "Error") == "error")
                family::ShowError();
            else if (manager != nullptr)
                manager->ApplyEquipNames(reply);
        }
    } catch (const std::exception& e) {
        family::Failed(rpc, e);
    }
}

}  // namespace

void SuitManager::Load(engine::Ref<engine::Image> image, std::string sprite) {
    if (!image || sprite.empty()) return;
    engine::Forget(LoadInto(std::move(image), std::move(sprite)));
}

engine::Task<bool> SuitManager::SetSuit() {
    if (_petGenerate) co_return true;
    auto* config = SuitConfig::Instance();
    const std::vector<Suit> records = config ? config->suit : std::vector<Suit>{};
    int index = 0;
    for (const Suit& record : records) {
        auto* card = engine::Object::Instantiate<SuitItem>(itemTemplate, parent.TryGet());
        if (card == nullptr) throw std::runtime_error("suit card template has no card");
        card->SetPet(record, index++);
        suits.emplace_back(card);
        Place(*card->transform(), _count);
        // A hidden card stays in `suits` but takes no slot: for shown, hidden, shown the positions
        // are 0, 250 and 250.
        if (card->HiddenAtBuild())
            card->gameObject()->SetActive(false);
        else
            ++_count;
    }
    _petGenerate = true;
    co_return true;
}

SuitItem* SuitManager::Find(const std::string& itemName) const {
    return family::Find(suits, itemName);
}

void SuitManager::SutInv(const nlohmann::json& list) {
    auto worn = family::ApplyOwnership(suits, list, "SuitUsed", [](SuitItem& card, int n) {
        card.SetPetInventory(n);
        // Any nonzero grant reveals a suit that the catalogue keeps out of the shop.
        if (n != 0 && card.HiddenAtBuild()) card.gameObject()->SetActive(true);
    });
    for (const auto& id : worn) {
        if (auto* card = Find(id)) card->EquipCue();
        // Set even when no card matches the name, so a worn suit outside the catalogue does not
        // open the picker.
        used = true;
    }
    if (!used) {
        int shown = 0;
        for (const auto& ref : suits) {
            if (shown == kPickerArrows) break;
            if (auto* card = ref.TryGet()) {
                card->ShowArrow();
                ++shown;
            }
        }
        pickerOpen_ = true;
        if (auto* menu = MenuManager::Instance()) menu->ShowSuitRandomize();
    }
    SetOrderSuit();
}

// With no suit worn, owned cards come first; otherwise the worn card leads and the rest follow by
// ascending sort number.
bool SuitManager::Before(const SuitItem& a, const SuitItem& b, bool worn) {
    if (!worn) return a.used && !b.used;
    if (a.equip != b.equip) return a.equip;
    return a.sort < b.sort;
}

void SuitManager::SetOrderSuit() {
    ++setOrderSuitCalls;
    if (auto* loadout = ItemPorts::Current().Loadout()) {
        const std::string picture = loadout->SuitPicture();
        if (!picture.empty()) Load(Image, picture);
    }
    // Cleared before the cards move; SetChild must come after the last card is placed so that it
    // sees the final order.
    if (auto* scroll = scrollDice.TryGet()) scroll->isSet = false;
    const bool worn = used;
    // Ties keep catalogue order.
    std::stable_sort(suits.begin(), suits.end(), [worn](const auto& x, const auto& y) {
        const SuitItem* a = x.TryGet();
        const SuitItem* b = y.TryGet();
        // Dead references go to the end, and two dead ones compare as equal, which keeps the
        // ordering valid for the sort.
        if (a == nullptr || b == nullptr) return a != nullptr;
        if (Before(*a, *b, worn)) return true;
        if (Before(*b, *a, worn)) return false;
        // The list is sorted in place on each pass, so a stable sort alone would keep the previous
        // order; the stored index brings back the catalogue's.
        return a->CatalogueIndex() < b->CatalogueIndex();
    });
    int k = 0;
    for (const auto& ref : suits) {
        auto* card = ref.TryGet();
        if (card == nullptr) continue;
        // Hidden cards keep their turn among the siblings but use up no slot, so the visible row
        // has no gaps.
        if (!card->gameObject()->activeSelf())
            card->transform()->SetAsLastSibling();
        else
            Place(*card->transform(), k++);
    }
    if (auto* scroll = scrollDice.TryGet()) scroll->SetChild();
}

void SuitManager::BuySuits(SuitItem& card, int price) {
    // The purchase outlives this call, so it gets a Ref instead of the plain reference.
    engine::Forget(family::RunBuy<SuitKind>(engine::Ref<SuitItem>(&card), price));
}

void SuitManager::Use(SuitItem& card, bool isVip) {
    MessageUse message(card.ItemName(), isVip);
    engine::Forget(RunRequest("changeSuit2", MessageUse::ToJson(message), Reply::Equip));
}

void SuitManager::UseDef() {
    engine::Forget(RunRequest("changeSuitDef", {}, Reply::Default));
}

void SuitManager::CallBackUse(const nlohmann::json& reply) {
    family::Overlay(false);
    if (family::TextMember(reply, "Error") == "error") {
        family::ShowError();  // the picker stays open
        return;
    }
    // Done only for an accepted reply, so a refused change leaves the worn marks and the avatar as
    // they were.
    ApplyEquipNames(reply);
    engine::log().info("changeSuit2 reply: {}", reply.dump());
    if (pickerOpen_) CloseFirstSuitPicker();
    auto* menu = MenuManager::Instance();
    if (auto* back = menu ? menu->suitBackButton.TryGet() : nullptr) back->SetActive(true);
}

// Only the first choice closes the picker; a stored tutorial step past it is kept.
void SuitManager::CloseFirstSuitPicker() {
    pickerOpen_ = false;
    // Goes through all the cards because SutInv reorders the list after showing the arrows, so the
    // marked ones need not be the first four.
    for (const auto& ref : suits)
        if (auto* card = ref.TryGet(); card && card->arrow) card->arrow->SetActive(false);
    if (auto* menu = MenuManager::Instance()) menu->ShowBackSuit();
    if (!TutorialAtLeast(kTutorialSuitChosen)) SetTutorialProgress(kTutorialSuitChosen);
}

void SuitManager::ApplyEquipNames(const nlohmann::json& reply) {
    family::MoveEquipped<SuitItem>([this](const std::string& n) { return Find(n); }, reply,
                                   "lastSuit", "newSuit");
    const std::string newSuit = family::TextMember(reply, "newSuit");
    // The avatar follows only a name that has a card; a reply without a known new suit leaves it
    // unchanged.
    if (Find(newSuit) != nullptr) ItemPorts::Current().UpdateAvatar(newSuit);
    const std::string lastSkin = family::TextMember(reply, "lastSkin");
    if (!lastSkin.empty())
        if (auto& skin = ItemPorts::Current().skinOnEquipCue) skin(lastSkin);
}

}  // namespace forest
