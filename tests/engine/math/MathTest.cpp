/*
 * Checks the math helpers against hand-picked values: rounding, rotations, colours and integer
 * random draws. The tests share no state, so their order doesn't matter.
 */
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace Corvel {
namespace {

TEST(MathTest, RoundingTakesHalvesToEvenAndSaturates) {
    // 1.5 and 2.5 both give 2, which rounding halves up would not.
    const std::pair<double, int> cases[] = {{0.5, 0},        {1.5, 2},         {2.5, 2}, {-2.5, -2},
                                            {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(Math::RoundToInt(value), rounded) << value;
    }
}

TEST(MathTest, EulerAnglesSurviveARoundTrip) {
    // Angles are compared as plain numbers, so 270 coming back as -90 would fail by 360.
    for (const Vector3 angles :
         {Vector3{}, Vector3{0, 0, 270}, Vector3{30, 200, 45}, Vector3{300, 10, 350}, Vector3{90, 40, 0}}) {
        EXPECT_LT(Distance(ToEuler(Euler(angles)), angles), 0.1f) << angles.x << ' ' << angles.y << ' ' << angles.z;
    }
    EXPECT_TRUE(Approximately(Euler(0, 0, 90) * Axis::Right, Axis::Up));
    EXPECT_TRUE(Approximately(LookRotation(Axis::Right) * Axis::Forward, Axis::Right));
    // Only the forward axis is checked; roll about it is left open.
    EXPECT_TRUE(Approximately(LookRotation(Axis::Up) * Axis::Forward, Axis::Up));
}

TEST(MathTest, ColoursParseAndConvert) {
    EXPECT_EQ(Color::Parse("#4FD167")->ToHex(true), "4FD167FF");
    // Short form doubles each digit: f, 0, 0, 8 become FF, 00, 00, 88.
    EXPECT_EQ(Color::Parse("#f008")->ToHex(true), "FF000088");
    EXPECT_EQ(Color::Parse("Red"), Colors::Red);
    // "#-1-1-1" has the right length, so only a check of each digit rejects it.
    for (const char* bad : {"", "#", "#12345", "#12345G", "#-1-1-1", "mauve"}) {
        EXPECT_FALSE(Color::Parse(bad)) << bad;
    }
    for (const uint32_t rgb : {0xFF6161u, 0x4FD167u, 0x9B6BFFu, 0xFF7AC2u}) {
        const Vector3 hsv = Color::Hex(rgb).ToHsv();
        EXPECT_EQ(Color32(Color::FromHsv(hsv.x, hsv.y, hsv.z)), Color32(Color::Hex(rgb)));
    }
}

TEST(MathTest, IntegerDrawsCoverTheRangeWithoutItsEnd) {
    RandomStream stream(7);
    std::set<int> seen;
    // Four values in 200 draws make a missed one practically impossible.
    for (int i = 0; i < 200; ++i) {
        seen.insert(stream.Range(-2, 2));
    }
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1}));
    // An empty range yields its start.
    EXPECT_EQ(stream.Range(5, 5), 5);
}

} // namespace
} // namespace Corvel
