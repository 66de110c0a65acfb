#pragma once
// Helpers of the bot tests: a random source that returns scripted draws, and remote-pawn links
// that do nothing.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "board/ClientMove.h"
#include "engine/Random.h"

namespace forest::Ai::testing {

// Each draw takes the next scripted value; running out or leaving the range fails the test.
class ScriptedRandom final : public engine::RandomSource {
  public:
    explicit ScriptedRandom(std::vector<int> picks) : picks_(picks.begin(), picks.end()) {}
    int NextInt(int min, int maxExclusive) override {
        if (picks_.empty()) {
            ADD_FAILURE() << "unscripted draw in [" << min << ", " << maxExclusive << ")";
            return min;
        }
        const int v = picks_.front();
        picks_.pop_front();
        EXPECT_TRUE(v >= min && v < maxExclusive)
            << v << " outside [" << min << ", " << maxExclusive << ")";
        return v;
    }
    float NextFloat(float min, float) override { return min; }
    bool Done() const { return picks_.empty(); }

  private:
    std::deque<int> picks_;
};

class NoLinks final : public RemoteMoveLinks {
  public:
    void SendOwnPawnHome() override {}
    void SendSeatHome(int) override {}
    void ShakeCamera() override {}
    void ZoomOut() override {}
    void ShowOpponentHint() override {}
    void UpTree(int) override {}
    bool ItemOn(int) const override { return false; }
    void CollectItem(int, Profile*) override {}
};

}  // namespace forest::Ai::testing
