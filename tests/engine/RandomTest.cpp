/*
 * Tests the static Random functions by their statistics, by repeated seeds and by a scripted
 * source. The fixed seed in SetUp makes the statistical tests draw the same numbers on each run.
 * ScriptedSource replaces the generator through SetSource, which shows how many raw draws a call
 * takes and which ranges it asks for. The source is shared state, so TearDown resets it for the
 * next test.
 */
#include "engine/Random.h"

#include <climits>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Random;
using engine::RandomSource;
using engine::Vector3;

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::Seed(1234); }
    void TearDown() override { Random::SetSource(nullptr); }
};

TEST_F(RandomTest, IntRangesStayInsideAndReachEveryValue) {
    struct Case {
        int min, maxExclusive;
    };
    // The cases cover a range across zero, a range of one value, and ranges touching both int
    // limits, where careless arithmetic would overflow.
    const Case cases[] = {{0, 6}, {-3, 2}, {1, 2}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        // The width is computed in long long. For {-3, 2} it is 2 - (-3) = 5, so five distinct
        // values must turn up in the 2000 draws.
        EXPECT_EQ(static_cast<long long>(seen.size()),
                  static_cast<long long>(c.maxExclusive) - c.min);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST_F(RandomTest, FloatRangesIncludeTheirBoundsInEitherOrder) {
    for (int i = 0; i < 2000; ++i) {
        const float a = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(a, -2.5f);
        ASSERT_LE(a, 4.0f);
        const float b = Random::Range(1.0f, -1.0f);
        ASSERT_GE(b, -1.0f);
        ASSERT_LE(b, 1.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(0.5f, 0.5f), 0.5f);
}

TEST_F(RandomTest, SeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(0.0f, 1.0f));
            // A point may take a varying number of raw draws because of rejection, so mixing it in
            // checks that the sequence stays in step afterwards.
            out.push_back(Random::insideUnitSphere().x);
        }
        return out;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, PointsFillTheUnitSphere) {
    int octants[8] = {};
    for (int i = 0; i < 4000; ++i) {
        const Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f + 1e-6f);
        // Shifts bind tighter than |, so each sign becomes one bit of the index: negative x and z
        // with positive y give 1 | 0 | 4 = 5.
        ++octants[(p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2];
    }
    for (int count : octants) EXPECT_GT(count, 300);  // about 500 each
}

// Hands out scripted values and records the ranges it was asked for.
class ScriptedSource : public RandomSource {
  public:
    std::deque<float> values;
    std::vector<std::pair<float, float>> asked;
    int NextInt(int min, int maxExclusive) override {
        asked.emplace_back(static_cast<float>(min), static_cast<float>(maxExclusive));
        return Next();
    }
    float NextFloat(float min, float max) override {
        asked.emplace_back(min, max);
        return Next();
    }

  private:
    float Next() {
        // front() needs a non-empty deque, so a test must queue one value for each draw it causes.
        const float v = values.front();
        values.pop_front();
        return v;
    }
};

TEST_F(RandomTest, InjectedSourceDecidesEveryDraw) {
    auto source = std::make_shared<ScriptedSource>();
    // The 3 serves the int range and 0.25 the float range. The three 0.9 values have a squared
    // length of 2.43, above 1, so the last three form the accepted point.
    source->values = {3, 0.25f, 0.9f, 0.9f, 0.9f, 0.5f, 0, 0};
    Random::SetSource(source);
    EXPECT_EQ(Random::Range(0, 6), 3);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    // (0.9, 0.9, 0.9) lies outside the sphere and is drawn again.
    EXPECT_EQ(Random::insideUnitSphere(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(source->asked.front(), (std::pair<float, float>(0, 6)));
    EXPECT_EQ(source->asked.back(), (std::pair<float, float>(-1, 1)));
    EXPECT_EQ(Random::Range(2, 2), 2);  // empty ranges never reach the source
    EXPECT_TRUE(source->values.empty());

    // A null source brings back the built-in generator; otherwise the next draw would hit the
    // emptied queue.
    Random::SetSource(nullptr);
    const int v = Random::Range(0, 6);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 6);
}

}  // namespace
