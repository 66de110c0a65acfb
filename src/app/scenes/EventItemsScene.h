#pragma once
// The event items on the online board: the item template, the board side the items add their
// next item through (the match's list and counters in the GameManager, the tiles of the online
// board's PathManager), the placement of a match's first items, and the event's picture and
// running flag, held by a stand-in until the event screen is in the scene. Main thread only.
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

    // For the pawn walks, by tile index of the board: whether an item lies there, and its collect
    // by a seat's panel (the flight goes to the panel's position), which clears the tile's link.
    bool ItemOn(int tileIndex) const;
    void CollectOn(int tileIndex, Profile* panel);

  private:
    engine::Ref<PathManager> board_;
    engine::Ref<engine::Transform> parent_;
};

// The stand-in of the event's picture and running flag, until the event screen takes its place.
std::shared_ptr<EventItemsSourceStandIn> EventItemsSourceSlot();

// Makes the board's items go through `board`, created under `parent`; registers the template.
SceneEventItems& WireEventItems(PathManager& board, engine::Transform* parent);

}  // namespace forest
