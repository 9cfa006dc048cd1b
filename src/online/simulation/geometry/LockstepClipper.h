#pragma once

#include "engine/math/clipping/ClipOptions.h"
#include "engine/math/clipping/Path64.h"
#include "online/simulation/model/Types.h"

#include <optional>

/// Boolean operations on fixed-point polygons, by way of the integer clipper. Areas and simplification are worked out
/// here, in integers, so that every client gets the same points. Outer paths run counter-clockwise, holes clockwise.
namespace Corvel::Simulation::LockstepClipper {

/// Integer units in one world unit.
inline constexpr std::int64_t FpToP64 = 10000;

/// Rounds to nearest, ties to even.
std::int64_t FPToP64Component(Fixed value);
/// Rounds to nearest, ties away from zero.
Fixed P64ComponentToFP(std::int64_t component);
Path64 FixedVector2ToPoints64(PointSpan points);
PointList Points64ToFixedVector2(PathView64 path);

/// Twice the signed area, exactly.
Lockstep::Int128 SignedArea2(PathView64 path);
/// An outer path of a tenth of a square unit at least; anything less is a clipping artefact.
bool IsSignificant(PathView64 path);
/// The same test of a doubled area, such as a sum of signed areas.
bool IsSignificantArea2(Lockstep::Int128 area2);
std::size_t CountSignificant(const Paths64& paths);
/// The first of the paths with the largest area above zero.
std::optional<std::size_t> LargestOuterIndex(const Paths64& paths);
/// That path, or an empty one.
Path64 LargestOuterPath(Paths64 paths);

/// Drops the points of a closed path that lie within 0.025 of the line through their neighbours.
void SimplifyPath(Path64& path);

Paths64 ClipAll(PathView64 subject, PathView64 clip, ClipType type, bool simplify);
Paths64 ClipAll(PointSpan subject, PointSpan clip, ClipType type, bool simplify);
/// The largest outline of the union, simplified. Whatever it encloses counts as part of it.
Path64 Union(PointSpan subject, PointSpan clip);
Path64 Union(PointSpan subjectA, PointSpan subjectB, PointSpan clip);
bool IsOverlapping(PointSpan subject, PointSpan clip);
/// The simplified pieces that are left of the subject; nothing when the clip takes no area from it.
std::optional<Paths64> DifferenceAll(PointSpan subject, PathView64 clip);

} // namespace Corvel::Simulation::LockstepClipper
