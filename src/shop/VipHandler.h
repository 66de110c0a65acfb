#pragma once
// The VIP packs by slot: the ownership list and the catalogue of the player's variant applied
// to the pack cards, the pop-up layer with one pack's copy open, and the choice made once after
// login of what the player is shown first: a pack's pop-up on a rotation over three stored
// counters, the promotion pop-up, or nothing. Main thread only.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "shop/VipPack.h"

namespace forest {

class VipHandler : public engine::Singleton<VipHandler> {
  public:
    // The slots that take a catalogue entry, in fill order (3, 4 and 5 take none).
    static constexpr int kCatalogueSlots[] = {0, 1, 2, 6, 7, 8, 9, 10};
    static constexpr int kStarterSlot = 9;

    std::vector<engine::Ref<VipPack>> vip;
    engine::Ref<engine::GameObject> vipPopUp;

    // Applies the catalogue reply to the pack slots, each card's fill a task of its own.
    void SetVipPack(const nlohmann::json& vipResource);
    // Applies the ownership list at server time `nowTime` (ms), then makes the after-login choice.
    void SetVip(const nlohmann::json& list, double nowTime);
    // Opens the pop-up copy of the pack in `slot`; a slot outside the list or without a copy
    // opens nothing.
    void ShowPopUp2(int slot);
    void ShowPopUp(engine::GameObject* popUp);
    // The pack in `slot`, or null.
    VipPack* Pack(int slot) const;

  private:
    void ChoosePopUp();
    void HideCopies();
};

}  // namespace forest
