/*
 * Moves a collected item to its collector's avatar and puts the match's next item on the board in
 * the same step. Collect starts the flight as a coroutine and goes straight on to the board's
 * list, so the flight runs even when no item follows. The board, shared through EventItemsLinks,
 * keeps the count that picks the list entry.
 */
#include "liveops/EventItems.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {

EventItemsLinks& EventItemsLinks::Current() {
    static EventItemsLinks links;
    return links;
}

void EventItems::Start() {
    const auto& source = EventItemsLinks::Current().source;
    if (auto* image = itemImage.TryGet(); image && source) image->SetSprite(source->items());
    StartCoroutine(LateStart());
}

engine::Routine EventItems::LateStart() {
    co_await engine::WaitForSeconds(1);
    if (auto* a = anim.TryGet()) a->Play("idleItem");
}

void EventItems::Collect(const engine::Vector3& avatar, bool player) {
    StartCoroutine(ShowCardTrueLate(avatar, player));
    const std::shared_ptr<EventItemsBoard> board = EventItemsLinks::Current().board;
    if (!board) return;
    const std::vector<int> list = board->items();
    // The first itemEvent() entries count as already on the board: with 3 of them and itemNumber()
    // at 2, k is 5, the sixth entry.
    const int k = board->itemEvent() + board->itemNumber();
    if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return;  // the list is used up
    const int tile = list[static_cast<std::size_t>(k)];
    // The list is the server's: an entry off the board is passed over, so the next collect
    // reads the entry after it.
    if (tile < 1 || tile > board->TileCount()) {
        engine::log().warn("Event item skipped: tile {} is not on the board", tile);
        board->CountItem();
        return;
    }
    // Counting waits until the copy is linked, so a failed copy leaves the count alone and the
    // next collect tries this entry again.
    EventItems* next = board->Instantiate();
    if (!next) {
        engine::log().warn("Event item not added: no item template");
        return;
    }
    const engine::Vector3 at = board->TilePosition(tile);
    next->transform()->SetPosition({at.x, at.y + 0.2f, 15.0f});
    board->Link(tile, *next);
    board->CountItem();
}

engine::Routine EventItems::ShowCardTrueLate(engine::Vector3 target, bool player) {
    engine::Transform* t = transform();
    if (player) {
        engine::DOMove(t, {0, 0, 15}, 0.5f);
        co_await engine::WaitForSeconds(0.2);
        engine::DOScale(t, {0.25f, 0.25f, 0.55f}, 0.5f);
        if (auto* image = itemImage.TryGet()) image->sortingOrder = kTopSortingOrder;
        // This wait ends 1.2 seconds in, after the tweens above have ended at 0.5 and 0.7, so the
        // flight below does not compete with them.
        co_await engine::WaitForSeconds(1);
    }
    engine::DOMove(t, {target.x, target.y, 1}, 0.5f);
    engine::DOScale(t, {0.01f, 0.01f, 0.01f}, 0.5f);
    co_await engine::WaitForSeconds(0.5);
    gameObject()->SetActive(false);
}

}  // namespace forest
