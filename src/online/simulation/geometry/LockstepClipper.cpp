/*
 * Unions, differences and intersections of zone polygons. Points are scaled from Fixed to
 * integers, clipped by PolygonClipper, and simplified on the way out where the caller needs it. In
 * the results a positive signed area marks an outer path and a negative one a hole, and the
 * selection and significance tests rely on that sign.
 */
#include "online/simulation/geometry/LockstepClipper.h"

#include "engine/math/clipping/PathSimplifier.h"
#include "engine/math/clipping/PolygonClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"

#include <algorithm>

namespace Corvel::Simulation::LockstepClipper {
namespace {

using Lockstep::Int128;

constexpr Fixed SimplificationEpsilon = 0.025_fx;
// Twice a tenth of a square unit in scaled coordinates, to match SignedArea2, which returns the
// doubled area.
constexpr Int128 SignificantArea2 = 2 * FpToP64 * FpToP64 / 10;

Paths64 Execute(std::initializer_list<PathView64> subjects, PathView64 clip, ClipType type) {
    PolygonClipper clipper;
    for (const PathView64 subject : subjects) {
        // Subjects that wind opposite ways would cancel where they overlap.
        Path64 oriented(subject.begin(), subject.end());
        if (SignedArea2(oriented) < 0) {
            std::ranges::reverse(oriented);
        }
        clipper.AddSubject(oriented);
    }
    clipper.AddClip(clip);
    // Once subjects wind the same way, their overlap counts 2 and is filled under NonZero just as
    // a count of 1 is.
    const auto solution = clipper.Execute(type, FillRule::NonZero);
    return {std::make_move_iterator(solution.begin()), std::make_move_iterator(solution.end())};
}

Path64 SimplifiedLargest(Paths64 paths) {
    Path64 largest = LargestOuterPath(std::move(paths));
    SimplifyPath(largest);
    return largest;
}

Fixed PerpendicDistFromLineSqrd(FixedVector2 point, FixedVector2 a, FixedVector2 b) {
    // The squared cross product over the squared length needs no root: point (3, 2) against the
    // line from (0, 0) to (10, 0) gives 400 / 100 = 4.
    return Square(Cross(point - a, b - a)) / DistanceSquared(a, b);
}

} // namespace

std::int64_t FPToP64Component(Fixed value) {
    const std::int64_t scaled = (value * FpToP64).Raw;
    // Rounds to the nearest integer, and a half to the even one: 2.5 gives 2 and 3.5 gives 4. The
    // odd bit supplies the last raw unit that carries a half upwards.
    const std::int64_t isOdd = scaled >> Fixed::FractionBits & 1;
    return (scaled + Fixed::RawOne / 2 - 1 + isOdd) >> Fixed::FractionBits;
}

Fixed P64ComponentToFP(std::int64_t component) {
    // The component must fit in 32 bits, as the cast drops the rest.
    const std::int64_t scaled = static_cast<std::int32_t>(component) * Fixed::RawOne;
    // Adds half the divisor away from zero before a division that truncates, so halves round
    // outwards on both sides. With a divisor of 10, 25 would give 3 and -25 would give -3.
    return Fixed::FromRaw((scaled + (scaled < 0 ? -FpToP64 : FpToP64) / 2) / FpToP64);
}

Path64 FixedVector2ToPoints64(PointSpan points) {
    Path64 path(points.size());
    std::ranges::transform(points, path.begin(), [](FixedVector2 point) {
        return Point64{FPToP64Component(point.X), FPToP64Component(point.Y)};
    });
    return path;
}

PointList Points64ToFixedVector2(PathView64 path) {
    PointList points(path.size());
    std::ranges::transform(path, points.begin(), [](Point64 point) {
        return FixedVector2{P64ComponentToFP(point.X), P64ComponentToFP(point.Y)};
    });
    return points;
}

// Sums the cross products of neighbouring points, which is twice the area and positive for a
// counterclockwise path with Y up. A square of side 2 gives 8. The products of 64-bit coordinates
// need the wider type.
Int128 SignedArea2(PathView64 path) {
    Int128 sum = 0;
    for (std::size_t index = 0; index < path.size(); ++index) {
        const Point64 a = path[index];
        const Point64 b = path[index + 1 == path.size() ? 0 : index + 1];
        sum += Int128{a.X} * b.Y - Int128{a.Y} * b.X;
    }
    return sum;
}

bool IsSignificantArea2(Int128 area2) {
    // The sign counts, so a hole is never significant, however large it is.
    return area2 >= SignificantArea2;
}

bool IsSignificant(PathView64 path) {
    return IsSignificantArea2(SignedArea2(path));
}

std::size_t CountSignificant(const Paths64& paths) {
    return static_cast<std::size_t>(std::ranges::count_if(paths, IsSignificant));
}

std::optional<std::size_t> LargestOuterIndex(const Paths64& paths) {
    std::optional<std::size_t> largest;
    // Starting from zero leaves out holes and flat paths; when nothing else is present the answer
    // is empty.
    Int128 largestArea = 0;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (const Int128 area = SignedArea2(paths[index]); area > largestArea) {
            largestArea = area;
            largest = index;
        }
    }
    return largest;
}

Path64 LargestOuterPath(Paths64 paths) {
    const auto largest = LargestOuterIndex(paths);
    return largest ? std::move(paths[*largest]) : Path64();
}

void SimplifyPath(Path64& path) {
    // A copy in Fixed, indexed like the path before simplification, so the distances do not depend
    // on what happens to the path meanwhile.
    const PointList points = Points64ToFixedVector2(path);
    const auto distance = [&](std::size_t point, std::size_t a, std::size_t b) {
        return PerpendicDistFromLineSqrd(points[point], points[a], points[b]);
    };
    PathSimplifier<Fixed> simplifier;
    // Every cut along a shared border leaves slivers that collapse here; only a real piece is worth a warning.
    if (!simplifier.Simplify(path, Square(SimplificationEpsilon), /*closed=*/true, distance) && IsSignificant(path)) {
        SimulationLog::Warning("Simplified path had too few points, skipping. Original: {}, optimized:{}", path.size(),
                               simplifier.Remaining());
    }
}

Paths64 ClipAll(PathView64 subject, PathView64 clip, ClipType type, bool simplify) {
    Paths64 pieces = Execute({subject}, clip, type);
    if (simplify) {
        std::ranges::for_each(pieces, SimplifyPath);
    }
    return pieces;
}

Paths64 ClipAll(PointSpan subject, PointSpan clip, ClipType type, bool simplify) {
    return ClipAll(FixedVector2ToPoints64(subject), FixedVector2ToPoints64(clip), type, simplify);
}

Path64 Union(PointSpan subject, PointSpan clip) {
    // Simplifying waits until the largest path is chosen, which spares the work on pieces that are
    // dropped.
    return SimplifiedLargest(ClipAll(subject, clip, ClipType::Union, /*simplify=*/false));
}

Path64 Union(PointSpan subjectA, PointSpan subjectB, PointSpan clip) {
    return SimplifiedLargest(Execute({FixedVector2ToPoints64(subjectA), FixedVector2ToPoints64(subjectB)},
                                     FixedVector2ToPoints64(clip), ClipType::Union));
}

bool IsOverlapping(PointSpan subject, PointSpan clip) {
    // Any piece counts, even one that simplification would collapse.
    return !ClipAll(subject, clip, ClipType::Intersection, /*simplify=*/false).empty();
}

// Empty means that the subject is invalid or that the clip took nothing from it. A subject that is
// wholly covered gives a list without pieces instead, so callers must tell the two apart.
std::optional<Paths64> DifferenceAll(PointSpan subject, PathView64 clip) {
    if (!ZoneUtils::AreZonePointsValid(subject)) {
        return std::nullopt;
    }
    const Path64 whole = FixedVector2ToPoints64(subject);
    Paths64 pieces = ClipAll(whole, clip, ClipType::Difference, /*simplify=*/false);
    Int128 remaining = 0;
    for (const Path64& piece : pieces) {
        // Holes add negative area, so the sum is the land that is really left.
        remaining += SignedArea2(piece);
    }
    // Execute turns a clockwise subject round, so an untouched one comes back with the opposite
    // sign. Both signs therefore mean no change.
    if (const Int128 original = SignedArea2(whole); remaining == original || remaining == -original) {
        return std::nullopt;
    }
    // Only after the comparison, because simplifying shifts the area and would make an untouched
    // subject look cut.
    std::ranges::for_each(pieces, SimplifyPath);
    return pieces;
}

} // namespace Corvel::Simulation::LockstepClipper
