#pragma once
// The voice item of a party member slot (and the player's own item) and the small in-match voice
// indicator on each seat face. An item shows whether its participant speaks and mutes it: the
// own item the microphone, a member's item that member locally. Main thread only.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace platform {
class VoiceParticipant;
}

namespace forest {

class AvatarParty;
class PartyManager;
class VivoxManager;

class RosterItemSub : public engine::Behaviour {
  public:
    std::string username;  // the seat's player's username, set by the seat face
    engine::Ref<engine::GameObject> animSpeaking2, animSpeaking3;
    engine::Ref<engine::Image> MicrophoneStatusImage;
    engine::Ref<engine::Button> muteButton;

    // Shows the mute button.
    void SetupRosterItem();

  protected:
    void OnDisable() override;
};

class RosterItem : public engine::Behaviour {
  public:
    engine::Ref<VivoxManager> _vivoxVoiceManager;
    std::shared_ptr<platform::VoiceParticipant> Participant;
    engine::Ref<RosterItemSub> rosterSub;
    engine::Ref<engine::GameObject> animSpeaking;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Image> MicrophoneStatusImage;
    engine::SpritePtr MutedImageMic, SpeakingImageMic, MutedImageMic2, SpeakingImageMic2;
    engine::Ref<engine::Button> muteButton;
    bool activeVoiceChat = false;
    bool isMuted = false;
    bool isSpeaking = false;
    // The party whose in-match indicators this item binds to; the scene's when unset.
    engine::Ref<PartyManager> party;
    // The member slot this item belongs to (none for the own item); set by the slot's fill.
    engine::Ref<AvatarParty> slot;

    void SetupRosterItem(std::shared_ptr<platform::VoiceParticipant> participant);
    void MuteMe();
    void MuteOpp();
    bool IsSpeaking() const { return isSpeaking; }
    void UpdateChatStateImage();
    void SetRosterInGame();
    // Clears the attachment at a voice logout, so the next party's participant can bind.
    void ClearVoice();

  protected:
    void OnDestroy() override;

  private:
    PartyManager* Party() const;
    void SetIsSpeaking(bool value);
    void Unwatch();
    void Unbind(RosterItemSub& sub);
    engine::EventToken watch_{};
    engine::Ref<RosterItemSub> clickBound_;  // the indicator whose button runs MuteOpp
    engine::EventToken click_{};
};

}  // namespace forest
