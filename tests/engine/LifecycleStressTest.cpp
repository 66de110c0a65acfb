// Hooks that reshape the scene while the engine walks it: random SetActive, SetEnabled,
// SetParent, Instantiate, Destroy and routines from inside every hook, on a fixed seed. Run
// under the sanitizers this catches use of freed objects; the checks catch broken hook rules.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

using namespace engine;

namespace {

struct Chaos;

// State that the hooks share through gWorld. One generator drives the picks, the actions and the
// spawn choices, so a seed fixes the whole sequence as long as hooks run in the same order.
struct World {
    explicit World(unsigned seed) : rng(seed) {}
    std::mt19937 rng;
    int spawned = 0, destroyed = 0;
    std::vector<Ref<GameObject>> objects;
    int budget = 4000;  // bounds the work hooks can cause

    // Dead references go first, so the draw is over live objects. The empty check must precede the
    // draw, since size() - 1 would wrap around.
    GameObject* Pick() {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(rng)]
            .TryGet();
    }
    void Spawn(Transform* parent);
    void Act();
};

World* gWorld = nullptr;

// Each hook updates its counter and checks it before calling Act, because Act can re-enter hooks
// on this same component.
struct Chaos : Behaviour {
    int awakes = 0, enables = 0, disables = 0, starts = 0, destroys = 0;

    void Awake() override {
        ++awakes;
        gWorld->Act();
    }
    void OnEnable() override {
        ++enables;
        // The first enable gives 1 == 0 + 1. A second one with no OnDisable between gives 2
        // against 1 and fails.
        EXPECT_EQ(enables, disables + 1) << "OnEnable twice in a row";
        gWorld->Act();
    }
    void Start() override {
        ++starts;
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(isActiveAndEnabled());
        gWorld->Act();
    }
    void Update() override {
        EXPECT_TRUE(isActiveAndEnabled());
        EXPECT_FALSE(IsDestroyed());
        gWorld->Act();
        if (gWorld->rng() % 8 == 0) StartCoroutine(Wander());
    }
    void OnDisable() override {
        ++disables;
        EXPECT_EQ(enables, disables) << "OnDisable without OnEnable";
        gWorld->Act();
    }
    void OnDestroy() override {
        ++destroys;
        EXPECT_EQ(destroys, 1);
        EXPECT_EQ(awakes, 1);
        gWorld->Act();
    }
    Routine Wander() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            // A routine must not resume on an inactive object. The component's own enabled flag is
            // left out of this check.
            EXPECT_TRUE(gameObject()->activeInHierarchy());
            gWorld->Act();
        }
    }
};

void World::Spawn(Transform* parent) {
    GameObject* go = Object::Instantiate(
        [this](GameObject& root) {
            // Both components are added before the object is activated, so the optional second one
            // is already disabled when it is awoken.
            root.AddComponent<Chaos>();
            if (rng() % 3 == 0) root.AddComponent<Chaos>()->SetEnabled(false);
        },
        parent);
    // Hooks run by Instantiate may have spawned more objects or destroyed this one by now. A
    // reference that is already dead is dropped by the next Pick.
    ++spawned;
    objects.push_back(go);
}

void World::Act() {
    // Nested calls draw on the same budget, which ends the recursion of hooks that act and so
    // trigger more hooks.
    if (--budget < 0) return;
    GameObject* target = Pick();
    if (!target) return;
    switch (rng() % 7) {
        case 0:
            target->SetActive(!target->activeSelf());
            break;
        case 1:
            // A component destroyed by case 5 can still be returned here while its object lives
            // on, hence the second test.
            if (auto* c = target->GetComponent<Chaos>(); c && !c->IsDestroyed()) {
                c->SetEnabled(!c->enabled());
            }
            break;
        case 2: {
            GameObject* other = Pick();
            // Drawing the target itself moves it to the root.
            target->transform()->SetParent(other && other != target ? other->transform() : nullptr,
                                           rng() % 2 == 0);
            break;
        }
        case 3:
            Spawn(rng() % 2 ? target->transform() : nullptr);
            break;
        case 4:
            // Counts requests, not finished destructions. The 0.05 delay is longer than one 1/30
            // frame.
            ++destroyed;
            Object::Destroy(target, rng() % 2 ? 0.0 : 0.05);
            break;
        case 5:
            if (auto* c = target->GetComponent<Chaos>(); c && !c->IsDestroyed()) Object::Destroy(c);
            break;
        default:
            break;  // quiet step
    }
}

class LifecycleStress : public ::testing::TestWithParam<unsigned> {};

TEST_P(LifecycleStress, HookRulesHoldWhileHooksReshapeTheScene) {
    enginetest::LogCapture quiet;  // refused re-parenting is logged
    World world(GetParam());
    // Must be set before the first Spawn, whose Awake hooks already use it.
    gWorld = &world;
    testkit::Harness h(1.0 / 30.0);
    for (int i = 0; i < 30; ++i) {
        // Every third object is a root (0, 3, ... 27), and the others go under a random live
        // object.
        GameObject* parent = i > 0 && i % 3 ? world.Pick() : nullptr;
        world.Spawn(parent ? parent->transform() : nullptr);
    }
    for (int frame = 0; frame < 120; ++frame) {
        // Once the opening 4000 is spent, each frame still gets at least 40 actions.
        world.budget = std::max(world.budget, 40);
        while (world.Pick() == nullptr || world.objects.size() < 10) world.Spawn(nullptr);
        h.RunFrame();
        // Between frames nothing destroyed is left, and every flag matches the rule.
        for (GameObject* go : Scene::AllObjects(true)) {
            for (const auto& c : go->components()) {
                ASSERT_FALSE(c->IsDestroyed());
                auto* chaos = dynamic_cast<Chaos*>(c.get());
                if (!chaos) continue;
                bool shouldBeOn = go->activeInHierarchy() && chaos->enabled();
                EXPECT_EQ(chaos->isActiveAndEnabled(), shouldBeOn);
                // An object that has been inactive since it was built may still have zero awakes,
                // so exactly one is required just for active objects.
                if (go->activeInHierarchy()) {
                    EXPECT_EQ(chaos->awakes, 1);
                }
                EXPECT_LE(chaos->awakes, 1);
            }
        }
        if (HasFailure()) break;
    }
    // The run did reshape the scene.
    EXPECT_GT(world.spawned, 60);
    EXPECT_GT(world.destroyed, 30);
}

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleStress, ::testing::Values(1u, 20261231u, 777u));

}  // namespace
