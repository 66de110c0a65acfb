#pragma once
// A waiting-room view: one slot per other seat of a table (name label, user name, avatar,
// animation), and the own slot, the view's dice, extra lights and entry-fee coin bursts. The hub
// shows the view of the current search and fills and frees its slots. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/RewardBurst.h"
#include "engine/Animation.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "match/SeatAvatar.h"

namespace forest {

class MatchMakerHandler : public engine::Behaviour {
  public:
    // One entry per opponent slot; the four have the same length (scene data).
    std::vector<engine::Ref<engine::RtlText>> playerRomeName;
    std::vector<std::string> UserName;  // empty: the slot is free
    std::vector<engine::Ref<SeatAvatar>> playerRomeImage;
    std::vector<engine::Ref<engine::Animation>> playerRomeAnimation;
    engine::Ref<SeatAvatar> myRomeImage;
    engine::Ref<engine::RtlText> myRomeName;
    std::vector<engine::Ref<RewardBurst>> coin;  // entry-fee bursts, launched at the match start
    engine::Ref<engine::Animation> dice;
    int sum = 0;  // extra lights: 0 none, 1 `light2`, 2 `light2` and `light3`
    engine::Ref<engine::GameObject> light2, light3;
    engine::Ref<engine::GameObject> coinObject, dicObject;  // put back when the view is hidden

    static constexpr const char* kFindOpponent = "FindOpponent";
    static constexpr const char* kSearching = "spinerAvatar";
    static constexpr const char* kMatchFound = "matchmakeCoin";
    static constexpr double kDiceDelay = 0.35;

    // The view goes on: dice off for a moment, every slot searching, the lights by `sum`.
    // Showing a shown view runs those steps again.
    void Show();
    // The view goes off: coins off, dice object on, every name label empty (user names kept).
    void Hide();
    // The match starts: the dice's clip and every fee burst, in order.
    void MatchFound();
    // Lowest slot whose user name is empty.
    std::optional<std::size_t> FirstFreeSlot() const;
    // Label and user name emptied, searching animation; picture and colour stay.
    void FreeSlot(std::size_t i);
    // Every slot's label and user name emptied, animations stopped.
    void ResetSlots();
    void PlaySlot(std::size_t i, const char* clip);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Shown();
    engine::Routine DiceAfterDelay();
};

}  // namespace forest
