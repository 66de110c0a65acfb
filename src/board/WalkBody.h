#pragma once
// What a walk table moves of a pawn: the pawn and its pet glide, the tiles light, the clips
// stop. The own pawn and the other seats' pawns play these steps alike; each actor plays the
// rest (facings, sounds, camera, hooks) itself. Main thread only.
#include "board/PawnWalk.h"
#include "engine/Animation.h"
#include "engine/Transform.h"

namespace forest {

class PathManager;

struct WalkBody {
    engine::Transform* pawn = nullptr;
    engine::Transform* pet = nullptr;
    engine::Animation* anim = nullptr;
    engine::Animation* petAnim = nullptr;
    float height = 0.55f;  // the pawn's height above a tile
};

// Plays a glide, highlight or clip stop; false for every other step.
bool PlayBodyStep(const WalkStep& step, const WalkBody& body, const PathManager& board);

}  // namespace forest
