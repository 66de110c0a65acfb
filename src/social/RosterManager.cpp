/*
 * Matches voice participants to roster items by display name. StartRosterManager subscribes to the
 * voice manager's added and removed events and then walks through those already in the party's
 * channel; the events, that walk and AttachSlot all end in UpdateParticipantRoster. An item's
 * `activeVoiceChat` marks it as taken, so a taken item is not attached again. DisableRoster ends
 * the listening.
 */
#include "social/RosterManager.h"

#include "engine/Log.h"
#include "social/PartyManager.h"
#include "social/VivoxManager.h"

namespace forest {

PartyManager* RosterManager::Party() const {
    if (auto* own = party.TryGet()) return own;
    return PartyManager::Instance();
}

void RosterManager::OnDestroy() {
    DisableRoster();
    Singleton::OnDestroy();
}

void RosterManager::StartRosterManager(VivoxManager& voice) {
    // Drops the subscriptions of an earlier start, so that a rejoin does not handle an event
    // twice.
    DisableRoster();
    _vivoxVoiceManager = &voice;
    using Participant = std::shared_ptr<platform::VoiceParticipant>;
    addedToken_ = voice.OnParticipantAddedEvent.Add(
        this, [this](const std::string& name, const platform::VoiceChannelId& channel,
                     const Participant& p) { OnParticipantAdded(name, channel, p); });
    removedToken_ = voice.OnParticipantRemovedEvent.Add(
        this, [this](const std::string& name, const platform::VoiceChannelId& channel,
                     const Participant& p) { OnParticipantRemoved(name, channel, p); });
    PartyManager* core = Party();
    const std::string partyId = core ? core->lastParty : std::string{};
    // The events tell of later arrivals, so participants present before the subscription are added
    // here.
    for (const auto& channel : voice.ActiveChannels()) {
        if (!channel || channel->channel.name != partyId) continue;
        for (const auto& [key, p] : channel->Participants()) {
            UpdateParticipantRoster(p, channel->channel, true);
        }
        return;
    }
}

void RosterManager::AttachSlot(AvatarParty& slot) {
    VivoxManager* voice = _vivoxVoiceManager.TryGet();
    PartyManager* core = Party();
    // DisableRoster leaves `_vivoxVoiceManager` set but empties the tokens, so `addedToken_` is
    // what tells whether the roster is listening.
    if (!voice || !core || !addedToken_) return;
    for (const auto& channel : voice->ActiveChannels()) {
        if (!channel || channel->channel.name != core->lastParty) continue;
        for (const auto& [key, p] : channel->Participants()) {
            // The own participant belongs to `myRoster`, not to a member slot.
            if (p && !p->isSelf && p->account.displayName == slot.username)
                UpdateParticipantRoster(p, channel->channel, true);
        }
        return;
    }
}

void RosterManager::DisableRoster() {
    VivoxManager* voice = _vivoxVoiceManager.TryGet();
    if (!voice) return;
    voice->OnParticipantAddedEvent.Remove(addedToken_);
    voice->OnParticipantRemovedEvent.Remove(removedToken_);
    addedToken_ = removedToken_ = {};
}

void RosterManager::OnParticipantAdded(
    const std::string&, const platform::VoiceChannelId& channel,
    const std::shared_ptr<platform::VoiceParticipant>& participant) {
    if (participant) UpdateParticipantRoster(participant, channel, true);
}

void RosterManager::OnParticipantRemoved(
    const std::string&, const platform::VoiceChannelId& channel,
    const std::shared_ptr<platform::VoiceParticipant>& participant) {
    if (participant) UpdateParticipantRoster(participant, channel, false);
}

void RosterManager::UpdateParticipantRoster(
    const std::shared_ptr<platform::VoiceParticipant>& participant, const platform::VoiceChannelId&,
    bool isAddParticipant) {
    if (!participant) return;
    PartyManager* core = Party();
    const std::string& name = participant->account.displayName;
    RosterItem* own = myRoster.TryGet();
    // The own name is tested before the slots, and the return below keeps the participant just
    // attached out of the slot search.
    if (isAddParticipant && core && own && name == core->link().OwnUsername() &&
        !own->activeVoiceChat) {
        own->_vivoxVoiceManager = _vivoxVoiceManager;
        own->SetupRosterItem(participant);
        own->activeVoiceChat = true;
        return;
    }
    AvatarParty* match = nullptr;
    if (core) {
        for (auto& ref : core->avatarParty) {
            auto* slot = ref.TryGet();
            if (slot && slot->username == name) {
                match = slot;
                break;
            }
        }
    }
    if (!isAddParticipant) {
        RosterItem* item = match ? match->rosterItem.TryGet() : nullptr;
        if (!item) {
            engine::log().error("Trying to remove a participant that has no roster item.");
            return;
        }
        // Frees the item so a later participant of that name can attach; the add path refuses an
        // item while this is true.
        item->activeVoiceChat = false;
        return;
    }
    RosterItem* item = match ? match->rosterItem.TryGet() : nullptr;
    // With slot "bob" free, the first add of "bob" sets the flag and attaches; a second add
    // returns here. A name without a slot also ends here, until AttachSlot tries again.
    if (!item || item->activeVoiceChat) return;
    item->activeVoiceChat = true;
    item->_vivoxVoiceManager = _vivoxVoiceManager;
    item->SetupRosterItem(participant);
}

}  // namespace forest
