// Event items on the virtual clock, on a small board of ten tiles: the first run's picture and
// idle clip, the collect step adding the match's next item (used-up lists, tiles off the board),
// and the flights to the own and to another seat's avatar.
#include "liveops/EventItems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

EventItems* MakeItem(const char* name = "item") {
    auto* go = engine::GameObject::Create(name);
    auto* item = go->AddComponent<EventItems>();
    item->itemImage = go->AddComponent<engine::SpriteRenderer>();
    item->anim = go->AddComponent<engine::Animation>();
    // With automatic play off, `IsPlaying` turns true only when the item starts the clip itself.
    // The clip's name must match the one the tests ask for.
    item->anim->playAutomatically = false;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "idleItem";
    clip->length = 1;
    item->anim->AddClip(clip);
    return item;
}

// For values reached by a running tween, where float steps may miss the exact target slightly.
void ExpectNear(const engine::Vector3& got, const engine::Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// Ten tiles in a row, tile n at (n, 2n, 0); links and the items made, by tile.
struct TenTiles : EventItemsBoard {
    std::vector<int> list;
    // The first six list entries count as already placed. The next one to add is at index `event +
    // number`, and `number` grows through `CountItem`.
    int event = 6;
    int number = 0;
    std::map<int, EventItems*> links;
    std::vector<EventItems*> made;

    std::vector<int> items() const override { return list; }
    int itemEvent() const override { return event; }
    int itemNumber() const override { return number; }
    int TileCount() const override { return 10; }
    engine::Vector3 TilePosition(int n) const override {
        return {static_cast<float>(n), 2.0f * static_cast<float>(n), 0};
    }
    EventItems* Instantiate() override {
        made.push_back(MakeItem("next item"));
        return made.back();
    }
    // A new item replaces the old link of its tile.
    void Link(int tile, EventItems& item) override { links[tile] = &item; }
    void CountItem() override { ++number; }
};

struct Board {
    testkit::Harness h;
    std::shared_ptr<EventItemsSourceStandIn> source = std::make_shared<EventItemsSourceStandIn>();
    std::shared_ptr<TenTiles> board = std::make_shared<TenTiles>();
    EventItems* item = nullptr;

    Board() {
        source->picture = std::make_shared<engine::Sprite>();
        source->active = true;
        // The links are set before the item exists, so its first frame already finds the picture
        // and the board.
        EventItemsLinks::Current() = {source, board};
        item = MakeItem();
        // Depth 15 differs from the tiles' 0, so a test can see which of the two a new item takes.
        item->transform()->SetPosition({4, 8, 15});
        h.RunFrames(1);
    }
    // Clears the process-wide links, which would otherwise keep this board and its item pointers
    // for the next test.
    ~Board() { EventItemsLinks::Current() = {}; }
};

TEST(EventItems, FirstRunShowsThePictureAndIdlesAfterASecond) {
    Board b;
    EXPECT_EQ(b.item->itemImage->sprite(), b.source->picture);
    // 0.9 s and 1.1 s bracket the one-second delay before the idle clip.
    b.h.RunFor(0.9);
    EXPECT_FALSE(b.item->anim->IsPlaying("idleItem"));
    b.h.RunFor(0.2);
    EXPECT_TRUE(b.item->anim->IsPlaying("idleItem"));
}

TEST(EventItems, CollectAddsTheNextEntriesUntilTheListIsUsedUp) {
    Board b;
    // With six placed, the first collect reads index 6 (tile 7), the second index 7 (tile 3), and
    // the third would read index 8, past the end, so nothing is made or counted.
    b.board->list = {1, 2, 3, 4, 5, 6, 7, 3};
    b.board->links[3] = b.item;  // entry 8 names a tile that holds an item
    b.item->Collect({}, false);
    ASSERT_EQ(b.board->made.size(), 1u);
    EXPECT_EQ(b.board->links.at(7), b.board->made[0]);
    // Tile 7 lies at (7, 14, 0). The new item sits 0.2 above it and takes its depth, 15, from the
    // collected item.
    EXPECT_EQ(b.board->made[0]->transform()->position(), (engine::Vector3{7, 14.2f, 15}));
    b.item->Collect({}, false);
    ASSERT_EQ(b.board->made.size(), 2u);
    EXPECT_EQ(b.board->links.at(3), b.board->made[1]) << "the tile now links the new item";
    b.item->Collect({}, false);
    EXPECT_EQ(b.board->made.size(), 2u);
    EXPECT_EQ(b.board->number, 2);
}

TEST(EventItems, ListOfTheFirstItemsOnlyAddsNothing) {
    Board b;
    b.board->list = {1, 2, 3, 4, 5, 6};
    b.item->Collect({}, true);
    EXPECT_TRUE(b.board->made.empty());
    EXPECT_EQ(b.board->number, 0);
    // Past the 1.7 s of the own-seat flight, which runs even though no item was added.
    b.h.RunFor(1.8);
    EXPECT_FALSE(b.item->gameObject()->activeSelf()) << "the flight still plays";
}

TEST(EventItems, EntriesOffTheBoardAreSkippedButCounted) {
    // 0 and 11 lie just outside the ten tiles, 99 and -3 far outside.
    for (int tile : {0, 11, 99, -3}) {
        Board b;
        b.board->list = {1, 2, 3, 4, 5, 6, tile, 9};
        b.item->Collect({}, false);
        EXPECT_TRUE(b.board->made.empty()) << tile;
        // The skipped entry must still be counted. Otherwise the next collect would read the same
        // bad tile again and never reach tile 9.
        EXPECT_EQ(b.board->number, 1) << tile;
        b.item->Collect({}, false);
        ASSERT_EQ(b.board->made.size(), 1u) << tile;
        EXPECT_EQ(b.board->links.at(9), b.board->made[0]) << "the next collect reads on";
        b.h.RunFor(0.6);
        EXPECT_FALSE(b.item->gameObject()->activeSelf()) << tile;
    }
}

TEST(EventItems, OwnSeatFlightGrowsOnTopThenFliesAndHidesAtOnePointSeven) {
    Board b;
    b.board->list = {1, 2, 3, 4, 5, 6};
    b.item->Collect({-3, 5, 0}, true);
    // The item is first brought to the centre of the screen plane, keeping its depth, and drawn
    // above the rest.
    b.h.RunFor(0.55);
    EXPECT_EQ(b.item->transform()->position(), (engine::Vector3{0, 0, 15}));
    EXPECT_EQ(b.item->itemImage->sortingOrder, EventItems::kTopSortingOrder);
    b.h.RunFor(0.25);  // 0.8 s: grown, not yet flying
    ExpectNear(b.item->transform()->localScale(), {0.25f, 0.25f, 0.55f});
    EXPECT_EQ(b.item->transform()->position(), (engine::Vector3{0, 0, 15}));
    // The times add up: 0.55 + 0.25 + 0.85 = 1.65 s, still visible, and 0.1 s more passes the end
    // at 1.7 s.
    b.h.RunFor(0.85);  // 1.65 s
    EXPECT_TRUE(b.item->gameObject()->activeSelf());
    b.h.RunFor(0.1);  // 1.75 s
    EXPECT_FALSE(b.item->gameObject()->activeSelf());
    // The flight ends at the avatar's x and y but at depth 1, not at the 0 that was passed in.
    EXPECT_EQ(b.item->transform()->position(), (engine::Vector3{-3, 5, 1}));
}

TEST(EventItems, OtherSeatFlightGoesStraightToTheAvatar) {
    Board b;
    b.board->list = {1, 2, 3, 4, 5, 6};
    b.item->Collect({6, -2, 0}, false);
    // 0.45 s and 0.55 s bracket the end of this shorter flight, which has no stop at the centre.
    b.h.RunFor(0.45);
    EXPECT_TRUE(b.item->gameObject()->activeSelf());
    EXPECT_EQ(b.item->itemImage->sortingOrder, 0) << "not drawn on top";
    b.h.RunFor(0.1);
    EXPECT_FALSE(b.item->gameObject()->activeSelf());
    EXPECT_EQ(b.item->transform()->position(), (engine::Vector3{6, -2, 1}));
    // The item shrinks to almost nothing on the way, in contrast to the growth in the own-seat
    // flight.
    ExpectNear(b.item->transform()->localScale(), {0.01f, 0.01f, 0.01f});
}

}  // namespace
}  // namespace forest
