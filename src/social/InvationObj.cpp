/*
 * Turns a notification's JSON into a shown invitation and passes the player's answer on.
 * SetInvitations stores the ids, looks the sender up through the party core's link and then plays
 * the show clip; AcceptInvitations later hands the stored partyId to the same core. Without a
 * client or session the lookup is skipped and no clip plays.
 */
#include "social/InvationObj.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "match/NakamaManager.h"
#include "social/FriendsRows.h"
#include "social/PartyManager.h"

namespace forest {

namespace {

// Gives an empty string for a missing member, a non-string value or content that is not an object,
// including JSON that failed to parse.
std::string Member(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

}  // namespace

PartyManager* InvationObj::Party() const {
    if (auto* own = party.TryGet()) return own;
    return PartyManager::Instance();
}

void InvationObj::Play(const char* clip) {
    if (auto* player = anim.TryGet()) player->Play(clip);
}

engine::Task<void> InvationObj::SetInvitations(backend::Notification notification) {
    const auto content = nlohmann::json::parse(notification.content, nullptr, false);
    userId = Member(content, "sender");
    partyId = Member(content, "party");
    // Each call takes its own number before awaiting. If invitation 2 arrives while 1 is waiting,
    // latest_ becomes 2, and the reply to 1 finds 1 != 2 and stops without touching the labels.
    const std::uint64_t invitation = ++latest_;
    PartyManager* core = Party();
    backend::Client* client = core ? core->link().Client() : nullptr;
    auto session = core ? core->link().Session() : std::nullopt;
    if (!client || !session) co_return;
    backend::Users users;
    try {
        const std::vector<std::string> ids{userId};
        users = co_await client->GetUsersAsync(*session, ids);
    } catch (const std::exception& e) {
        engine::log().warn("invitation: lookup of {} failed: {}", userId, e.what());
        co_return;
    }
    // A newer invitation came meanwhile: its own lookup shows it.
    if (invitation != latest_) co_return;
    for (const auto& user : users.users) {
        // The picture loads detached, so the pop-up can slide in before it arrives.
        engine::Forget(Load(avatar, NakamaManager::ChacraterString(user.avatarUrl)));
        if (auto* label = playerName.TryGet()) label->SetText(ShownPlayerName(user.displayName));
        if (auto* title = gameName.TryGet()) title->SetText(kTitle);
    }
    Play(kShowClip);
}

void InvationObj::AcceptInvitations() {
    Play(kHideClip);
    if (PartyManager* core = Party()) engine::Forget(core->AcceptInvitations(partyId));
}

void InvationObj::CancelInvitations() {
    Play(kHideClip);
}

engine::Task<void> InvationObj::Load(engine::Ref<engine::Image> image, std::string address) {
    co_await NakamaManager::Load(std::move(image), std::move(address));
}

}  // namespace forest
