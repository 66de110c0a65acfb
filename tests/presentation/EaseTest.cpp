/*
 * Checks the easing curves against a table of expected values at a quarter and a half, and pins
 * their end points, the clamping of input outside 0 to 1 and the default curve. One loop runs the
 * whole table, so a new curve is covered by adding a row.
 */
#include "engine/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float at25;
    float at50;
};

// Reference values from the closed forms of each curve.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
};

TEST(Ease, TableAtQuarterPointsAndEnds) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        // For example OutCubic at 0.25 is 1 - 0.75^3 = 1 - 0.421875 = 0.578125. The sine rows are
        // rounded to seven decimals, hence a tolerance here.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-6f);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST(Ease, ClampsOutsideRangeAndDefaultsToOutQuad) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 7.0f), 1.0f);
    // NaN fails every ordered comparison, so clamping must handle it on purpose.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
