#pragma once
// The party invitation pop-up: a code-10 notification names the inviter and the party; the pop-up
// looks the inviter up and slides in with the inviter's picture and name. Accept joins that party
// through the party core, cancel only hides the pop-up. One pop-up: a newer invitation replaces
// the shown one, and a lookup reply for an invitation that is no longer the latest is dropped.
// Main thread only.
#include <cstdint>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class PartyManager;

class InvationObj : public engine::Singleton<InvationObj> {
  public:
    static constexpr const char* kTitle = "در خواست بازی دوستانه";
    static constexpr const char* kShowClip = "friendAnimation";
    static constexpr const char* kHideClip = "cancelFriendAnimation";

    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::RtlText> gameName;
    engine::Ref<engine::Image> avatar;
    std::string userId;
    std::string partyId;
    engine::Ref<engine::Animation> anim;
    // The party core the accept button joins through; the scene's when unset.
    engine::Ref<PartyManager> party;

    engine::Task<void> SetInvitations(backend::Notification notification);
    void AcceptInvitations();
    void CancelInvitations();
    static engine::Task<void> Load(engine::Ref<engine::Image> image, std::string address);

  private:
    PartyManager* Party() const;
    void Play(const char* clip);
    std::uint64_t latest_ = 0;
};

}  // namespace forest
