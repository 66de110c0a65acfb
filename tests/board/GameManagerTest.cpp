/*
 * Adds the component to a fresh object, runs one frame, then checks that the static instance is
 * that component and that its match and item state hold their starting values.
 */
#include "board/GameManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

TEST(GameManagerTest, GameManagerStartsWithTheDefaults) {
    testkit::Harness h;
    auto* gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    h.RunFrames(1);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_TRUE(gm->match().Pos.empty());
    EXPECT_TRUE(gm->itemsObj.empty());
    EXPECT_EQ(gm->match().itemEvent, 6);
    EXPECT_EQ(gm->match().currentImageNumber, 0);
}

}  // namespace
}  // namespace forest
