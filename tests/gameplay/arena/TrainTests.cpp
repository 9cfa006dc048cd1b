/*
 * Checks the trail that a train's cars follow and the detector that tells a flick from other
 * drags. A path is fed head positions through Record and then asked for places at distances back
 * from the head, either one at a time or for a row of cars. The detector is fed samples and asked
 * once at the end.
 */
#include "gameplay/arena/train/SwipeDetector.h"
#include "gameplay/arena/train/TrainPath.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

/// Up the y axis to (0, 4), and then along to (2, 4).
TrainPath Elbow() {
    TrainPath path;
    for (float step = 0.f; step <= 6.f; step += 0.5f) {
        path.Record({std::max(step - 4.f, 0.f), std::min(step, 4.f), 0.f}, 8);
    }
    return path;
}

// Each spacing is measured from the car before, so a car's distance from the head is the sum of
// the spacings up to it.
void ExpectPlaces(const TrainPath& path, std::vector<float> spacings, std::vector<Vector2> expected) {
    std::vector<Vector3> places;
    path.Lay(spacings, Axis::Right, places);
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_LT(Distance(ToVector2(places[i]), expected[i]), 0.001f) << "car " << i;
    }
}

TEST(TrainPath, LaysCarsRoundACornerAndOnBeyondItsEnd) {
    // From the head at (2, 4), 3 units back are 2 to the corner and 1 down, which gives (0, 3).
    // The path is 6 long, so the car at 7.5 goes on in a straight line to y = -1.5.
    ExpectPlaces(Elbow(), {1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, {{0.5f, 4.f}, {0.f, 3.f}, {0.f, 1.5f}, {}, {0.f, -1.5f}});
}

TEST(TrainPath, ACarThatFliesIntoItsOwnerDoesNotMoveTheRest) {
    // The negative spacing puts the first car 0.4 ahead of the head. The next is at -0.4 + 1.9 =
    // 1.5, where it would be without the flight.
    ExpectPlaces(Elbow(), {-0.4f, 1.9f, 1.5f}, {{2.4f, 4.f}, {0.5f, 4.f}, {0.f, 3.f}});
}

TEST(TrainPath, ANewPathLaysItsCarsStraightBehindTheHead) {
    TrainPath path;
    path.Record({5.f, 5.f, 0.f}, 2);
    // A single point has no direction, so the given axis supplies it and the cars line up against
    // it.
    ExpectPlaces(path, {1.5f, 1.f}, {{3.5f, 5.f}, {2.5f, 5.f}});
}

TEST(TrainPath, KeepsOnlyWhatItsCarsNeed) {
    TrainPath path;
    for (int step = 0; step <= 100; ++step) {
        path.Record({static_cast<float>(step), 0.f, 0.f}, 1);
    }
    // PointAt stops at the oldest point kept, so asking for a distance far too long shows how much
    // is left.
    EXPECT_FLOAT_EQ(path.PointAt(2.5f).x, 97.5f);
    // Twelve points a car, less the one let go as the twelfth came: the head, its copy and nine before them.
    EXPECT_FLOAT_EQ(path.PointAt(1000.f).x, 91.f);

    // A longer train keeps more of the way from then on, and the oldest points still go one by one.
    for (int step = 101; step <= 130; ++step) {
        path.Record({static_cast<float>(step), 0.f, 0.f}, 3);
    }
    // Three cars keep 12 × 3 - 1 = 35 points: the head, its copy and 33 before them, back to 130 -
    // 33 = 97.
    EXPECT_FLOAT_EQ(path.PointAt(1000.f).x, 97.f);
    EXPECT_FLOAT_EQ(path.PointAt(20.5f).x, 109.5f);
}

TEST(TrainPath, AHeadThatCreepsOnStretchesOnlyTheWayToItAndAResetPathIsWalkedAsLaid) {
    TrainPath path;
    path.Record({0.f, 0.f, 0.f}, 4);
    path.Record({0.f, 1.f, 0.f}, 4);
    // Too near the last point to leave one of its own.
    path.Record({0.f, 1.2f, 0.f}, 4);
    // The head still moves to 1.2, and distances count from there: 0.1 back is 1.1, and 1 back is
    // 0.2.
    EXPECT_LT(Distance(path.PointAt(0.1f), {0.f, 1.1f, 0.f}), 1e-5f);
    EXPECT_LT(Distance(path.PointAt(1.f), {0.f, 0.2f, 0.f}), 1e-5f);
    ExpectPlaces(path, {0.7f}, {{0.f, 0.5f}});

    path.ResetBehind({2.f, 0.f, 0.f}, Axis::Right, 1.f);
    EXPECT_LT(Distance(path.PointAt(0.6f), {1.4f, 0.f, 0.f}), 1e-5f);
}

TEST(SwipeDetector, AFlickIsLongFastAndLast) {
    struct Case {
        const char* Name;
        float PixelsPerSecond;
        float MovingSeconds;
        float RestingSeconds;
        float Dpi;
        bool IsSwipe;
    };
    const Case cases[] = {{"a flick", 700.f, 0.1f, 0.f, 100.f, true},
                          {"a long drag that fills the buffer", 700.f, 2.f, 0.f, 100.f, true},
                          {"too slow", 500.f, 0.3f, 0.f, 100.f, false},
                          {"too short", 700.f, 0.02f, 0.f, 100.f, false},
                          {"held still at the end", 2000.f, 0.1f, 0.2f, 100.f, false},
                          {"too slow at the usual density", 700.f, 0.1f, 0.f, 0.f, false}};
    for (const Case& each : cases) {
        SwipeDetector detector;
        const int steps = Math::RoundToInt((each.MovingSeconds + each.RestingSeconds) * 50.f);
        // Samples come 50 to the second, with both ends included, so 0.1 seconds make six.
        for (int step = 0; step <= steps; ++step) {
            const float time = static_cast<float>(step) / 50.f;
            // Capping the time holds the pointer still while it rests, yet samples keep coming.
            detector.AddSample(time, {std::min(time, each.MovingSeconds) * each.PixelsPerSecond, 0.f});
        }
        // The first and last cases differ only in density. With 0 the detector falls back on a
        // density of its own, at which 700 pixels a second is not enough.
        EXPECT_EQ(detector.IsSwipe(static_cast<float>(steps) / 50.f, each.Dpi), each.IsSwipe) << each.Name;
    }
}

} // namespace

} // namespace Corvel
