/*
 * Reads a tile's data from its board's model through `board_` and `index_`, and swaps timed step
 * sprites on its renderer. PathManager sets both fields when it is enabled; before that the id
 * reads 0, neighbours are null, taps do nothing and state() throws.
 */
#include "board/PathObj.h"

#include <stdexcept>

#include "board/BoardTap.h"
#include "board/PathManager.h"

namespace forest {

int PathObj::idPosition() const {
    return board_ ? state().idPosition : 0;
}

const BoardTile& PathObj::state() const {
    PathManager* b = board_.TryGet();
    if (!b || !b->model().Valid(index_)) throw std::logic_error("tile is on no board");
    return b->model()[index_];
}

PathObj* PathObj::Neighbour(Direction d) const {
    PathManager* b = board_.TryGet();
    if (!b || !b->model().Valid(index_)) return nullptr;
    return b->Tile(b->model()[index_].Link(d));
}

void PathObj::Awake() {
    if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>()) {
        renderer = r;
        normal = r->sprite();
    }
}

// Routines stop before the sprite is reset, since a StepSprite still waiting would otherwise put
// its step sprite back afterwards.
void PathObj::SetToNormal() {
    used = false;
    StopAllCoroutines();
    if (renderer) renderer->SetSprite(normal);
}

void PathObj::PlayAnimation(float time1, float time2, bool box, bool last) {
    if (!renderer) return;
    StartCoroutine(StepSprite(time1, time2, box, last));
}

engine::Routine PathObj::StepSprite(float time1, float time2, bool box, bool last) {
    co_await engine::WaitForSeconds(time1);
    if (renderer) renderer->SetSprite(box && animation2 ? animation2 : animation);
    co_await engine::WaitForSeconds(time2);
    // `used` is read only after both waits, so an earlier pass over this tile that finishes late
    // leaves the landing's sprite in place.
    if (last) {
        used = true;
    } else if (!used && renderer) {
        renderer->SetSprite(normal);
    }
}

void PathObj::OnMouseDown() {
    PathManager* b = board_.TryGet();
    if (!b) return;
    TapTile(b->state(), index_, b->services);
}

}  // namespace forest
