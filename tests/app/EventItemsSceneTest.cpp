// The event items on a nine-tile board as the scene wires them: the match's first items placed
// again on a rejoin, and collects adding the list's next items through the match state.
#include "app/scenes/EventItemsScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/GameManager.h"
#include "board/PathManager.h"
#include "board/PathObj.h"
#include "board/Profile.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// The harness is declared first, so the objects below are created after it and it is destroyed
// last.
struct Rig {
    testkit::Harness h;
    GameManager* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    PathManager* board =
        PathManager::Build(engine::GameObject::Create("Board"), testing::RingBoard());
    engine::GameObject* parent = engine::GameObject::Create("tile");
    SceneEventItems* items = nullptr;

    Rig() { items = &WireEventItems(*board, parent->transform()); }
    // The links are reached through a static call, so they are emptied here rather than left for
    // the next test.
    ~Rig() { EventItemsLinks::Current() = {}; }

    // Replaces the match's list and sets its count of added items back to 0, then places the first
    // six entries, each a tile id. The list needs at least six entries; those from index 6 on are
    // what the collects add.
    void NewMatch(std::vector<int> list) {
        auto fields = std::make_shared<MatchState>(game->match());
        fields->items = std::move(list);
        fields->itemNumber = 0;
        game->Apply(SetMatchFields{std::move(fields)});
        items->Place({game->match().items.begin(), game->match().items.begin() + 6});
        h.RunFrames(1);
    }
    // Takes the tile's id, counted from 1, and gives null when no EventItems is linked there.
    EventItems* On(int tile) const {
        return dynamic_cast<EventItems*>(board->TileById(tile)->itemSet.TryGet());
    }
};

// Tiles 1 to 6 start filled. Collecting on 1 adds list index 6 (tile 7), collecting on 3 adds
// index 7 (tile 2, still occupied): 6 + 2 = 8 objects. The third collect finds no index 8, so the
// count stays at 2.
TEST(EventItemsScene, PlacesTheFirstItemsAndCollectsAddTheNextThroughTheMatchState) {
    Rig r;
    r.NewMatch({1, 2, 3, 4, 5, 6, 7, 2});
    ASSERT_EQ(r.game->itemsObj.size(), 6u);
    ASSERT_NE(r.On(4), nullptr);
    const engine::Vector3 tile4 = r.board->TileById(4)->transform()->position();
    EXPECT_EQ(r.On(4)->transform()->position(), (engine::Vector3{tile4.x, tile4.y + 0.2f, 15}));
    EXPECT_EQ(r.On(4)->transform()->parent(), r.parent->transform());

    EventItems* first = r.On(2);
    r.On(1)->Collect({}, false);
    ASSERT_NE(r.On(7), nullptr);
    EXPECT_EQ(r.game->match().itemNumber, 1);
    r.On(3)->Collect({}, false);
    EXPECT_NE(r.On(2), first) << "the occupied tile links the new item";
    EXPECT_EQ(r.game->itemsObj.size(), 8u);
    r.On(5)->Collect({}, false);
    EXPECT_EQ(r.game->match().itemNumber, 2) << "the list is used up";
}

// The first match leaves the count at 2. The second starts from 0 again, so its first collect
// takes index 6, tile 9, and not index 8.
TEST(EventItemsScene, SecondMatchStartsAgainAfterItsOwnFirstItems) {
    Rig r;
    r.NewMatch({1, 2, 3, 4, 5, 6, 7, 8});
    r.On(1)->Collect({}, false);
    r.On(2)->Collect({}, false);
    r.h.RunFrames(1);
    r.NewMatch({2, 3, 4, 5, 6, 7, 9});
    r.h.RunFrames(1);
    EXPECT_EQ(r.game->itemsObj.size(), 6u) << "the first match's items are gone";
    EXPECT_EQ(r.On(1), nullptr);
    r.On(3)->Collect({}, false);
    EXPECT_NE(r.On(9), nullptr) << "index 6 of this match's list";
}

TEST(EventItemsScene, WalksCollectByTileIndexAndClearTheLink) {
    Rig r;
    r.NewMatch({1, 2, 3, 4, 5, 6, 7});
    auto* seat = engine::GameObject::Create("seat panel")->AddComponent<Profile>();
    seat->transform()->SetPosition({3, 4, 0});
    EventItems* collected = r.On(2);
    ASSERT_TRUE(r.items->ItemOn(1));  // tile 2 is index 1
    EXPECT_FALSE(r.items->ItemOn(6)) << "tile 7 holds nothing yet";
    r.items->CollectOn(1, seat);
    EXPECT_FALSE(r.items->ItemOn(1));
    EXPECT_TRUE(r.items->ItemOn(6)) << "the next item lies on tile 7";
    r.items->CollectOn(1, seat);  // nothing left there: nothing happens
    EXPECT_EQ(r.game->match().itemNumber, 1);
    r.h.RunFor(0.6);
    EXPECT_FALSE(collected->gameObject()->activeSelf());
    // x and y are the seat's; z is 1, not the seat's 0.
    EXPECT_EQ(collected->transform()->position(), (engine::Vector3{3, 4, 1}));
}

// Index 6 names tile 2 again, so the new item is linked during the collect and must survive the
// clearing that follows it.
TEST(EventItemsScene, NextItemOnTheCollectorsOwnTileStaysLinked) {
    Rig r;
    r.NewMatch({1, 2, 3, 4, 5, 6, 2});
    EventItems* collected = r.On(2);
    r.items->CollectOn(1, nullptr);
    ASSERT_TRUE(r.items->ItemOn(1)) << "the walk's clear leaves the new item";
    EXPECT_NE(r.On(2), collected);
}

}  // namespace
}  // namespace forest
