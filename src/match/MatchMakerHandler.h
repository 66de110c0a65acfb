#pragma once
// A waiting-room view: one slot per other seat of a table (name label, user name, avatar,
// animation), and the own slot. The hub shows the view of the current search and fills and
// frees its slots. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Behaviour.h"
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

    static constexpr const char* kFindOpponent = "FindOpponent";
    static constexpr const char* kSearching = "spinerAvatar";

    // The view goes on and every slot plays its searching animation.
    void Show();
    void Hide();
    // Lowest slot whose user name is empty.
    std::optional<std::size_t> FirstFreeSlot() const;
    // Label and user name emptied, searching animation; picture and colour stay.
    void FreeSlot(std::size_t i);
    // Every slot's label and user name emptied, animations stopped.
    void ResetSlots();
    void PlaySlot(std::size_t i, const char* clip);
};

}  // namespace forest
