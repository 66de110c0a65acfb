#pragma once
// The match hub's result panels (first, second and third place, won event match, loser), the
// exit control of a finished match, the disconnect panel, the in-match quit control and the
// waiting room's cancel control, with their buttons bound to the hub; and the in-match profile
// card of the other seats' players.
#include "engine/Transform.h"
#include "match/NakamaManager.h"

namespace forest::scenes {

void BuildMatchPanels(NakamaManager& hub, engine::Transform* root);

}  // namespace forest::scenes
