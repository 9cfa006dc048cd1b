/*
 * Answers where an edge touches a circle or another edge, and formats edges for the log. EdgeGrid
 * applies both tests to the candidates that its box checks let through.
 */
#include "online/simulation/paths/Edge.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {

std::string LoggedAs(const Edge& edge) {
    return fmt::format("Owner:{}[{}-{}]", edge.Owner, edge.Start, edge.End);
}

std::optional<FixedVector2> EdgeGridUtils::CircleLineOverlap(const Edge& edge, FixedVector2 center, Fixed radius) {
    const bool isDot = DistanceSquared(edge.Start, edge.End) <= Tiny;
    // An edge of almost no length has no direction to project on.
    const FixedVector2 closest = isDot ? edge.Start : ZoneUtils::ClosestPointOnEdge(center, edge.Start, edge.End);
    return DistanceSquared(center, closest) <= Square(radius) ? std::optional(closest) : std::nullopt;
}

std::optional<FixedVector2> EdgeGridUtils::LineIntersection(const Edge& first, const Edge& second) {
    if (!FixedBounds2::Spanning(first.Start, first.End).Intersects(FixedBounds2::Spanning(second.Start, second.End))) {
        return std::nullopt;
    }
    const FixedVector2 along = first.End - first.Start;
    const FixedVector2 against = second.Start - second.End;
    const FixedVector2 offset = first.Start - second.Start;
    const Fixed denominator = Cross(against, along);
    const auto isOnSegment = [&](Fixed numerator) {
        return numerator >= Min(denominator, 0) && numerator <= Max(denominator, 0);
    };
    // Divided by the denominator, this is the share of the way along the first edge. For
    // (0,0)-(4,0) against (1,-1)-(1,3) it is 4 / 16, which gives (1,0). Comparing numerators first
    // leaves one division, made after the multiplication to keep precision.
    const Fixed reach = Cross(offset, against);
    if (denominator == 0 || !isOnSegment(reach) || !isOnSegment(Cross(along, offset))) {
        return std::nullopt;
    }
    return first.Start + along * reach / denominator;
}

} // namespace Corvel::Simulation
