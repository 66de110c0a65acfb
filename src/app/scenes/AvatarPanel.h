#pragma once
// The menu avatar (the loadout's body, pet, face overlays, count badges and forever marks) and
// the face-skin shop's unlock panels, built as UI pieces under a canvas.
#include "engine/Vector2.h"

namespace engine {
class Transform;
}

namespace forest {

class AvatarInfo;
class TableReward;

// The loadout on the menu avatar under `parent`; the face overlays are drawn on UI images that
// follow the loadout's overlay renderers.
AvatarInfo* BuildMenuAvatar(engine::Transform* parent, engine::Vector2 pos);

// An unlock panel under `parent`; `players` (2, 4 or 6) picks the counter it re-displays by.
TableReward* BuildUnlockPanel(engine::Transform* parent, engine::Vector2 pos, int players);

}  // namespace forest
