/*
 * Measures how long a paths grid takes to accept a large outline, depending on how much of it
 * differs from the outline given just before. Each repeat clears the path and then runs the four
 * cases in a fixed order, each building on the points the previous one left. The times are
 * collected per case, averaged, logged and returned.
 */
#include "qa/performance/MultiplayerBenchmarks.h"

#include "engine/data/FormatText.h"
#include "online/lockstep/core/Diagnostics.h"
#include "online/simulation/paths/PathsGrid.h"

#include <chrono>
#include <cmath>
#include <numeric>

namespace Corvel {

namespace {

using Simulation::PointList;
using Case = MultiplayerBenchmarks::AddZonePointsBenchmark;

constexpr int Repeats = 10;
constexpr int OutlinePoints = 10000;
constexpr float TwoPi = 6.2831855f;
// The grid refuses the empty owner, so the benchmark's outline belongs to the first entity there can be.
constexpr Simulation::Entity Owner{.Index = 1, .Version = 1};

// Only the AddPoints call lies between the two clock readings; the outlines are built beforehand.
// The steady clock does not jump when the system time is changed.
double TimeMs(Simulation::PathsGrid& grid, const PointList& points) {
    const auto start = std::chrono::steady_clock::now();
    grid.AddPoints(Owner, points);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

PointList MultiplayerBenchmarks::GetZonePoints(int pointCount, float radius) {
    PointList points;
    // A negative count would turn into a huge size when cast, so it is raised to 0; the loop then
    // adds nothing.
    points.reserve(static_cast<std::size_t>(std::max(pointCount, 0)));
    for (int i = 0; i < pointCount; ++i) {
        // The last point stops one step short of the full circle: four points lie at 0, 90, 180
        // and 270 degrees.
        const float angle = static_cast<float>(i) / static_cast<float>(pointCount) * TwoPi;
        points.push_back({Lockstep::Fixed::FromFloat(radius * std::cos(angle)),
                          Lockstep::Fixed::FromFloat(radius * std::sin(angle))});
    }
    return points;
}

MultiplayerBenchmarks::AddZonePointsResult MultiplayerBenchmarks::AddZonePoints() {
    std::vector<double> timings[static_cast<int>(Case::Count)];
    Simulation::PathsGrid grid(/*arePathsClosed=*/true);

    const PointList a = GetZonePoints(OutlinePoints, 30.f);
    // The first 5000 points equal those of the first outline; the other 5000 come from a smaller
    // circle, so half the points change and the count stays 10000.
    PointList b(a.begin(), a.begin() + OutlinePoints / 2);
    const PointList inner = GetZonePoints(OutlinePoints / 2, 29.f);
    b.insert(b.end(), inner.begin(), inner.end());
    const PointList c = GetZonePoints(OutlinePoints, 28.f);
    grid.AddPath(Owner);

    for (int repeat = 0; repeat < Repeats; ++repeat) {
        // Without this, the first case would from the second repeat on be timed over the points of
        // the last one.
        grid.ClearPath(Owner);
        timings[static_cast<int>(Case::NewPoints)].push_back(TimeMs(grid, a));
        timings[static_cast<int>(Case::SamePoints)].push_back(TimeMs(grid, a));
        timings[static_cast<int>(Case::HalfDifferentPoints)].push_back(TimeMs(grid, b));
        timings[static_cast<int>(Case::DifferentPoints)].push_back(TimeMs(grid, c));
    }

    AddZonePointsResult result;
    for (int kind = 0; kind < static_cast<int>(Case::Count); ++kind) {
        result.MeanMs[kind] = std::accumulate(timings[kind].begin(), timings[kind].end(), 0.0) / Repeats;
    }
    Lockstep::SimulationLog::Warning(
        "{}", FormatText("[MultiplayerBenchmarks] AddZonePoints: New:{0:F2} ms, Same:{1:F2} ms, HalfDifferent:{2:F2} "
                         "ms, Different:{3:F2} ms",
                         result.MeanMs[0], result.MeanMs[1], result.MeanMs[2], result.MeanMs[3]));
    return result;
}

} // namespace Corvel
