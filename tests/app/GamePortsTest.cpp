/*
 * Checks that a single WireGamePorts call is enough for the GameManager of each scene load to send
 * through a MatchOutbox, and that a guess sent without a hub comes back as not sent.
 */
#include "app/scenes/GamePorts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "match/MatchOutbox.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

constexpr int kSceneIndex = 71;

TEST(GamePortsTest, EachLoadedScenesGameManagerSendsThroughTheMatchOutbox) {
    testkit::Harness harness;
    WireGamePorts();
    engine::SceneManager::Register(kSceneIndex, "outboxWiring", [](engine::Scene&) {
        engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    });
    // The second load makes a new GameManager with no new wiring call, so wiring bound to the
    // first one would fail here.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "reload");
        engine::SceneManager::LoadScene(kSceneIndex);
        harness.RunFrames(1);
        auto* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        EXPECT_NE(dynamic_cast<MatchOutbox*>(game->state().outbox()), nullptr);
        // No match hub in this scene: the send is reported as not sent.
        std::vector<bool> reports;
        game->state().Apply(SendGuess{4}, [&reports](bool sent) { reports.push_back(sent); });
        harness.RunFrames(1);
        // Exactly one report is wanted: none or two would fail as well.
        EXPECT_EQ(reports, std::vector<bool>{false});
    }
}

}  // namespace
}  // namespace forest
