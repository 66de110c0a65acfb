/*
 * Tests loading, adding and unloading scenes through SceneManager. The fixture registers three
 * builders, for login, board and overlay, which create objects and note their run in a journal.
 * Load and unload requests only take effect when the harness runs a frame, so the tests make a
 * request, call RunFrame and then look at Scene and the operation handle.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;
using enginetest::Scripted;

namespace {

struct Scenes : ::testing::Test {
    // The journal is declared before the harness and so is destroyed after it, which keeps it
    // valid for callbacks that write to it while the harness still exists.
    Journal j;
    testkit::Harness h;

    void SetUp() override {
        SceneManager::Register(0, "login", [this](Scene&) {
            GameObject::Create("login-root");
            j.push_back("built login");
        });
        SceneManager::Register(1, "board", [this](Scene&) {
            // Objects of the scene are awoken after the whole scene is built.
            auto* early = GameObject::Create("early")->AddComponent<Scripted>();
            // The handler is assigned after AddComponent has returned, which works only because
            // awake is held back until the builder ends. By then "late", created further down, can
            // be found.
            early->awake = [this](Scripted&) {
                j.push_back(Scene::Find("late") ? "early saw late" : "early missed late");
            };
            GameObject::Create("late");
            j.push_back("built board");
        });
        SceneManager::Register(2, "overlay", [this](Scene&) {
            GameObject::Create("overlay-root");
            j.push_back("built overlay");
        });
    }
};

TEST_F(Scenes, LoadByIndexOrNameReplacesAtFrameEnd) {
    GameObject::Create("old");
    SceneManager::LoadScene(0);
    EXPECT_NE(Scene::Find("old"), nullptr);  // still there until the frame ends
    EXPECT_TRUE(j.empty());
    h.RunFrame();
    EXPECT_EQ(Scene::Find("old"), nullptr);
    ASSERT_NE(Scene::Current(), nullptr);
    EXPECT_EQ(Scene::Current()->name(), "login");
    EXPECT_EQ(Scene::Current()->buildIndex(), 0);

    SceneManager::LoadScene("board");
    h.RunFrame();
    // The order shows that awake ran after the board builder had finished, and that each builder
    // ran once.
    EXPECT_EQ(j, (Journal{"built login", "built board", "early saw late"}));
    EXPECT_EQ(Scene::Find("login-root"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadReportsDone) {
    Scene* loaded = nullptr;
    SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) { loaded = s; });
    SceneOperationHandle op = SceneManager::LoadSceneAsync("board");
    // The request returns a handle at once, but the operation is not done before the frame has
    // run.
    EXPECT_FALSE(op->isDone());
    h.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->scene(), Scene::Current());
    EXPECT_EQ(loaded, op->scene());
    // The handler refers to the local variable loaded, so it must be removed before this test
    // returns.
    SceneManager::sceneLoaded().Clear();
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("login");
    h.RunFrame();
    auto op = SceneManager::LoadSceneAsync("overlay", LoadSceneMode::Additive);
    h.RunFrame();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(Scene::Current()->name(), "login");  // additive keeps the active scene
    EXPECT_NE(Scene::Find("login-root"), nullptr);
    ASSERT_NE(Scene::Find("overlay-root"), nullptr);
    // Objects made by a builder belong to the scene being loaded, even when another scene stays
    // the active one.
    EXPECT_EQ(Scene::Find("overlay-root")->scene(), op->scene());

    auto unload = SceneManager::UnloadSceneAsync("overlay");
    h.RunFrame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(Scene::Find("overlay-root"), nullptr);
    EXPECT_NE(Scene::Find("login-root"), nullptr);
}

TEST_F(Scenes, UnknownScenesAreLoggedAndChangeNothing) {
    LogCapture logs;
    SceneManager::LoadScene("login");
    h.RunFrame();
    auto byName = SceneManager::LoadSceneAsync("nowhere");
    auto byIndex = SceneManager::LoadSceneAsync(42);
    auto unload = SceneManager::UnloadSceneAsync("nowhere");
    h.RunFrame();
    // A request for an unknown scene still completes, with failed set, so code that waits for
    // isDone does not wait forever.
    EXPECT_TRUE(byName->isDone() && byName->failed());
    EXPECT_TRUE(byIndex->isDone() && byIndex->failed());
    EXPECT_TRUE(unload->isDone() && unload->failed());
    EXPECT_EQ(Scene::Current()->name(), "login");
    EXPECT_TRUE(logs.Contains("no scene nowhere is registered"));
}

TEST_F(Scenes, ObjectsMoveWithTheirParentAcrossScenes) {
    SceneManager::LoadScene("login");
    // Both requests are made before a single frame and are carried out in order: login replaces
    // the current scene, then overlay is added to it.
    SceneManager::LoadScene("overlay", LoadSceneMode::Additive);
    h.RunFrame();
    GameObject* mover = GameObject::Create("mover");
    GameObject::Create("child", mover->transform());
    GameObject* overlayRoot = Scene::Find("overlay-root");
    // Created in the active login scene, mover changes scene with its new parent and takes its
    // child along.
    mover->transform()->SetParent(overlayRoot->transform());
    EXPECT_EQ(mover->scene(), overlayRoot->scene());
    SceneManager::UnloadSceneAsync("overlay");
    h.RunFrame();
    EXPECT_EQ(Scene::Find("mover"), nullptr);
    // Only login-root is left. Had the child stayed behind in login when mover changed scenes, the
    // count would be 2.
    EXPECT_EQ(Scene::Current()->objectCount(), 1u);
}

}  // namespace
