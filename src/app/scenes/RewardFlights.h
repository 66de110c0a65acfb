#pragma once
// The wallet's reward flights in the lobby: a burst of coins to the coin balance and one of
// tickets to the ticket balance, launched with every credit.
#include "engine/Transform.h"

namespace forest::scenes {

// Tags the wallet's balance labels as the flights' bars and hands the wallet its two bursts,
// made under `parent` (the lobby's canvas). Nothing without a wallet and its labels.
void BuildRewardFlights(engine::Transform* parent);

}  // namespace forest::scenes
