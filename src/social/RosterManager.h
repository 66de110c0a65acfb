#pragma once
// Attaches the party voice channel's participants to voice items by name: the own participant to
// the own item, another member's to the slot whose username equals the participant's display
// name. Listens from each channel join to the logout. Main thread only.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "platform/VoiceService.h"
#include "social/RosterItem.h"

namespace forest {

class AvatarParty;
class PartyManager;
class VivoxManager;

class RosterManager : public engine::Singleton<RosterManager> {
  public:
    engine::Ref<VivoxManager> _vivoxVoiceManager;
    engine::Ref<RosterItem> myRoster;
    // The party whose slots take participants; the scene's when unset.
    engine::Ref<PartyManager> party;

    void StartRosterManager(VivoxManager& voice);
    void DisableRoster();
    void OnParticipantAdded(const std::string& accountName, const platform::VoiceChannelId& channel,
                            const std::shared_ptr<platform::VoiceParticipant>& participant);
    void OnParticipantRemoved(const std::string& accountName,
                              const platform::VoiceChannelId& channel,
                              const std::shared_ptr<platform::VoiceParticipant>& participant);
    // Attaches a participant already in the party's channel to a slot that got its name later
    // than the participant came (a member's voice can be quicker than the slot's user lookup).
    void AttachSlot(AvatarParty& slot);
    void UpdateParticipantRoster(const std::shared_ptr<platform::VoiceParticipant>& participant,
                                 const platform::VoiceChannelId& channel, bool isAddParticipant);

  protected:
    void OnDestroy() override;

  private:
    PartyManager* Party() const;
    engine::EventToken addedToken_, removedToken_;
};

}  // namespace forest
