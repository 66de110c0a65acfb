#pragma once
// One collectible item of the item-collection event on the online board: its picture and idle
// loop, the collect step that adds the match's next item, and the flight to the collecting
// seat's avatar. The event's picture and running flag come through EventItemsSource, the
// board's item list and tiles through EventItemsBoard; the scene wires both into
// EventItemsLinks. Main thread only.
#include <memory>
#include <vector>

#include "engine/Animation.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector3.h"

namespace forest {

class EventItems;

// What the items read of the item-collection event screen.
class EventItemsSource {
  public:
    virtual ~EventItemsSource() = default;
    virtual engine::SpritePtr items() const = 0;  // the item picture
    virtual bool activeEvent() const = 0;
};

// Holds the picture and the running flag until the event screen takes its place; counts reads.
class EventItemsSourceStandIn final : public EventItemsSource {
  public:
    engine::SpritePtr picture;
    bool active = false;
    mutable int pictureReads = 0;
    mutable int activeReads = 0;
    engine::SpritePtr items() const override {
        ++pictureReads;
        return picture;
    }
    bool activeEvent() const override {
        ++activeReads;
        return active;
    }
};

// The match's item list and the board the items lie on.
class EventItemsBoard {
  public:
    virtual ~EventItemsBoard() = default;
    virtual std::vector<int> items() const = 0;  // tile numbers from 1, in order of appearance
    virtual int itemEvent() const = 0;           // items on the board at once
    virtual int itemNumber() const = 0;          // items added since the first ones
    virtual int TileCount() const = 0;
    // World position of tile number n (1..TileCount).
    virtual engine::Vector3 TilePosition(int tileNumber) const = 0;
    // A copy of the item template under the items' parent; none when the scene lacks it.
    virtual EventItems* Instantiate() = 0;
    // The tile's item link := item (replacing any), and the item joins the match's items.
    virtual void Link(int tileNumber, EventItems& item) = 0;
    virtual void CountItem() = 0;  // itemNumber + 1
};

struct EventItemsLinks {
    std::shared_ptr<EventItemsSource> source;
    std::shared_ptr<EventItemsBoard> board;
    static EventItemsLinks& Current();
};

class EventItems : public engine::Behaviour {
  public:
    static constexpr int kTopSortingOrder = 1000;

    engine::Ref<engine::SpriteRenderer> itemImage;
    engine::Ref<engine::Animation> anim;  // holds "idleItem"

    void Start() override;
    // Flies to the collector's avatar (`player`: this client's own seat) and adds the next item
    // of the list, if any.
    void Collect(const engine::Vector3& avatar, bool player);
    engine::Routine ShowCardTrueLate(engine::Vector3 target, bool player);
    engine::Routine LateStart();
};

}  // namespace forest
