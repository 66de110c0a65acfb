#pragma once
// The waiting room's views, dressed: each opponent slot's avatar picture and its searching and
// found animations, the own avatar, the dice (a face spinner, and the clip that swaps it for the
// coin pot when the match starts), the extra lights, and one entry-fee coin burst per seat that
// flies into the pot.
#include "match/MatchMakerHandler.h"
#include "match/NakamaManager.h"

namespace forest::scenes {

// `view` has its name labels (own and per slot) in place; its lights show by `sum`.
void BuildWaitingRoom(MatchMakerHandler& view, int sum);
// Every view of the hub: no extra light for two players, one for four, two for six.
void BuildWaitingRooms(NakamaManager& hub);

}  // namespace forest::scenes
