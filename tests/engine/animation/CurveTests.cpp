/*
 * Checks curves and gradients at chosen points, between their keys and beyond them, against values
 * worked out by hand.
 */
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

TEST(AnimationCurve, InterpolatesByItsTangents) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    // Flat tangents at both ends give 3t² - 2t³: 0.1875 - 0.03125 at a quarter.
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f).Evaluate(0.25f), 0.15625f);
    // The keys come unsorted; in order of time, 2.5 lies a quarter of the way down from 8 to 0.
    EXPECT_FLOAT_EQ(AnimationCurve::Lines({{4.f, 0.f}, {0.f, 0.f}, {2.f, 8.f}}).Evaluate(2.5f), 6.f);

    const AnimationCurve steps = AnimationCurve::Steps({{0.f, 1.f}, {1.f, 5.f}}).Scaled(2.f);
    EXPECT_EQ(steps.Evaluate(0.99f), 2.f);
    EXPECT_EQ(steps.Evaluate(1.f), 10.f);
}

TEST(AnimationCurve, SmoothNeverSwingsPastAKey) {
    // The steep rise into 0.95 followed by a nearly level stretch would tempt a smooth curve above
    // 1.
    const AnimationCurve curve = AnimationCurve::Smooth({{0.f, 0.f}, {0.1f, 0.95f}, {0.9f, 1.f}, {1.f, 0.f}});
    for (float time = 0.f; time < 1.f; time += 0.01f) {
        EXPECT_TRUE(curve.Evaluate(time) >= 0.f && curve.Evaluate(time) <= 1.f) << time;
    }
}

TEST(AnimationCurve, HoldsItsEndsOutsideItsKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(1.f, 0.f, 3.f, 8.f);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.f);
    EXPECT_EQ(curve.Evaluate(9.f), 8.f);
}

TEST(Gradient, KeepsOpacityApartFromColour) {
    Gradient gradient = Gradient::Between(Colors::Red, Colors::Blue.WithAlpha(0.f));
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{0.5f, 0.f, 0.5f, 0.5f}));
    // Replacing the colour keys leaves the opacity keys alone, so past the end alpha still holds
    // at 0.
    gradient.SetColorKeys({{0.f, Colors::Green}});
    EXPECT_EQ(gradient.Evaluate(2.f), Colors::Green.WithAlpha(0.f));
}

} // namespace
} // namespace Corvel
