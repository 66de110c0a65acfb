/*
 * Draws one member of a party: name, character, accessory and pet. Both SetAvatarAndName forms go
 * through Fill, which sets the name and id, loads the character, then asks the server for the
 * loadout and passes it to SetTextureDice; ChangeAvatarSkin reaches the same drawing code without
 * that request. KickUser removes the member by the presence that SetAvatarAndNameHost stored, so
 * that form must have run first.
 */
#include "social/AvatarParty.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "match/NakamaManager.h"
#include "social/FriendsRows.h"
#include "social/PartyManager.h"
#include "social/RosterItem.h"

namespace forest {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

template <class T>
void SetLayerActive(const engine::Ref<T>& layer, bool active) {
    if (auto* l = layer.TryGet()) l->gameObject()->SetActive(active);
}

// Built outside the coroutines: GCC 12 mishandles brace-built JSON inside one.
std::string UserIdPayload(const std::string& userId) {
    return nlohmann::json{{"userId", userId}}.dump();
}

// A missing or non-string value reads as empty, which SetTextureDice takes as no pet or no
// accessory.
std::string Member(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

}  // namespace

void AvatarParty::HideLayers() {
    SetLayerActive(hat, false);
    SetLayerActive(glasses, false);
    SetLayerActive(mask, false);
    SetLayerActive(mustache, false);
}

engine::Ref<engine::SpriteRenderer> AvatarParty::Layer(SkinTypeCategory category) const {
    switch (category) {
        case SkinTypeCategory::Glasses:
            return glasses;
        case SkinTypeCategory::Mask:
            return mask;
        case SkinTypeCategory::Hat:
            return hat;
        case SkinTypeCategory::Mustache:
            return mustache;
    }
    // Reached for a value outside the four categories; SetLayerActive does nothing with the empty
    // reference.
    return nullptr;
}

engine::Task<void> AvatarParty::SetAvatarAndName(std::string player, std::string suit,
                                                 std::string username, std::string userId) {
    co_await Fill(std::move(player), std::move(suit), std::move(username), std::move(userId),
                  false);
}

engine::Task<void> AvatarParty::SetAvatarAndNameHost(std::string player, std::string suit,
                                                     std::string username,
                                                     backend::UserPresence presence,
                                                     std::string userId) {
    userPresence = std::move(presence);
    co_await Fill(std::move(player), std::move(suit), std::move(username), std::move(userId), true);
}

engine::Task<void> AvatarParty::Fill(std::string player, std::string suit, std::string name,
                                     std::string id, bool host) {
    if (auto* item = rosterItem.TryGet()) {
        item->slot = this;
        SetActive(item->loading, true);
        if (auto* button = item->muteButton.TryGet()) button->gameObject()->SetActive(false);
    }
    // Set before the first wait, because SetAvatarParty builds its request from the userId member.
    username = std::move(name);
    userId = std::move(id);
    active = true;
    if (auto* label = playerName.TryGet()) label->SetText(ShownPlayerName(player));
    HideLayers();
    // Shown for the host form, which has stored the presence KickUser needs.
    SetActive(kick, host);
    // The catch keeps a failed character load inside the slot: the name stays, and the loadout
    // request is skipped.
    try {
        co_await LoadFront(rendererSuit, NakamaManager::ChacraterString(suit));
        co_await SetAvatarParty();
    } catch (const std::exception& e) {
        engine::log().warn("party slot: fill of {} ended: {}", username, e.what());
    }
}

engine::Task<void> AvatarParty::SetAvatarParty() {
    PartyManager* core = party.TryGet();
    if (!core) co_return;
    auto* client = core->link().Client();
    auto session = core->link().Session();
    if (!client || !session) co_return;
    backend::Rpc reply;
    try {
        reply = co_await client->RpcAsync(*session, kSkinRpc, UserIdPayload(userId));
    } catch (const std::exception& e) {
        engine::log().warn("party slot: loadout of {} not read: {}", username, e.what());
        HideLayers();
        co_return;
    }
    // Parsed without exceptions: bad text gives a discarded value, which is not an object and ends
    // at the next check with the accessories hidden.
    const auto body = nlohmann::json::parse(reply.payload, nullptr, false);
    HideLayers();
    if (!body.is_object() || !body.contains("skin")) co_return;
    const auto& skin = body["skin"];
    if (!skin.is_object() || skin.empty()) co_return;
    SetTextureDice(Member(skin, "Pet"), Member(skin, "Skin"));
}

void AvatarParty::SetTextureDice(const std::string& pet, const std::string& skinString) {
    // The pet starts at kNoPetAlpha and goes to 1 once its texture is known, so no pet and an
    // unknown pet end with the same alpha.
    if (auto* group = canvasPet.TryGet()) group->alpha = kNoPetAlpha;
    PartyManager* core = party.TryGet();
    if (!pet.empty()) {
        const auto texture = core ? core->link().PetTexture(pet) : std::nullopt;
        if (!texture) {
            engine::log().warn("party slot: unknown pet {}", pet);
            return;
        }
        // Not waited for: the alpha and the accessory are set while the picture may still be
        // loading.
        engine::Forget(LoadFront(rendererPet, *texture));
        if (auto* group = canvasPet.TryGet()) group->alpha = 1.0f;
    }
    HideLayers();
    if (skinString.empty()) return;
    const auto entry = core ? core->link().SkinEntry(skinString) : std::nullopt;
    if (!entry) {
        engine::log().warn("party slot: unknown accessory {}", skinString);
        return;
    }
    // The tag is checked before the cast: 0 to 3 are accepted, and with 4 or -1 the layers stay
    // hidden.
    if (entry->typeTag < 0 || entry->typeTag > 3) return;
    auto layer = Layer(static_cast<SkinTypeCategory>(entry->typeTag));
    engine::Forget(Load(layer, entry->texture));
    SetLayerActive(layer, true);
}

engine::Task<void> AvatarParty::ChangeAvatarSkin(std::string pet, std::string skinString,
                                                 std::string suit) {
    if (auto* group = canvasPet.TryGet()) group->alpha = kNoPetAlpha;
    // An empty suit keeps the character shown. When a given one fails to load, the method ends
    // before SetTextureDice.
    if (!suit.empty()) {
        try {
            co_await LoadFront(rendererSuit, NakamaManager::ChacraterString(suit));
        } catch (const std::exception& e) {
            engine::log().warn("party slot: character {} not shown: {}", suit, e.what());
            co_return;
        }
    }
    SetTextureDice(pet, skinString);
}

engine::Task<void> AvatarParty::KickUser() {
    PartyManager* core = party.TryGet();
    if (!core) co_return;
    auto socket = core->link().Socket();
    if (!socket) co_return;
    // Copied before the wait, since the slot may be filled with another member while the server
    // answers; the log and KickPlayer then still mean the one removed.
    const std::string partyId = core->lastParty;
    const backend::UserPresence presence = userPresence;
    try {
        co_await socket->RemovePartyMemberAsync(partyId, presence);
    } catch (const std::exception& e) {
        engine::log().warn("party slot: removal of {} failed: {}", presence.username, e.what());
        co_return;
    }
    // The party is looked up again because it may have gone during the wait. KickPlayer follows
    // the server's removal, so a failed removal does not reach it.
    if (PartyManager* again = party.TryGet()) co_await again->KickPlayer(presence.userId);
}

engine::Task<void> AvatarParty::Load(engine::Ref<engine::SpriteRenderer> layer,
                                     std::string address) {
    co_await NakamaManager::Load(std::move(layer), std::move(address));
}

engine::Task<void> AvatarParty::LoadFront(engine::Ref<engine::Image> image, std::string address) {
    co_await NakamaManager::Load(std::move(image), std::move(address));
}

}  // namespace forest
