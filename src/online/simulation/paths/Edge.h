#pragma once

#include "online/simulation/model/Types.h"

namespace Corvel::Simulation {

/// One segment of a trail or of a zone's outline. The same segment walked the other way is another edge.
struct Edge {
    Entity Owner;
    FixedVector2 Start;
    FixedVector2 End;

    friend bool operator==(const Edge&, const Edge&) = default;
};

std::string LoggedAs(const Edge& edge);

/// An edge in half the space: the grid's coordinates are small enough that the low halves of their bits say it all.
struct EdgeId {
    Entity Owner;
    std::int32_t StartX = 0;
    std::int32_t StartY = 0;
    std::int32_t EndX = 0;
    std::int32_t EndY = 0;

    static EdgeId Of(const Edge& edge) {
        const auto low = [](Fixed value) { return static_cast<std::int32_t>(value.Raw); };
        return {edge.Owner, low(edge.Start.X), low(edge.Start.Y), low(edge.End.X), low(edge.End.Y)};
    }

    Edge ToEdge() const {
        return {Owner, {Fixed::FromRaw(StartX), Fixed::FromRaw(StartY)}, {Fixed::FromRaw(EndX), Fixed::FromRaw(EndY)}};
    }

    std::size_t Hash() const {
        std::uint64_t hash = 0;
        for (const std::int32_t coordinate : {StartX, StartY, EndX, EndY}) {
            hash = (hash + static_cast<std::uint32_t>(coordinate)) * 0x9E3779B97F4A7C15u;
        }
        return hash >> 32;
    }

    friend bool operator==(const EdgeId&, const EdgeId&) = default;
};

struct Circle {
    Entity Owner;
    FixedVector2 Center;
    Fixed Radius;
};

struct CircleEdgeOverlap {
    Circle QueryCircle;
    Edge OtherEdge;
    /// The point of the edge nearest to the circle's centre.
    FixedVector2 ContactPoint;
};

struct EdgeIntersect {
    Edge QueryEdge;
    Edge OtherEdge;
    FixedVector2 ContactPoint;
};

namespace EdgeGridUtils {

/// The point of the edge nearest to the centre, when that lies within the radius.
std::optional<FixedVector2> CircleLineOverlap(const Edge& edge, FixedVector2 center, Fixed radius);
/// End points count; parallel edges never cross.
std::optional<FixedVector2> LineIntersection(const Edge& first, const Edge& second);

} // namespace EdgeGridUtils
} // namespace Corvel::Simulation
