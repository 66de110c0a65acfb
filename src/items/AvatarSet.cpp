/*
 * Draws a player's body picture from an avatar address and keeps the name beside it. Both
 * SetString forms hide the overlays, raise request_ and record shown before loading; only the
 * named one goes on to write json.
 */
#include "items/AvatarSet.h"

#include "core/AvatarAddress.h"
#include "core/NakamaSessionManager.h"
#include "items/SkinSprites.h"

namespace forest {

void AvatarSet::HideOverlays() {
    for (const auto* o : {&hat, &glasses, &mask, &mustache})
        if (auto* overlay = o->TryGet()) overlay->gameObject()->SetActive(false);
}

void AvatarSet::SetString() {
    HideOverlays();
    auto* session = NakamaSessionManager::Instance();
    std::optional<std::string> url;
    // Without a session or account, url stays empty and AvatarBodyAddress is left to choose the
    // address.
    if (session != nullptr && session->Account) url = session->Account->user.avatarUrl;
    ++request_;  // a named load still running no longer sets `json`
    shown = AvatarBodyAddress(url);
    engine::Forget(Load(body, shown));
}

void AvatarSet::SetString(const std::string& avatar) {
    engine::Forget(SetStringAsync(avatar));
}

engine::Task<void> AvatarSet::SetStringAsync(std::string avatar) {
    HideOverlays();
    shown = avatar;
    const std::uint64_t request = ++request_;
    engine::Ref<AvatarSet> self(this);
    const auto outcome = co_await skinsprites::Load(body, avatar);
    AvatarSet* live = self.TryGet();
    // If request 1 finishes after request 2 has begun, the numbers differ and json is left alone;
    // a failed load leaves it alone too.
    if (live != nullptr && live->request_ == request && outcome == skinsprites::Outcome::Set)
        live->json = avatar;
}

engine::Task<void> AvatarSet::Load(engine::Ref<engine::Image> image, std::string address) {
    co_await skinsprites::Load(std::move(image), std::move(address));
}

}  // namespace forest
