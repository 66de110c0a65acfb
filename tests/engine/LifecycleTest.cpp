/*
 * Checks the order of lifecycle hooks by comparing a journal of hook names with an expected list.
 * The table cases each get a fresh World, may start from a parent and child that have already
 * started, run one action and compare the entire journal, with "|" separating what ran before and
 * after a point. The later tests use scripted components to change the scene from inside hooks, to
 * throw from them, and to touch the scene from another thread. A harness has to exist before any
 * object is created, and frames advance when a test asks for them.
 */
#include <functional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;
using enginetest::Recorder;
using enginetest::Scripted;

namespace {

// Members are destroyed in reverse order, so the harness goes before the journal that its
// recorders point to.
struct World {
    Journal journal;
    testkit::Harness harness{1.0 / 64.0};
    GameObject* p = nullptr;  // root "P" with a recorder
    GameObject* c = nullptr;  // its child "C" with a recorder

    void Mark() { journal.push_back("|"); }
    Recorder* Rec(GameObject* go) { return go->GetComponent<Recorder>(); }
    // A root with a recorder that is added while the object is being built, so the test can
    // shape it (disable it, deactivate the object) before it is first activated.
    GameObject* Build(const char* name, bool enabled, bool active, bool frames = false) {
        // The last argument names the object, and that name prefixes its journal entries. With
        // frames set, the recorder also logs Update and FixedUpdate.
        return Object::Instantiate(
            [&, enabled, active, frames](GameObject& root) {
                auto* r = root.AddComponent<Recorder>(&journal, frames);
                r->SetEnabled(enabled);
                root.SetActive(active);
            },
            nullptr, -1, name);
    }
};

// One table row. The expected list must match the journal exactly, marks included, so an extra
// hook fails as surely as a missing one.
struct LifecycleCase {
    const char* name;
    bool tree;  // start from P with child C, both awoken and started, journal empty
    std::function<void(World&)> act;
    Journal expected;
};

// GoogleTest finds this by name lookup and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    const auto& param = GetParam();
    World w;
    if (param.tree) {
        w.p = GameObject::Create("P");
        w.p->AddComponent<Recorder>(&w.journal, false);
        w.c = GameObject::Create("C", w.p->transform());
        w.c->AddComponent<Recorder>(&w.journal, false);
        // This frame uses up Start for both objects. Clearing the journal afterwards leaves just
        // what the action causes.
        w.harness.RunFrame();
        w.journal.clear();
    }
    param.act(w);
    EXPECT_EQ(w.journal, param.expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"ComponentAddedToActiveObject",
     false,
     [](World& w) {
         GameObject::Create("P")->AddComponent<Recorder>(&w.journal, false);
         w.Mark();
         // Two frames run, yet Start is expected once.
         w.harness.RunFrames(2);
     },
     {"P.Awake", "P.OnEnable", "|", "P.Start"}},
    {"DisabledComponentIsAwokenButNotEnabled",
     false,
     [](World& w) {
         GameObject* go = w.Build("P", false, true);
         w.harness.RunFrame();
         w.Mark();
         // Awake ran during Build although the component was disabled. Enabling it calls OnEnable
         // at once, while Start waits for the next frame.
         w.Rec(go)->SetEnabled(true);
         w.harness.RunFrame();
     },
     {"P.Awake", "|", "P.OnEnable", "P.Start"}},
    {"InactiveObjectWaitsForActivation",
     false,
     [](World& w) {
         GameObject* go = w.Build("P", true, false);
         w.harness.RunFrame();
         w.Mark();
         // Activation runs Awake and OnEnable inside this call. No frame follows, so no Start is
         // expected.
         go->SetActive(true);
     },
     {"|", "P.Awake", "P.OnEnable"}},
    {"StartPrecedesFirstFixedUpdateAndUpdate",
     false,
     [](World& w) {
         w.Build("P", true, true, true);
         w.Mark();
         // Frame 1 gives Start and Update. Frame 2 gives FixedUpdate before Update, so Start comes
         // ahead of both kinds of update.
         w.harness.RunFrames(2);  // 1/64 s frames: the first fixed step falls in frame 2
     },
     {"P.Awake", "P.OnEnable", "|", "P.Start", "P.Update", "P.FixedUpdate", "P.Update"}},
    {"ParentDeactivationDisablesChildren",
     true,
     [](World& w) {
         // The hooks run inside SetActive, parent before child, without a frame. Reactivation
         // repeats neither Awake nor Start.
         w.p->SetActive(false);
         w.Mark();
         w.p->SetActive(true);
     },
     {"P.OnDisable", "C.OnDisable", "|", "P.OnEnable", "C.OnEnable"}},
    {"InactiveChildIgnoresParentToggles",
     true,
     [](World& w) {
         w.c->SetActive(false);
         w.Mark();
         // C keeps its own inactive flag, so switching the parent off and on brings nothing from
         // it.
         w.p->SetActive(false);
         w.p->SetActive(true);
     },
     {"C.OnDisable", "|", "P.OnDisable", "P.OnEnable"}},
    {"ComponentToggleDoesNotRestart",
     true,
     [](World& w) {
         w.Rec(w.p)->SetEnabled(false);
         // Setting the value it already has calls no hook, so one OnDisable is expected for the
         // two calls.
         w.Rec(w.p)->SetEnabled(false);
         w.Rec(w.p)->SetEnabled(true);
         w.harness.RunFrame();
     },
     {"P.OnDisable", "P.OnEnable"}},
    {"DisabledComponentStaysSilentAcrossObjectToggles",
     true,
     [](World& w) {
         w.Rec(w.c)->SetEnabled(false);
         w.Mark();
         w.p->SetActive(false);
         w.p->SetActive(true);
     },
     {"C.OnDisable", "|", "P.OnDisable", "P.OnEnable"}},
    {"DestroyRunsHooksAtFrameEnd",
     true,
     [](World& w) {
         // Destroy itself calls no hook, so the mark comes first. In the frame, P gets both of its
         // hooks before C gets its pair, unlike deactivation, which sends OnDisable down the tree.
         Object::Destroy(w.p);
         w.Mark();
         w.harness.RunFrame();
     },
     {"|", "P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}},
    {"DestroyOfInactiveObjectSkipsOnDisable",
     true,
     [](World& w) {
         // OnDisable has already run here and is not repeated by the destruction.
         w.p->SetActive(false);
         w.Mark();
         Object::Destroy(w.p);
         w.harness.RunFrame();
     },
     {"P.OnDisable", "C.OnDisable", "|", "P.OnDestroy", "C.OnDestroy"}},
    {"NeverAwokenObjectGetsNoOnDestroy",
     false,
     [](World& w) {
         // The object was never activated, so it had no Awake and gets no OnDestroy to match.
         Object::Destroy(w.Build("P", true, false));
         w.harness.RunFrame();
     },
     {}},
    {"DestroyingOneComponentLeavesTheRest",
     true,
     [](World& w) {
         Object::Destroy(w.Rec(w.c));
         w.harness.RunFrame();
         w.Mark();
         // C's recorder is gone by now while C itself remains, so just P reports.
         w.p->SetActive(false);
     },
     {"C.OnDisable", "C.OnDestroy", "|", "P.OnDisable"}},
    {"ReparentUnderInactiveParent",
     true,
     [](World& w) {
         GameObject* other = GameObject::Create("O");
         other->AddComponent<Recorder>(&w.journal, false);
         w.p->SetActive(false);
         w.Mark();
         // Moving an active object under an inactive parent disables it at once. When P comes
         // back, C is enabled before O because O joined as the later child.
         other->transform()->SetParent(w.p->transform());
         w.p->SetActive(true);
     },
     {"O.Awake", "O.OnEnable", "P.OnDisable", "C.OnDisable", "|", "O.OnDisable", "P.OnEnable",
      "C.OnEnable", "O.OnEnable"}},
    {"InstantiateWakesTheWholeTemplateAfterBuilding",
     false,
     [](World& w) {
         // Both marks land before the first hook, so even K, made with Create inside the builder,
         // waits until the builder returns. Then T gets Awake and OnEnable, followed by K.
         Object::RegisterTemplate("T", [&](GameObject& root) {
             root.AddComponent<Recorder>(&w.journal, false);
             w.Mark();
             GameObject::Create("K", root.transform())->AddComponent<Recorder>(&w.journal, false);
             w.Mark();
         });
         Object::Instantiate("T");
     },
     {"|", "|", "T.Awake", "T.OnEnable", "K.Awake", "K.OnEnable"}},
    {"SceneLoadReplacesObjectsAtFrameEnd",
     true,
     [](World& w) {
         SceneManager::Register(1, "next", [&](Scene&) {
             GameObject::Create("N")->AddComponent<Recorder>(&w.journal, false);
         });
         // The load waits for the frame. There the old objects are disabled and destroyed first,
         // and then N is built and awoken. Its Start comes one frame later, after the second mark.
         SceneManager::LoadScene("next");
         w.Mark();
         w.harness.RunFrame();
         w.Mark();
         w.harness.RunFrame();
     },
     {"|", "P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy", "N.Awake", "N.OnEnable", "|",
      "N.Start"}},
};

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, Lifecycle, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- changes made from inside hooks ----------------------------------------------------------

TEST(LifecycleReentry, DeactivatingInsideAwakeSkipsOnEnable) {
    testkit::Harness h;
    Journal j;
    GameObject* go = Object::Instantiate([&](GameObject& root) {
        // The callbacks are set inside the builder because Awake runs as soon as the builder
        // returns.
        auto* s = root.AddComponent<Scripted>();
        s->awake = [&](Scripted& self) {
            j.push_back("awake");
            self.gameObject()->SetActive(false);
        };
        s->onEnable = [&](Scripted&) { j.push_back("enable"); };
        s->start = [&](Scripted&) { j.push_back("start"); };
    });
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"awake"}));
    EXPECT_FALSE(go->activeSelf());
    // Awake is not repeated. The activation delivers the OnEnable that was withheld, and the next
    // frame delivers Start.
    go->SetActive(true);
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"awake", "enable", "start"}));
}

TEST(LifecycleReentry, ObjectDestroyedDuringUpdateIsSkippedButQueryableUntilFrameEnd) {
    testkit::Harness h;
    Journal j;
    GameObject* killer = GameObject::Create("killer");
    auto* killerScript = killer->AddComponent<Scripted>();  // updates before the victim
    GameObject* victim = GameObject::Create("victim");
    auto* victimScript = victim->AddComponent<Scripted>();
    victimScript->update = [&](Scripted&) { j.push_back("victim.update"); };
    Ref<Scripted> victimRef = victimScript;
    bool sawDestroyed = false;
    killerScript->update = [&](Scripted&) {
        // Waiting until frame 2 lets the victim update once in frame 1, which shows that it would
        // otherwise be called.
        if (Time::frameCount() != 2) return;
        Object::Destroy(victim);
        // Still there and queryable, but it reads as destroyed.
        sawDestroyed = victim->IsDestroyed() && victim->GetComponent<Scripted>() == victimScript &&
                       !victimRef && Scene::Find("victim") == nullptr;
    };
    h.RunFrames(3);
    EXPECT_TRUE(sawDestroyed);
    EXPECT_EQ(j, (Journal{"victim.update"}));  // frame 1 only
    // The killer's script is the one left.
    EXPECT_EQ(Scene::FindObjectsOfType<Scripted>().size(), 1u);
}

TEST(LifecycleReentry, InstantiateAndDestroyInsideHooks) {
    testkit::Harness h;
    Journal j;
    Object::RegisterTemplate("spawned", [&](GameObject& root) {
        auto* s = root.AddComponent<Scripted>();
        s->awake = [&](Scripted&) { j.push_back("spawned.awake"); };
        s->start = [&](Scripted&) { j.push_back("spawned.start"); };
        s->onDestroy = [&](Scripted&) {
            j.push_back("spawned.destroy");
            // Spawning while being destroyed still works.
            GameObject::Create("late");
        };
    });
    GameObject* spawner = GameObject::Create("spawner");
    auto* s = spawner->AddComponent<Scripted>();
    // Instantiate runs Awake before it returns, so "spawned.awake" precedes "instantiated". Both
    // objects are destroyed in the same frame, before the new one reaches its Start.
    s->update = [&](Scripted& self) {
        if (Time::frameCount() == 1) {
            GameObject* spawned = Object::Instantiate("spawned");
            j.push_back("instantiated");
            Object::Destroy(spawned);
            Object::Destroy(spawned);  // twice is harmless
            Object::Destroy(self.gameObject());
        }
    };
    s->onDestroy = [&](Scripted&) { j.push_back("spawner.destroy"); };
    h.RunFrames(2);
    EXPECT_EQ(j, (Journal{"spawned.awake", "instantiated", "spawned.destroy", "spawner.destroy"}));
    // Created from an OnDestroy hook at the end of frame 1, and still alive after frame 2.
    ASSERT_NE(Scene::Find("late"), nullptr);
    EXPECT_EQ(Scene::Find("spawner"), nullptr);
}

TEST(LifecycleReentry, DestroyedParentTakesChildrenCreatedAfterDestroy) {
    testkit::Harness h;
    GameObject* parent = GameObject::Create("parent");
    Object::Destroy(parent);
    GameObject* child = GameObject::Create("child", parent->transform());
    // A child created under a destroyed parent reads as destroyed straight away, so one frame
    // removes both.
    EXPECT_TRUE(child->IsDestroyed());
    h.RunFrame();
    EXPECT_EQ(h.scene().objectCount(), 0u);
}

// ---- failures are contained ------------------------------------------------------------------

TEST(LifecycleFailures, ThrowingHookIsLoggedAndEndsOnlyThatCall) {
    testkit::Harness h;
    LogCapture logs;
    int laterUpdates = 0;
    int throwingUpdates = 0;
    GameObject* bad = GameObject::Create("bad");
    auto* s = bad->AddComponent<Scripted>();
    s->update = [&](Scripted&) {
        ++throwingUpdates;
        throw std::runtime_error("boom");
    };
    // Created after "bad" and so updated after it. An exception escaping the update loop would
    // cost this one its calls.
    GameObject::Create("good")->AddComponent<Scripted>()->update = [&](Scripted&) {
        ++laterUpdates;
    };
    // The exception from Awake must not come out of Instantiate, or it would end the test here.
    Object::Instantiate([](GameObject& root) {
        root.AddComponent<Scripted>()->awake = [](Scripted&) {
            throw std::logic_error("bad awake");
        };
    });
    h.RunFrames(3);
    // Throwing does not disable the component, which is called again in each of the three frames.
    EXPECT_EQ(throwingUpdates, 3);
    EXPECT_EQ(laterUpdates, 3);
    EXPECT_TRUE(logs.Contains("Update of bad failed: boom"));
    EXPECT_TRUE(logs.Contains("bad awake"));
}

TEST(LifecycleFailures, DeadReferenceThrowsMissingReferenceCaughtByTheEngine) {
    testkit::Harness h;
    LogCapture logs;
    GameObject* target = GameObject::Create("target");
    Ref<Transform> ref = target->transform();
    Ref<GameObject> refGo = target;
    Object::Destroy(target);
    // References empty as soon as Destroy is called, with no frame in between, and that includes
    // one to the object's transform.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(refGo);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.TryGet(), nullptr);
    EXPECT_THROW(ref->position(), MissingReference);
    EXPECT_THROW(Ref<GameObject>()->name(), MissingReference);
    int after = 0;
    GameObject::Create("user")->AddComponent<Scripted>()->update = [&](Scripted&) {
        // The arrow throws before the counter is reached, in frame 1 while the target is merely
        // marked and in frame 2 after it has been removed.
        ref->SetLocalPosition({1, 2, 3});
        ++after;
    };
    h.RunFrames(2);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(logs.Contains("destroyed"));
}

}  // namespace

namespace {

TEST(LifecycleFailures, SceneChangesOffTheMainThreadAreRefused) {
    testkit::Harness h;
    GameObject* go = GameObject::Create("main");
    bool createRefused = false, destroyRefused = false;
    // The thread is joined before the flags are read, so plain bools are enough.
    std::thread([&] {
        try {
            GameObject::Create("worker");
        } catch (const std::logic_error&) {
            createRefused = true;
        }
        try {
            Object::Destroy(go);
        } catch (const std::logic_error&) {
            destroyRefused = true;
        }
    }).join();
    EXPECT_TRUE(createRefused);
    EXPECT_TRUE(destroyRefused);
    // The refused calls must also leave no trace: "main" is unmarked and no "worker" was added.
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(h.scene().objectCount(), 1u);
}

}  // namespace
