#pragma once
// One member slot of the friends-party lobby: the member's display name, character picture, pet,
// at most one accessory of four layers, the voice item and, for a member learnt from a party
// presence, the kick button. The party core picks, shows and frees slots; a slot fetches the
// member's pet and accessory itself ("GetSkin"). Pictures come from the asset catalogue only.
// Main thread only.
#include <string>

#include "backend/ApiTypes.h"
#include "board/SeatLoadout.h"
#include "engine/Behaviour.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"

namespace forest {

class PartyManager;
class RosterItem;

class AvatarParty : public engine::Behaviour {
  public:
    static constexpr const char* kSkinRpc = "GetSkin";
    static constexpr float kNoPetAlpha = 0.4f;

    bool active = false;
    std::string userId;
    std::string username;
    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::Image> rendererSuit;
    engine::Ref<engine::Image> rendererPet;
    engine::Ref<engine::CanvasGroup> canvasPet;
    engine::Ref<engine::SpriteRenderer> hat, glasses, mask, mustache;
    backend::UserPresence userPresence;
    engine::Ref<engine::GameObject> kick;
    engine::Ref<RosterItem> rosterItem;
    // The party core this slot belongs to; set by the core before a fill.
    engine::Ref<PartyManager> party;

    // Fills: a member learnt from a member list (no kick button) or from a presence join.
    engine::Task<void> SetAvatarAndName(std::string player, std::string suit, std::string username,
                                        std::string userId);
    engine::Task<void> SetAvatarAndNameHost(std::string player, std::string suit,
                                            std::string username,
                                            backend::UserPresence userPresence, std::string userId);
    // Another member's announced loadout; an empty suit keeps the character picture.
    engine::Task<void> ChangeAvatarSkin(std::string pet, std::string skinString, std::string suit);
    // The member's pet and accessory from the server.
    engine::Task<void> SetAvatarParty();
    // Shows a pet and an accessory by their catalogue names.
    void SetTextureDice(const std::string& pet, const std::string& skinString);
    // The kick button: removes the presence from the party, then asks the server to tell it.
    engine::Task<void> KickUser();

    static engine::Task<void> Load(engine::Ref<engine::SpriteRenderer> layer, std::string address);
    static engine::Task<void> LoadFront(engine::Ref<engine::Image> image, std::string address);

  private:
    engine::Task<void> Fill(std::string player, std::string suit, std::string username,
                            std::string userId, bool host);
    void HideLayers();
    engine::Ref<engine::SpriteRenderer> Layer(SkinTypeCategory category) const;
};

}  // namespace forest
