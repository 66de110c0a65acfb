#pragma once
// The event items on the online board: the item template, the board side the items add their
// next item through (the match's list and counters in the GameManager, the tiles of the online
// board's PathManager), the placement of a match's first items, and the event's picture and
// running flag, read from the item-collection event screen. Main thread only.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "liveops/EventItems.h"

namespace engine {
class Transform;
}  // namespace engine

namespace forest {

class PathManager;
class Profile;

class SceneEventItems final : public EventItemsBoard {
  public:
    static constexpr const char* kTemplate = "EventItem";

    SceneEventItems(PathManager& board, engine::Transform* parent);

    std::vector<int> items() const override;
    int itemEvent() const override;
    int itemNumber() const override;
    int TileCount() const override;
    engine::Vector3 TilePosition(int tileNumber) const override;
    EventItems* Instantiate() override;
    void Link(int tileNumber, EventItems& item) override;
    void CountItem() override;

    // The match's first items: the earlier ones are destroyed, then one item on each tile.
    void Place(const std::vector<int>& tileIds);
    // The board's items are destroyed, the tiles' links cleared and `itemNumber` goes to 0.
    void Clear();
    // Entry i of the match's list on its tile; false when the list has no entry i. An entry off
    // the board is logged and passed over (true: the next entries still count).
    bool PlaceEntry(int i);

    // For the pawn walks, by tile index of the board: whether an item lies there, and its collect
    // by a seat's panel (the flight goes to the panel's position), which clears the tile's link.
    bool ItemOn(int tileIndex) const;
    void CollectOn(int tileIndex, Profile* panel);

  private:
    void PlaceOn(int tileNumber);

    engine::Ref<PathManager> board_;
    engine::Ref<engine::Transform> parent_;
};

// The event's picture and running flag, from the item-collection event screen (none: no
// picture, not running).
class EventScreenItemsSource final : public EventItemsSource {
  public:
    engine::SpritePtr items() const override;
    bool activeEvent() const override;
};

// Makes the board's items go through `board`, created under `parent`, with the event screen as
// their source unless one is set; registers the template.
SceneEventItems& WireEventItems(PathManager& board, engine::Transform* parent);

}  // namespace forest
