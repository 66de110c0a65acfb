#include "items/PetManager.h"

#include <stdexcept>

#include "engine/AssetCatalogue.h"
#include "engine/Object.h"
#include "items/PetConfig.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "match/MessageUse.h"

namespace forest {

namespace {

engine::Task<void> LoadInto(engine::Ref<engine::Image> image, std::string sprite) {
    auto loaded = co_await engine::AssetCatalogue::LoadSpriteAsync(sprite);
    if (!loaded) co_return;  // logged by the catalogue; the image keeps its picture
    if (auto* target = image.TryGet()) target->SetSprite(loaded);
}

}  // namespace

void PetManager::Load(engine::Ref<engine::Image> image, std::string sprite) {
    if (!image || sprite.empty()) return;
    engine::Forget(LoadInto(std::move(image), std::move(sprite)));
}

engine::Task<bool> PetManager::SetPet() {
    if (_petGenerate) co_return true;
    auto* config = PetConfig::Instance();
    const std::vector<Pet> records = config ? config->pet : std::vector<Pet>{};
    for (const Pet& record : records) {
        auto* card = engine::Object::Instantiate<PetItem>(itemTemplate, petParent.TryGet());
        if (card == nullptr) throw std::runtime_error("pet card template has no card");
        card->SetPet(record, _count);
        pets.emplace_back(card);
        auto* t = card->transform();
        t->SetLocalScale({1, 1, 1});
        auto p = t->localPosition();
        t->SetLocalPosition({kSpacing * static_cast<float>(_count), p.y, p.z});
        t->SetAsLastSibling();
        ++_count;
    }
    _petGenerate = true;
    co_return true;
}

PetItem* PetManager::Find(const std::string& itemName) const {
    return family::Find(pets, itemName);
}

void PetManager::PetInv(const nlohmann::json& list) {
    auto equipped = family::ApplyOwnership(pets, list, "PetUsed",
                                           [](PetItem& card, int n) { card.SetPetInventory(n); });
    for (const auto& id : equipped)
        if (auto* card = Find(id)) card->EquipCue();
    SetOrderPet();
}

// Pets keep catalogue order and their build positions.
void PetManager::SetOrderPet() {
    ++setOrderPetCalls;
    if (auto* scroll = scrollDice.TryGet()) {
        scroll->isSet = false;
        scroll->SetChild();
    }
}

void PetManager::BuyPets(PetItem& card, int price) {
    engine::Forget(family::RunBuy<PetKind>(engine::Ref<PetItem>(&card), price));
}

void PetManager::Use(PetItem& card, bool unEquip, bool isVip) {
    MessageUse message(unEquip ? std::string() : card.ItemName(), isVip);
    engine::Forget(family::RunUse<PetKind>("changePet2", MessageUse::ToJson(message)));
}

void PetManager::CallBackUse(const nlohmann::json& reply) {
    family::CallBackUse<PetKind>(reply);
}

void PetManager::ApplyEquipNames(const nlohmann::json& reply) {
    family::MoveEquipped<PetItem>([this](const std::string& n) { return Find(n); }, reply,
                                  "lastPet", "newPet");
}

void PetManager::SetTexture(const std::string& picture, const std::string& special) {
    Load(petImage, picture);
    if (auto* label = specialText.TryGet()) label->SetText(special);
    if (auto* holder = specialTextObject.TryGet()) {
        holder->SetActive(false);  // shown again so its showing animation restarts
        holder->SetActive(true);
    }
}

}  // namespace forest
