// The match ports the scene wires take one use off the rented looks when a match that started
// here ends, and never on a return that ends no match (a cancelled search, a second return).
#include "app/scenes/GamePorts.h"

#include <gtest/gtest.h>

#include <string>

#include "board/GameManager.h"
#include "engine/GameObject.h"
#include "items/AvatarInfo.h"
#include "items/Item.h"
#include "match/MatchOpCode.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Each case builds a fresh harness and scene, starts a match or not, calls ShowMainMenu the given
// number of times and compares the uses left on a two-use dice look.
TEST(MatchSeatLoadout, OnlyTheEndOfAStartedMatchTakesAUseOffTheLoadout) {
    struct Case {
        const char* name;
        bool started;
        int returns;
        int usesLeft;
    };
    const Case cases[] = {
        {"a started match ends", true, 1, 1},
        {"a cancelled search returns", false, 1, 2},
        {"a second return after the match", true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::Harness h;
        auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        auto* picker = engine::GameObject::Create("picker")->AddComponent<ModeManager>();
        // Emptying core has to come first, because doing it later would also drop the user name
        // function set on the next line.
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        WireMatchHub(*hub, *picker, *game);
        auto* loadout = engine::GameObject::Create("loadout")->AddComponent<AvatarInfo>();
        auto* dice = engine::GameObject::Create("dice")->AddComponent<Item>();
        // Two uses let a double charge show: a started match with two returns must leave 1, where
        // charging both returns would leave 0.
        dice->muSumInt = 2;
        loadout->dice = dice;
        h.RunFrames(1);

        // Without this state the hub never enters a game, so the return below plays the cancelled
        // search.
        if (c.started) {
            backend::MatchState start;
            start.opCode = MatchOpCode::Start;
            start.state = R"({"Table":"city1","Coin":0,"Pos":["me"],"Turn":"me"})";
            hub->GetEvenetExecutedOnTheMainThread(start);
            ASSERT_TRUE(hub->imInGame);
        }
        for (int r = 0; r < c.returns; ++r) {
            // In the two-return case the first pass ends the match and the second finds none
            // running.
            hub->ShowMainMenu();
            h.RunFrames(2);
        }
        EXPECT_EQ(dice->muSumInt, c.usesLeft);
    }
}

}  // namespace
}  // namespace forest
