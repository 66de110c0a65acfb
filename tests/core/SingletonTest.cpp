/*
 * Checks which object `Instance()` reports as scene objects are created, duplicated, deactivated
 * and destroyed. The first live component of a type is the recorded one, and a later duplicate
 * loses its game object unless the class overrides `Awake`. Each change is followed by a frame
 * before the result is checked.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

class Hub : public Singleton<Hub> {};

// Keeps its duplicates alive: it replaces the creation step.
class KeepsDuplicates : public Singleton<KeepsDuplicates> {
  protected:
    void Awake() override {}
};

TEST(SingletonTest, InstanceFollowsTheLiveObjectsOfItsType) {
    testkit::Harness h;
    EXPECT_EQ(Hub::Instance(), nullptr);

    auto* first = engine::GameObject::Create("first")->AddComponent<Hub>();
    // Held as a `Ref` because the duplicate's object gets destroyed: the reference then tests
    // false, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("second");
    second->AddComponent<Hub>();
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), first);
    EXPECT_FALSE(second);

    engine::Object::Destroy(first->gameObject());
    h.RunFrames(1);
    // The record is emptied with its object, so the third hub below can take the place.
    EXPECT_EQ(Hub::Instance(), nullptr);

    auto* third = engine::GameObject::Create("third")->AddComponent<Hub>();
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), third);
}

TEST(SingletonTest, ReplacedCreationStepKeepsTheDuplicateAndTheFirstStaysRecorded) {
    testkit::Harness h;
    auto* first = engine::GameObject::Create("a")->AddComponent<KeepsDuplicates>();
    auto* second = engine::GameObject::Create("b")->AddComponent<KeepsDuplicates>();
    h.RunFrames(1);
    // Being kept does not make the duplicate current; the lookup still gives the first.
    EXPECT_FALSE(second->gameObject()->IsDestroyed());
    EXPECT_EQ(KeepsDuplicates::Instance(), first);
}

TEST(SingletonTest, InactiveObjectStaysRecordedAndOtherThreadsCanLookItUp) {
    testkit::Harness h;
    auto* go = engine::GameObject::Create("hub");
    auto* hub = go->AddComponent<Hub>();
    h.RunFrames(1);
    go->SetActive(false);
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), hub);
    Hub* seen = nullptr;
    // `join()` finishes the thread's write before `seen` is read, so the plain pointer needs no
    // lock.
    std::thread([&] { seen = Hub::Instance(); }).join();
    EXPECT_EQ(seen, hub);
}

TEST(SingletonTest, GameManagerStartsWithTheDefaults) {
    testkit::Harness h;
    auto* gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    h.RunFrames(1);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_TRUE(gm->Pos.empty());
    EXPECT_TRUE(gm->itemsObj.empty());
    EXPECT_EQ(gm->itemEvent, 6);
    EXPECT_EQ(gm->currentImageNumber, 0);
}

}  // namespace
}  // namespace forest
