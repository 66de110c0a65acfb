#pragma once
// The party's voice chat: logs into the voice service under the player's username, joins the
// party's channel (named by the party id) with audio only once the login completes, raises the
// channel's participants as they come and go, asks for the microphone permission and mutes the
// microphone; a logout leaves the service ready for the next party. Tokens come from a token
// source; the client holds no signing key. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "platform/VoiceService.h"

namespace forest {

class PartyManager;
class RosterManager;

using ParticipantStatusChangedHandler =
    engine::Event<const std::string&, const platform::VoiceChannelId&,
                  const std::shared_ptr<platform::VoiceParticipant>&>;

class VivoxManager : public engine::Singleton<VivoxManager> {
  public:
    engine::Ref<engine::GameObject> alertVoice;
    platform::VoiceAccountId m_Account;
    std::shared_ptr<platform::VoiceLoginSession> LoginSession;
    bool Permissions = false;
    ParticipantStatusChangedHandler OnParticipantAddedEvent, OnParticipantRemovedEvent;
    // The party and the roster this voice serves; the scene's when unset.
    engine::Ref<PartyManager> party;
    engine::Ref<RosterManager> roster;

    // Never null: the stand-in's unsigned tokens until the scene gives another source.
    void SetTokenSource(std::shared_ptr<platform::VoiceTokenSource> tokens);

    void Login(const std::string& displayName);
    void JoinChannel(const std::string& channelName, platform::VoiceChannelType channelType,
                     bool connectAudio, bool connectText, bool transmissionSwitch);
    void SpeakToVivox();
    void UnSpeakToVivox();
    void Logout();
    platform::VoiceInputDevices& AudioInputDevices() { return client_.AudioInputDevices(); }
    std::vector<std::shared_ptr<platform::VoiceChannelSession>> ActiveChannels() const;

    // The service initialised (at start and after each logout).
    engine::Task<void> Initialized() const { return ready_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    PartyManager* Party() const;
    RosterManager* Roster() const;
    engine::Task<void> Initialize();
    void OnLoginState(const std::string& property);
    void Watch(const std::shared_ptr<platform::VoiceChannelSession>& channel);
    void Unwatch();
    void OnParticipantAdded(const std::string& key);
    void OnParticipantRemoving(const std::string& key);
    void OnChannelProperty(const std::string& property);

    platform::VoiceClient client_;
    std::shared_ptr<platform::VoiceTokenSource> tokens_ =
        std::make_shared<platform::UnsignedVoiceTokens>();
    engine::Task<void> ready_;
    engine::EventToken loginToken_;
    std::shared_ptr<platform::VoiceChannelSession> channel_;
    engine::EventToken addedToken_, removingToken_, propertyToken_;
};

}  // namespace forest
