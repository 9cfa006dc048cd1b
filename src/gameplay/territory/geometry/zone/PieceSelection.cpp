#include "gameplay/territory/geometry/zone/PieceSelection.h"

#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"

#include <limits>

namespace Corvel::ZoneUtils {
namespace {

constexpr float MinPieceArea = 0.1f;
constexpr float AttachedDistanceSq = 1.f;
constexpr float MaxLostTerritoryShare = 0.5f;
/// Ground shared below this, a tenth of the least piece, leaves the clipper's rounding and thinning of the zone far
/// from what a cut must take.
constexpr float NegligibleSharedArea = MinPieceArea / 10.f;

/// Whether the candidate fills so much of the enclosing outline that it must keep the territory, which lies inside
/// that outline: what it loses is no more than the enclosing area that the candidate leaves out. Half the share
/// allowed leaves far more room than the clipper's rounding of the territory could ever take.
bool LeavesLittleOfEnclosing(PointSpan candidate, const TerritoryTakeoverData& data) {
    if (!data.EnclosingArea) {
        return false;
    }
    const double leftOut = *data.EnclosingArea - PolygonSignedArea(candidate);
    return leftOut <= MathUtils::GetPolygonSurface(data.PreviousZonePoints) * MaxLostTerritoryShare / 2.f;
}

} // namespace

int SelectSurvivingZonePiece(Solutions solutions, const ZonePieceSelectionData& data) {
    if (!data.HasActiveTrail || data.IsPumping) {
        const int underfoot = SelectSolutionContainingPoint(solutions, data.PlayerPosition);
        if (underfoot >= 0) {
            return underfoot;
        }
    }
    return SelectByNearestAnchor(solutions, data.HasActiveTrail ? data.TrailStart : data.PlayerPosition);
}

int SelectByNearestAnchor(Solutions solutions, Vector2 anchor) {
    int nearest = -1;
    float nearestDistanceSq = std::numeric_limits<float>::max();
    for (int i = 0; i < std::ssize(solutions); ++i) {
        if (!IsSelectableOuterSolution(solutions[i])) {
            continue;
        }
        const float distanceSq = GetSqrDistanceToBoundary(solutions[i], anchor);
        if (distanceSq < nearestDistanceSq) {
            nearest = i;
            nearestDistanceSq = distanceSq;
        }
    }
    return nearest;
}

int SelectSolutionContainingPoint(Solutions solutions, Vector2 point) {
    for (int i = 0; i < std::ssize(solutions); ++i) {
        if (IsSelectableOuterSolution(solutions[i]) && PolygonContains(solutions[i], point)) {
            return i;
        }
    }
    return -1;
}

bool IsSelectableOuterSolution(PointSpan piece) {
    return GetSignedArea(piece) >= MinPieceArea;
}

int SelectTakeoverPiece(Solutions solutions, const TerritoryTakeoverData& data) {
    int best = -1;
    float bestArea = 0.f;
    for (int i = 0; i < std::ssize(solutions); ++i) {
        const float area = GetSignedArea(solutions[i]);
        if (area >= MinPieceArea && area > bestArea && IsTakeoverResultValid(solutions[i], data)) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

bool IsTakeoverResultValid(PointSpan candidate, const TerritoryTakeoverData& data) {
    return candidate.size() >= 3 && IsPointAttachedTo(candidate, data.PlayerPosition) &&
           (LeavesLittleOfEnclosing(candidate, data) || KeepsTerritory(candidate, data.PreviousZonePoints));
}

bool IsPointAttachedTo(PointSpan polygon, Vector2 point) {
    return PolygonContains(polygon, point) || IsPointNearBoundary(polygon, point, AttachedDistanceSq);
}

bool KeepsTerritory(PointSpan candidate, PointSpan territory) {
    const float territoryArea = MathUtils::GetPolygonSurface(territory);
    if (territoryArea <= MinPieceArea) {
        return true;
    }
    NestedBuffer lost = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(territory, candidate, ClipType::Difference, lost);
    const float lostArea = GetNetSignedArea(lost.Paths);
    VandorClipper::Return(lost);
    return candidate.size() >= 3 && lostArea <= territoryArea * MaxLostTerritoryShare;
}

bool IsAreaLossBelowMinimum(PointSpan subject, Solutions solutions) {
    return std::abs(GetNetSignedArea(solutions)) >= MathUtils::GetPolygonSurface(subject) - MinPieceArea;
}

bool SharesTooLittleToCut(PointSpan zone, PointSpan cutter) {
    // The shared ground lies inside both boxes, and so do the parts of each outline that bound it.
    const auto bothBoxes = [](PointSpan a, PointSpan b) {
        const Extent first = Extent::Of(a);
        const Extent second = Extent::Of(b);
        return Extent{glm::max(first.Min, second.Min), glm::min(first.Max, second.Max)};
    };
    auto zonePart = GameplayBuffers::Vector2ListPool.Fetch();
    auto cutterPart = GameplayBuffers::Vector2ListPool.Fetch();
    const Extent both = bothBoxes(zone, cutter);
    ClipPolygonToBox(zone, both, zonePart);
    ClipPolygonToBox(cutter, both, cutterPart);
    // What is left of each is often much smaller than the other's box.
    const Extent closer = bothBoxes(zonePart, cutterPart);
    ClipPolygonToBox(zonePart, closer, zonePart);
    ClipPolygonToBox(cutterPart, closer, cutterPart);
    if (zonePart.size() < 3 || cutterPart.size() < 3) {
        return true;
    }
    NestedBuffer shared = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(zonePart, cutterPart, ClipType::Intersection, shared, /*simplify=*/false);
    const float area = std::abs(GetNetSignedArea(shared.Paths));
    VandorClipper::Return(shared);
    return area < NegligibleSharedArea;
}

} // namespace Corvel::ZoneUtils
