#pragma once
// The seat records on the match screen's seat pawns, as the match ports reach them; a pawn that
// carries none is left alone. Kept apart from the seats' header so the ports' file sees no board
// header. Main thread only.
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest::scenes {

void SeatGoToStart(const engine::Ref<engine::GameObject>& pawn);
void SeatCheckForCurrentSee(const engine::Ref<engine::GameObject>& pawn);
void SeatBackToGame(const engine::Ref<engine::GameObject>& pawn, int tile);

}  // namespace forest::scenes
