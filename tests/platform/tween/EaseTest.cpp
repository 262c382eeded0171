/*
 * Pins seven easing curves to hand-computed values at five points from start to end, and pins
 * which curve kDefaultEase names.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

struct EaseRow {
    Ease ease;
    float expected[5];  // at t = 0, 0.25, 0.5, 0.75, 1, worked out from the formulas by hand
};

TEST(Ease, MatchesTheFormulasAtSamplePoints) {
    const EaseRow rows[] = {
        {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
        {Ease::InSine, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},  // 1 - cos(t pi/2)
        {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},     // (1 - cos(t pi)) / 2
        {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},  // 1 - (1 - t)^2
        {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
        {Ease::OutBack, {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},  // s = 1.70158, overshoots
    };
    // Must stay in the order of EaseRow::expected, because the loop pairs the two arrays by index.
    // These times are exact in binary, so the tolerance only absorbs rounding in the curves and in
    // the decimal literals.
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const EaseRow& row : rows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EaseValue(row.ease, ts[i]), row.expected[i], 1e-6f)
                << "ease " << static_cast<int>(row.ease) << " at t = " << ts[i];
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
