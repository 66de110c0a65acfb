/*
 * Carries out the walk steps that need nothing but a pawn's own parts and the board: glides, tile
 * highlights and clip stops. The result tells the caller whether the step was one of these or is
 * still to be played by the actor itself.
 */
#include "board/WalkBody.h"

#include "board/PathManager.h"
#include "engine/TweenManager.h"

namespace forest {

bool PlayBodyStep(const WalkStep& s, const WalkBody& body, const PathManager& board) {
    using K = WalkStep::Kind;
    const BoardModel& b = board.model();
    switch (s.kind) {
        case K::PawnGlide:
            // A missing pawn or a tile off the board skips the glide alone: the clip still plays
            // and the step still counts as done.
            if (body.pawn && b.Valid(s.tile)) {
                const BoardPoint t = b[s.tile].position;
                engine::DOMove(body.pawn, {t.x, t.y + body.height, t.z}, s.seconds);
            }
            if (!s.clip.empty() && body.anim) body.anim->Play(s.clip);
            return true;
        case K::PetGlide:
            if (body.pet && b.Valid(s.tile)) {
                const BoardPoint t = b[s.tile].position;
                engine::DOMove(body.pet, {t.x - 0.065f, t.y + 0.18f, t.z}, s.seconds);
            }
            if (!s.clip.empty() && body.petAnim) body.petAnim->Play(s.clip);
            return true;
        case K::Highlight:
            if (PathObj* tile = board.Tile(s.tile)) {
                tile->PlayAnimation(s.seconds, s.time2, s.box, s.last);
            }
            return true;
        case K::StopClip:
            if (body.anim) body.anim->Stop();
            if (s.pet && body.petAnim) body.petAnim->Stop();
            return true;
        default:
            return false;
    }
}

}  // namespace forest
