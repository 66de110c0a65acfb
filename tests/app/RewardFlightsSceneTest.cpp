// The lobby's reward flights: a credit sends the wallet's coins to the coin balance and its
// tickets to the ticket balance.
#include "app/scenes/RewardFlights.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/LobbyObjects.h"
#include "app/scenes/SceneKit.h"
#include "core/CurancyManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/RtlText.h"
#include "testkit/Harness.h"
#include "ui/MoveSample.h"

namespace forest {
namespace {

TEST(RewardFlightsScene, CreditsFlyToTheirBalances) {
    testkit::Harness h(0.01);
    engine::Application::SetScreenSize(800, 600);
    // The managers come first: the wallet read below is one of their singletons, and the bar and
    // the flights are then built on the same canvas.
    BuildLobbyManagers();
    engine::GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
    BuildLobbyBar(canvas->transform());
    scenes::BuildRewardFlights(canvas->transform());
    auto* wallet = CurancyManager::Instance();
    ASSERT_NE(wallet, nullptr);
    h.RunFrame();
    struct Case {
        const char* name;
        bool coins;
    };
    for (const Case& c :
         {Case{.name = "coins", .coins = true}, Case{.name = "tickets", .coins = false}}) {
        SCOPED_TRACE(c.name);
        // The wallet's field has a more general type, so the cast checks that a MoveSample was
        // wired in; anything else gives null and stops the test.
        auto* burst = dynamic_cast<MoveSample*>(
            (c.coins ? wallet->goldParticle : wallet->ticketParticle).TryGet());
        ASSERT_NE(burst, nullptr);
        ASSERT_EQ(burst->_obj.size(), 5u);
        if (c.coins)
            wallet->AddCurancy(5, "reward", "test", {0, 0, 0});
        else
            wallet->AddTicket(5, "reward", "test", {0, 0, 0});
        // Two seconds let the flights finish, as the positions are compared at rest.
        h.RunFor(2.0);
        const engine::Vector3 bar =
            (c.coins ? wallet->goldText : wallet->ticketText)->transform()->position();
        for (const auto& flyer : burst->_obj) {
            // The flyers stay active after landing, and their gold flag must match the currency,
            // so a coin burst wired to the tickets is noticed.
            EXPECT_TRUE(flyer->gameObject()->activeSelf());
            EXPECT_TRUE(flyer->gold == c.coins);
            // Measured as a distance, so an offset in any direction counts; 0.001 allows for
            // rounding.
            EXPECT_NEAR((flyer->transform()->position() - bar).magnitude(), 0, 1e-3);
        }
    }
}

}  // namespace
}  // namespace forest
