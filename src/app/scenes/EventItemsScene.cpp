/*
 * Joins the event items to the online match: the list and counters are read from the GameManager's
 * match state, and items are tied to tiles of the PathManager. Place and PlaceEntry check a tile
 * number and pass it to PlaceOn, which instantiates an item, positions it and links it; the pawn
 * walks then ask ItemOn and call CollectOn. The match state is changed by applying an altered
 * copy. When the game or the board is gone, the readers give empty values and the writers do
 * nothing.
 */
#include "app/scenes/EventItemsScene.h"

#include <memory>

#include "board/GameManager.h"
#include "board/PathManager.h"
#include "board/PathObj.h"
#include "board/Profile.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "liveops/EventManager.h"

namespace forest {
namespace {

// Without a GameManager the readers below see a default MatchState instead of failing. The static
// keeps the returned reference valid in that case.
const MatchState& Match() {
    static const MatchState none;
    auto* game = GameManager::Instance();
    return game ? game->match() : none;
}

// The idle clip: a slow bob, over and over.
engine::AnimationClipPtr IdleClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "idleItem";
    clip->length = 1.0f;
    clip->loop = true;
    // Height goes from 1 to 1.1 at half a second and back to 1 at the end; equal first and last
    // keys let the loop repeat without a jump.
    clip->tracks.push_back(
        {"", engine::AnimProperty::LocalScaleY, {{0, 1.0f}, {0.5f, 1.1f}, {1, 1.0f}}});
    return clip;
}

// Called both on wiring and before an instantiation; the check makes repeats do nothing.
void RegisterTemplate() {
    if (engine::Object::HasTemplate(SceneEventItems::kTemplate)) return;
    engine::Object::RegisterTemplate(SceneEventItems::kTemplate, [](engine::GameObject& root) {
        auto* item = root.AddComponent<EventItems>();
        item->itemImage = root.AddComponent<engine::SpriteRenderer>();
        item->itemImage->sortingOrder = 5;
        item->anim = root.AddComponent<engine::Animation>();
        item->anim->playAutomatically = false;
        item->anim->AddClip(IdleClip());
    });
}

}  // namespace

SceneEventItems::SceneEventItems(PathManager& board, engine::Transform* parent)
    : board_(&board), parent_(parent) {}

std::vector<int> SceneEventItems::items() const {
    return Match().items;
}
int SceneEventItems::itemEvent() const {
    return Match().itemEvent;
}
int SceneEventItems::itemNumber() const {
    return Match().itemNumber;
}
// With the board gone this is 0, so the range checks in Place and PlaceEntry turn down every tile.
int SceneEventItems::TileCount() const {
    auto* board = board_.TryGet();
    return board ? static_cast<int>(board->daBoss.size()) : 0;
}

// An unknown tile gives the origin and no error, which is why PlaceOn's callers check the number
// first.
engine::Vector3 SceneEventItems::TilePosition(int tileNumber) const {
    auto* board = board_.TryGet();
    PathObj* tile = board ? board->TileById(tileNumber) : nullptr;
    return tile ? tile->transform()->position() : engine::Vector3{};
}

EventItems* SceneEventItems::Instantiate() {
    RegisterTemplate();
    return engine::Object::Instantiate<EventItems>(kTemplate, parent_.TryGet());
}

// An item is recorded twice: on the tile, where the walks find it, and in `itemsObj`, from which
// Clear destroys it. An item missing from the second list would outlive its match.
void SceneEventItems::Link(int tileNumber, EventItems& item) {
    auto* board = board_.TryGet();
    if (PathObj* tile = board ? board->TileById(tileNumber) : nullptr) tile->itemSet = &item;
    if (auto* game = GameManager::Instance()) game->itemsObj.emplace_back(item.gameObject());
}

// Copies the whole state, raises the one counter (2 becomes 3) and applies the copy, so the change
// goes through the GameManager like other match changes.
void SceneEventItems::CountItem() {
    auto* game = GameManager::Instance();
    if (!game) return;
    auto next = std::make_shared<MatchState>(game->match());
    ++next->itemNumber;
    game->Apply(SetMatchFields{std::move(next)});
}

// Returns before clearing when there is no game, since new items could not be recorded. A tile
// listed twice gets two items, and its link keeps the later one.
void SceneEventItems::Place(const std::vector<int>& tileIds) {
    if (!GameManager::Instance()) return;
    Clear();
    for (int tile : tileIds) {
        if (tile < 1 || tile > TileCount()) continue;  // the hub logs these
        PlaceOn(tile);
    }
}

void SceneEventItems::Clear() {
    auto* game = GameManager::Instance();
    if (!game) return;
    for (auto& old : game->itemsObj)
        if (auto* go = old.TryGet()) engine::Object::Destroy(go);
    game->itemsObj.clear();
    // Destruction waits for the frame's end; a walk of this frame must not find the old item.
    if (auto* board = board_.TryGet())
        for (auto& tile : board->daBoss)
            if (PathObj* t = tile.TryGet()) t->itemSet = nullptr;
    // Applied just when the counter really changes, so clearing a fresh board sends no state
    // change.
    if (game->match().itemNumber != 0) {
        auto next = std::make_shared<MatchState>(game->match());
        next->itemNumber = 0;
        game->Apply(SetMatchFields{std::move(next)});
    }
}

// Nothing is cleared here, so a caller can step i up from 0 until it gets false. On a 40 tile
// board the list {5, 90} places entry 0, logs entry 1 and returns true, and returns false for
// entry 2.
bool SceneEventItems::PlaceEntry(int i) {
    const std::vector<int> list = items();
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return false;
    const int tile = list[static_cast<std::size_t>(i)];
    if (tile < 1 || tile > TileCount()) {
        engine::log().warn("Event item skipped: tile {} is not on the board", tile);
        return true;
    }
    PlaceOn(tile);
    return true;
}

void SceneEventItems::PlaceOn(int tileNumber) {
    EventItems* item = Instantiate();
    if (!item) return;
    const engine::Vector3 at = TilePosition(tileNumber);
    // Lifted 0.2 above the tile's centre; the depth is fixed at 15 whatever the tile's own z is.
    item->transform()->SetPosition({at.x, at.y + 0.2f, 15.0f});
    Link(tileNumber, *item);
}

bool SceneEventItems::ItemOn(int tileIndex) const {
    auto* board = board_.TryGet();
    PathObj* tile = board ? board->Tile(tileIndex) : nullptr;
    // A tile's `itemSet` can hold something other than an event item, so the cast decides and not
    // the mere presence of a link.
    return tile && dynamic_cast<EventItems*>(tile->itemSet.TryGet());
}

void SceneEventItems::CollectOn(int tileIndex, Profile* panel) {
    auto* board = board_.TryGet();
    PathObj* tile = board ? board->Tile(tileIndex) : nullptr;
    auto* item = tile ? dynamic_cast<EventItems*>(tile->itemSet.TryGet()) : nullptr;
    if (!item) return;
    // Without a panel the item flies to the origin and the second argument is false.
    item->Collect(panel ? panel->transform()->position() : engine::Vector3{},
                  panel && panel->player);
    // Collect may have put the next item here; the walk's clear takes only the collected one.
    if (tile->itemSet.TryGet() == item) tile->itemSet = nullptr;
}

engine::SpritePtr EventScreenItemsSource::items() const {
    auto* screen = EventManagerVer2::Instance();
    return screen ? screen->items : nullptr;
}

bool EventScreenItemsSource::activeEvent() const {
    auto* screen = EventManagerVer2::Instance();
    return screen && screen->activeEvent;
}

// `links.board` keeps the returned object alive, so the reference holds until another board is
// wired. A second call replaces the board but leaves a source that is already set.
SceneEventItems& WireEventItems(PathManager& board, engine::Transform* parent) {
    RegisterTemplate();
    auto scene = std::make_shared<SceneEventItems>(board, parent);
    auto& links = EventItemsLinks::Current();
    links.board = scene;
    if (!links.source) links.source = std::make_shared<EventScreenItemsSource>();
    return *scene;
}

}  // namespace forest
