/*
 * Checks which object a singleton type hands out as instances are created, duplicated, switched
 * off and destroyed. One type keeps the base class's Awake and the other replaces it, which
 * decides whether a second instance survives. Frames are run in between because duplicates and
 * destroyed objects are removed during a frame.
 */
#include "engine/Singleton.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

class Hub : public Singleton<Hub> {};

// Keeps its duplicates alive: it replaces the creation step.
class KeepsDuplicates : public Singleton<KeepsDuplicates> {
  protected:
    // Leaves out the base step that destroys a duplicate. Recording does not depend on it, as
    // Instance still finds both objects in turn.
    void Awake() override {}
};

TEST(SingletonTest, InstanceFollowsTheLiveObjectsOfItsType) {
    testkit::Harness h;
    EXPECT_EQ(Hub::Instance(), nullptr);

    auto* first = GameObject::Create("first")->AddComponent<Hub>();
    // A Ref tests false once its object is destroyed, so it can be checked after the frame, when a
    // plain pointer would dangle.
    Ref<GameObject> second = GameObject::Create("second");
    second->AddComponent<Hub>();
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), first);
    EXPECT_FALSE(second);

    Object::Destroy(first->gameObject());
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), nullptr);

    // After the first instance is gone, a new one is not treated as a duplicate.
    auto* third = GameObject::Create("third")->AddComponent<Hub>();
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), third);
}

TEST(SingletonTest, ReplacedCreationStepKeepsTheDuplicateWhichTakesOverFromTheFirst) {
    testkit::Harness h;
    auto* first = GameObject::Create("a")->AddComponent<KeepsDuplicates>();
    auto* second = GameObject::Create("b")->AddComponent<KeepsDuplicates>();
    h.RunFrames(1);
    EXPECT_FALSE(second->gameObject()->IsDestroyed());
    EXPECT_EQ(KeepsDuplicates::Instance(), first);

    Object::Destroy(first->gameObject());
    EXPECT_EQ(KeepsDuplicates::Instance(), second);  // reads as destroyed at once
    h.RunFrames(1);
    EXPECT_EQ(KeepsDuplicates::Instance(), second);
}

TEST(SingletonTest, InactiveObjectStaysRecordedAndOtherThreadsCanLookItUp) {
    testkit::Harness h;
    auto* go = GameObject::Create("hub");
    auto* hub = go->AddComponent<Hub>();
    h.RunFrames(1);
    // Being inactive is not being destroyed, so the lookup keeps returning the hub.
    go->SetActive(false);
    h.RunFrames(1);
    EXPECT_EQ(Hub::Instance(), hub);
    Hub* seen = nullptr;
    std::thread([&] { seen = Hub::Instance(); }).join();
    EXPECT_EQ(seen, hub);
}

}  // namespace
}  // namespace engine
