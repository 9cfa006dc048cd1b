/*
 * Checks number formatting, fading and geometry of motion powers by calling them directly, with no
 * scene or frames. Settings records are filled in and asked for their display text, a follower is
 * asked for its opacity at given squared distances, and the dash's point test runs on plain
 * vectors.
 */
#include "powers/shock/ShockWavePower.h"
#include "powers/spawnable/SpawnableFollower.h"
#include "powers/speed/InstantDashPower.h"
#include "powers/speed/SprinterPower.h"
#include "powers/speed/TerritorySpeedPower.h"
#include "powers/tail/RockTailPower.h"
#include "powers/vision/BetterVisionPower.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

TEST(MotionPowersSettings, ShowTheirGrowingNumberAsTheCharacterScreensDo) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    const auto sprinter = [](float multiplier) {
        SprinterPowerSettings settings;
        settings.Multiplier = multiplier;
        return settings.UpgradableParameterValue();
    };
    const auto wave = [](float radius) {
        ShockWavePowerSettings settings;
        settings.Radius = radius;
        return settings.UpgradableParameterValue();
    };
    const auto dash = [](float range) {
        InstantDashPowerSettings settings;
        settings.Range = range;
        return settings.UpgradableParameterValue();
    };
    RockTailPowerSettings rocks;
    TerritorySpeedPowerSettings territory;
    BetterVisionPowerSettings vision;
    // The sprinter keeps two decimals, while the wave and the dash keep one and round a tie to the
    // even digit: 5.25 gives 5.2 and 5.35 gives 5.4, although the nearest float to 5.35 lies just
    // below it.
    const Case cases[] = {
        {sprinter(1.5f), "1.5"},
        {sprinter(1.25f), "1.25"},
        {sprinter(2.f), "2"},
        {wave(5.25f), "5.2"},
        {wave(6.f), "6"},
        {wave(5.35f), "5.4"},
        {dash(6.f), "6"},
        {dash(6.25f), "6.2"},
        {rocks.UpgradableParameterValue(), "5"},
        {territory.UpgradableParameterValue(), "1.3"},
        {vision.UpgradableParameterValue(), "1.2"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.shown, each.expected);
    }
}

TEST(SpawnableFollower, FadesWithTheSquaredDistanceBetweenItsThresholds) {
    const Ref<SpawnableFollower> follower = MakeRef<SpawnableFollower>();
    // Opacity falls linearly in the squared distance, not in the distance: between 400 and 800,
    // 625 is 0.5625 of the way, and 1 - 0.5625 * 0.6 = 0.6625. Past 800 it stays at 0.4.
    const std::pair<float, float> cases[] = {
        {10.f * 10.f, 1.f}, {20.f * 20.f, 1.f}, {25.f * 25.f, 0.6625f}, {30.f * 30.f, 0.4f}, {50.f * 50.f, 0.4f}};
    for (const auto& [squared, alpha] : cases) {
        EXPECT_NEAR(follower->TargetOpacityAt(squared), alpha, 1e-4f) << squared;
    }
    follower->minMaxDistanceThreshold = {800.f, 400.f};
    EXPECT_EQ(follower->TargetOpacityAt(625.f), 1.f) << "thresholds the wrong way round switch fading off";
}

TEST(InstantDash, ALookAheadHitCountsOnceThePlayerIsPastIt) {
    const Vector2 up{0.f, 1.f};
    const Vector2 at{3.f, 4.f};
    EXPECT_FALSE(InstantDashPower::PointIsBehindPlayer(up, at, {3.f, 6.f}));
    EXPECT_FALSE(InstantDashPower::PointIsBehindPlayer(up, at, {5.f, 4.f})) << "exactly abreast is not behind";
    EXPECT_TRUE(InstantDashPower::PointIsBehindPlayer(up, at, {3.f, 3.9f}));
    // What counts is the offset along the direction: here it is -1, and the five units sideways
    // play no part.
    EXPECT_TRUE(InstantDashPower::PointIsBehindPlayer(up, at, {-2.f, 3.f}));
    EXPECT_FALSE(InstantDashPower::PointIsBehindPlayer(up, at, at)) << "a hit on the player itself is not behind";
}

} // namespace

} // namespace Corvel
