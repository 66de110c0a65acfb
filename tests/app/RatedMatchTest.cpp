// A won match, played through the hub's dispatcher, after the player rated the game from the
// store or settings: the hub's own rating prompt stays away.
#include "shop/StoreIABEventListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../match/MatchHubFixture.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "match/MatchOpCode.h"

namespace forest::matchtest {
namespace {

// Every pick is the one that lets the prompt through.
class ZeroPick : public engine::RandomSource {
  public:
    int NextInt(int, int) override { return 0; }
    float NextFloat(float min, float) override { return min; }
};

using RatedMatchTest = MatchHubTest;

TEST_F(RatedMatchTest, NoPromptAfterAWinOnceRated) {
    struct Case {
        const char* name;
        void (*rate)(StoreIABEventListener&);
        bool prompt;
    };
    const Case cases[] = {
        {"not rated yet", [](StoreIABEventListener&) {}, true},
        {"store Rate(5)", [](StoreIABEventListener& s) { s.Rate(5); }, false},
        {"settings RateLow(2)", [](StoreIABEventListener& s) { s.RateLow(2); }, false},
    };
    engine::Random::SetSource(std::make_shared<ZeroPick>());
    auto* store = engine::GameObject::Create("store")->AddComponent<StoreIABEventListener>();
    harness.RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteKey("Rated");
        c.rate(*store);
        hub->RateBool = true;
        StartMatch({"me", "bob"});
        Dispatch(MatchOpCode::Result, R"({"WinerId1":"me","LoserId1":"bob","Reward":120})");
        ASSERT_TRUE(hub->winnerMan);
        hub->ShowMainMenu();
        engine::MainThread::Drain();
        const bool prompted = std::find(Log().begin(), Log().end(), "Rate()") != Log().end();
        EXPECT_EQ(prompted, c.prompt);
    }
    engine::Random::SetSource(nullptr);
}

}  // namespace
}  // namespace forest::matchtest
