#pragma once
// An avatar picture outside the menu loadout (profile statistics, waiting room, in-match panels,
// chat rows): the body sprite named by a player's avatar address. Face overlays are always
// hidden here. The picture and `json` follow the last request, so copies made from `json` match
// the picture shown. Main thread only.
#include <cstdint>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "match/SeatAvatar.h"

namespace forest {

class AvatarSet : public SeatAvatar {
  public:
    engine::Ref<engine::Image> body;
    engine::Ref<engine::SpriteRenderer> hat, glasses, mask, mustache;
    std::string json;   // the avatar name last drawn by name
    std::string shown;  // the avatar name last asked for

    // The own player, from the account's avatar address; not awaited, `json` unchanged.
    void SetString();
    // A named avatar (already through the "BoyJean" default); `json` takes the name once its
    // picture is set, unless a later request came first.
    void SetString(const std::string& avatar) override;
    engine::Task<void> SetStringAsync(std::string avatar);
    // Loads the sprite at the address from the asset catalogue onto the image; completes once the
    // sprite is set (or the load failed, logged, leaving the picture).
    static engine::Task<void> Load(engine::Ref<engine::Image> image, std::string address);

  private:
    void HideOverlays();
    std::uint64_t request_ = 0;
};

}  // namespace forest
