/*
 * Checks that a component can be found by its type from its Awake until its destruction, whether
 * or not its object is active. One component type registers and unregisters itself in its hooks,
 * the other asks once in its constructor and leaves both hooks empty. Destruction is tested in two
 * steps: lookups skip the object at once, and the count is read after a frame has carried the
 * destruction out.
 */
#include <thread>

#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/SingletonRegistry.h"
#include "testkit/Harness.h"

using namespace engine;

namespace {

// Registers itself the way the game's singleton base does: at Awake, cleared at OnDestroy.
class Manager : public Behaviour {
  public:
    void Awake() override { SingletonRegistry::Register(this); }
    void OnDestroy() override { SingletonRegistry::Unregister(this); }
};

TEST(SingletonRegistryTest, RecordsAtAwakeAndKeepsWhileInactive) {
    testkit::Harness h;
    // The setup callback switches the root off before Awake can run, which gives a component that
    // exists but is not recorded yet.
    GameObject* go = Object::Instantiate([](GameObject& root) {
        root.AddComponent<Manager>();
        root.SetActive(false);
    });
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), nullptr);  // not awoken yet
    // The first activation runs Awake, and with it the registration.
    go->SetActive(true);
    Manager* m = go->GetComponent<Manager>();
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), m);
    go->SetActive(false);
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), m);
}

TEST(SingletonRegistryTest, FirstLiveInstanceWins) {
    testkit::Harness h;
    auto* first = GameObject::Create("first")->AddComponent<Manager>();
    auto* second = GameObject::Create("second")->AddComponent<Manager>();
    // Both instances stay recorded. Find picks the earlier one, and the second is ready to take
    // over.
    EXPECT_EQ(SingletonRegistry::Count<Manager>(), 2u);
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), first);
    // A destroyed instance is skipped at once, before its OnDestroy has run.
    Object::Destroy(first->gameObject());
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), second);
    h.RunFrame();
    EXPECT_EQ(SingletonRegistry::Count<Manager>(), 1u);
    // Unregistering works on a live component too: second still exists but is no longer found.
    SingletonRegistry::Unregister(second);
    EXPECT_EQ(SingletonRegistry::Find<Manager>(), nullptr);
}

TEST(SingletonRegistryTest, LookupFromAnotherThread) {
    testkit::Harness h;
    auto* m = GameObject::Create("m")->AddComponent<Manager>();
    Manager* seen = nullptr;
    // The join puts the thread's last write to seen before the check that reads it.
    std::thread([&] {
        for (int i = 0; i < 1000; ++i) seen = SingletonRegistry::Find<Manager>();
    }).join();
    EXPECT_EQ(seen, m);
}

}  // namespace

namespace {

// Asks to be recorded at Awake, then replaces Awake and OnDestroy without calling anything.
class SelfRecorded : public Behaviour {
  public:
    // This only places a request. The lookup below stays null until the object is activated for
    // the first time.
    SelfRecorded() { SingletonRegistry::RecordAtAwake(this); }
    void Awake() override {}
    void OnDestroy() override {}
};

TEST(SingletonRegistryTest, RecordAtAwakeDoesNotDependOnTheHooks) {
    testkit::Harness h;
    GameObject* go = Object::Instantiate([](GameObject& root) {
        root.AddComponent<SelfRecorded>();
        root.SetActive(false);
    });
    EXPECT_EQ(SingletonRegistry::Find<SelfRecorded>(), nullptr);
    go->SetActive(true);
    auto* instance = go->GetComponent<SelfRecorded>();
    EXPECT_EQ(SingletonRegistry::Find<SelfRecorded>(), instance);
    go->SetActive(false);
    EXPECT_EQ(SingletonRegistry::Find<SelfRecorded>(), instance);
    Object::Destroy(go);
    EXPECT_EQ(SingletonRegistry::Find<SelfRecorded>(), nullptr);
    h.RunFrame();
    // The record is gone although OnDestroy is empty, so the removal does not rely on the
    // component calling Unregister.
    EXPECT_EQ(SingletonRegistry::Count<SelfRecorded>(), 0u);
}

}  // namespace
