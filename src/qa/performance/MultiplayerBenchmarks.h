#pragma once

#include "online/simulation/model/Types.h"

namespace Corvel {

/// Times the online simulation's hot paths on the spot, for comparing builds and machines.
class MultiplayerBenchmarks {
public:
    enum class AddZonePointsBenchmark { NewPoints, SamePoints, HalfDifferentPoints, DifferentPoints, Count };

    struct AddZonePointsResult {
        /// The mean of each case, by `AddZonePointsBenchmark`.
        double MeanMs[static_cast<int>(AddZonePointsBenchmark::Count)] = {};
    };

    /// Replaces a zone outline of 10,000 points in a paths grid ten times over, in four situations, and logs the
    /// means. It holds the main thread for its whole length.
    static AddZonePointsResult AddZonePoints();

    /// Points on a circle about the origin, from angle 0 on.
    static Simulation::PointList GetZonePoints(int pointCount, float radius);
};

} // namespace Corvel
