/*
 * Shows one voice participant's speaking and mute state on a slot item and, in a match, on the
 * seat indicator with the same username. SetupRosterItem attaches the participant and listens for
 * its speech changes, which pass through SetIsSpeaking to UpdateChatStateImage; that method paints
 * both the item and its indicator. SetRosterInGame finds the indicator and makes its button run
 * MuteOpp. `rosterSub` is the indicator painted, while `clickBound_` and `click_` remember whose
 * button holds the handler, so that it can be removed.
 */
#include "social/RosterItem.h"

#include "engine/Log.h"
#include "platform/VoiceService.h"
#include "social/AvatarParty.h"
#include "social/PartyManager.h"
#include "social/VivoxManager.h"

namespace forest {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

void SetButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.TryGet()) b->gameObject()->SetActive(shown);
}

void SetPicture(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
    if (auto* i = image.TryGet()) i->SetSprite(sprite);
}

}  // namespace

void RosterItemSub::SetupRosterItem() {
    SetButton(muteButton, true);
}

void RosterItemSub::OnDisable() {
    SetButton(muteButton, false);
}

// The item's own party wins, then the party of its slot, then the scene's instance.
PartyManager* RosterItem::Party() const {
    if (auto* own = party.TryGet()) return own;
    if (auto* s = slot.TryGet())
        if (auto* core = s->party.TryGet()) return core;
    return PartyManager::Instance();
}

void RosterItem::OnDestroy() {
    Unwatch();
    if (auto* bound = clickBound_.TryGet())
        if (auto* button = bound->muteButton.TryGet()) button->onClick.RemoveListener(click_);
}

// Needs the old `Participant` still in place, since the token belongs to that participant's event;
// call it before assigning another.
void RosterItem::Unwatch() {
    if (Participant) Participant->PropertyChanged.Remove(watch_);
    watch_ = {};
}

void RosterItem::SetupRosterItem(std::shared_ptr<platform::VoiceParticipant> participant) {
    if (!participant) return;
    Unwatch();
    if (!_vivoxVoiceManager) _vivoxVoiceManager = VivoxManager::Instance();
    Participant = std::move(participant);
    SetButton(muteButton, true);
    SetActive(loading, false);
    VivoxManager* voice = _vivoxVoiceManager.TryGet();
    // Set before SetIsSpeaking, which drops its value while `isMuted` is true.
    isMuted = Participant->isSelf ? (voice && voice->AudioInputDevices().muted)
                                  : Participant->LocalMute();
    SetIsSpeaking(Participant->SpeechDetected());
    // The handler is stored in the participant's own event, so a shared pointer captured in it
    // would keep the participant alive in a cycle.
    std::weak_ptr<platform::VoiceParticipant> watched = Participant;
    watch_ = Participant->PropertyChanged.Add(this, [this, watched](const std::string& property) {
        auto p = watched.lock();
        if (p && property == "SpeechDetected") SetIsSpeaking(p->SpeechDetected());
    });
}

void RosterItem::Unbind(RosterItemSub& sub) {
    // `click_` belongs to the button of `clickBound_` alone, so the handler is removed only when
    // that is the indicator being let go.
    if (clickBound_.TryGet() == &sub) {
        if (auto* button = sub.muteButton.TryGet()) button->onClick.RemoveListener(click_);
        clickBound_ = nullptr;
    }
    SetButton(sub.muteButton, false);
    SetActive(sub.animSpeaking2, false);
    SetActive(sub.animSpeaking3, false);
    rosterSub = nullptr;
}

void RosterItem::ClearVoice() {
    Unwatch();
    activeVoiceChat = false;
}

void RosterItem::MuteMe() {
    VivoxManager* voice = _vivoxVoiceManager.TryGet();
    if (!voice) voice = VivoxManager::Instance();
    // Device and flag get the same new value: from isMuted false both become true.
    if (voice) voice->AudioInputDevices().muted = !isMuted;
    isMuted = !isMuted;
    UpdateChatStateImage();
    if (voice) voice->SpeakToVivox();
}

void RosterItem::MuteOpp() {
    if (!Participant) return;
    if (Participant->InAudio()) Participant->SetLocalMute(!isMuted);
    isMuted = !isMuted;
    UpdateChatStateImage();
}

void RosterItem::SetIsSpeaking(bool value) {
    if (!animSpeaking || isMuted) return;
    isSpeaking = value;
    UpdateChatStateImage();
}

void RosterItem::UpdateChatStateImage() {
    RosterItemSub* sub = rosterSub.TryGet();
    if (!isMuted) {
        SetActive(animSpeaking, isSpeaking);
        if (sub) {
            SetActive(sub->animSpeaking2, isSpeaking);
            SetActive(sub->animSpeaking3, isSpeaking);
            SetPicture(sub->MicrophoneStatusImage, SpeakingImageMic2);
        }
        SetPicture(MicrophoneStatusImage, SpeakingImageMic);
        return;
    }
    SetPicture(MicrophoneStatusImage, MutedImageMic);
    if (sub) SetPicture(sub->MicrophoneStatusImage, MutedImageMic2);
}

void RosterItem::SetRosterInGame() {
    RosterItemSub* sub = rosterSub.TryGet();
    const AvatarParty* own = slot.TryGet();
    // The attached participant's display name comes first, then the slot's username; with neither,
    // the name is empty and no search is made.
    const std::string name = Participant ? Participant->account.displayName
                             : own       ? own->username
                                         : std::string{};
    // The seat faces are dressed again at each match: one that names another player now lets
    // this item go, or the member's voice would show on (and be muted from) a stranger's face.
    if (sub && !name.empty() && sub->username != name) {
        Unbind(*sub);
        sub = nullptr;
    }
    if (!sub) {
        // Bound by the seat's username only; without a match the item stays unbound.
        PartyManager* core = Party();
        if (core && !name.empty()) {
            for (auto& ref : core->rosterItemSubSub) {
                auto* candidate = ref.TryGet();
                if (candidate && candidate->username == name) {
                    sub = candidate;
                    break;
                }
            }
        }
        if (!sub) {
            engine::log().warn("voice: no seat indicator for '{}'", name);
            return;
        }
        rosterSub = sub;
    }
    // The indicator hides its button in OnDisable, so it is shown again even when the binding is
    // already in place.
    sub->SetupRosterItem();
    // One tap handler per indicator, however often the match start binds it.
    if (clickBound_.TryGet() == sub) return;
    // `click_` holds one token, so the handler on the former button must go before the new token
    // overwrites it.
    if (auto* old = clickBound_.TryGet())
        if (auto* button = old->muteButton.TryGet()) button->onClick.RemoveListener(click_);
    clickBound_ = sub;
    if (auto* button = sub->muteButton.TryGet())
        click_ = button->onClick.AddListener(this, [this] { MuteOpp(); });
}

}  // namespace forest
