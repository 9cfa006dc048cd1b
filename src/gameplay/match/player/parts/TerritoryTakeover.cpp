#include "gameplay/match/player/parts/TerritoryTakeover.h"

#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/match/player/parts/TrailRibbon.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"
#include "utils/geometry/VectorExtends.h"

#include <cmath>
#include <span>

namespace Corvel {
namespace {

constexpr float HitCircleRadius = PlayerBase::HitCircleRadius;
/// Many times what the clipper's rounding moves a point by: what lies this far from an edge stays on its side of it.
constexpr float RoundingClearance = 1e-3f;
/// How deep into the killer's zone the point lies that tells where the zone went in the union, at most.
constexpr float WitnessDepth = 0.05f;

bool CutsTheTrail(DeathReason reason) {
    return reason == DeathReason::hit_trail || reason == DeathReason::jumping_ramp || reason == DeathReason::tunnel;
}

bool Overlaps(PointSpan subject, PointSpan other) {
    return !other.empty() && VandorClipper::IsOverlapping(subject, other);
}

/// Whether a union's outline holds more ground than all its parts together: it has closed over a hole.
bool EnclosesMoreThanItsParts(PointSpan merged, std::span<const PointSpan> subjects, std::span<const PointSpan> clips) {
    constexpr double Slack = 1.02;
    constexpr double SlackArea = 1.0;
    double parts = 0.0;
    for (const auto group : {subjects, clips}) {
        for (const PointSpan part : group) {
            parts += std::abs(VandorClipper::GetSurfaceArea(part));
        }
    }
    return std::abs(VandorClipper::GetSurfaceArea(merged)) > parts * Slack + SlackArea;
}

/// Whether no two edges of an outline but neighbours come near each other: it bounds one piece of ground, winding once
/// round it, which the clipper's rounding cannot pinch in two. A sweep from left to right over the edges' boxes.
bool IsClearlySimple(PointSpan outline) {
    struct Edge {
        Extent Box;
        std::uint32_t Index;
    };
    thread_local std::vector<Edge> edges;
    thread_local std::vector<const Edge*> open;
    const auto count = static_cast<std::uint32_t>(outline.size());
    const auto endOf = [&](std::uint32_t edge) { return outline[(edge + 1) % count]; };
    edges.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y)) {
            return false;
        }
        // Boxes grown by half the clearance meet wherever their edges come that near.
        edges.push_back({Extent::Between(outline[i], endOf(i)).Grown(RoundingClearance / 2.f), i});
    }
    std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.Box.Min.x; });
    open.clear();
    for (const Edge& edge : edges) {
        std::erase_if(open, [&edge](const Edge* other) { return other->Box.Max.x < edge.Box.Min.x; });
        for (const Edge* other : open) {
            const std::uint32_t gap = (edge.Index + count - other->Index) % count;
            if (gap != 1 && gap + 1 != count && other->Box.Overlaps(edge.Box) &&
                NearestBetweenSegments(outline[edge.Index], endOf(edge.Index), outline[other->Index],
                                       endOf(other->Index))
                        .DistanceSq < RoundingClearance * RoundingClearance) {
                return false;
            }
        }
        open.push_back(&edge);
    }
    return true;
}

bool IsWellInside(PointSpan outline, Vector2 point) {
    return PolygonContains(outline, point) &&
           ZoneUtils::GetSqrDistanceToBoundary(outline, point) >= RoundingClearance * RoundingClearance;
}

/// A point inside a counter-clockwise outline, just off the middle of its longest edge, where that is well inside.
std::optional<Vector2> PointWellInside(PointSpan outline) {
    float longest = 0.f;
    std::size_t edge = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (const float length = Distance(outline[i], outline[(i + 1) % outline.size()]); length > longest) {
            longest = length;
            edge = i;
        }
    }
    if (longest <= 0.f) {
        return std::nullopt;
    }
    const Vector2 start = outline[edge];
    const Vector2 end = outline[(edge + 1) % outline.size()];
    const Vector2 along = (end - start) / longest;
    const Vector2 point = (start + end) * 0.5f + Vector2{-along.y, along.x} * std::min(WitnessDepth, longest / 4.f);
    return IsWellInside(outline, point) ? std::optional(point) : std::nullopt;
}

} // namespace

TerritoryTakeover::TerritoryTakeover(const TakeoverParty& killer, const TakeoverParty& victim, DeathReason reason,
                                     const DeathOptions& death)
    : _killer(killer), _victim(victim), _reason(reason), _death(death), _killCircle(ChooseKillCircle()) {
    const std::size_t length = SurrenderedTrailLength();
    _victimRibbon = BuildRibbon(victim.Trail.first(length), victim.ReturnTrail.first(length), victim.Zone, killer.Zone);
}

bool TerritoryTakeover::IsIntersecting() const {
    std::vector ribbon(_killer.Trail.begin(), _killer.Trail.end());
    TrailRibbon::PrepareTrailForDrawing(ribbon, _killer.ReturnTrail);
    const PointSpan subject = _killer.Trail.size() > 1 ? PointSpan(ribbon) : _killer.Zone;
    return Overlaps(subject, _victimRibbon) || Overlaps(subject, _victim.Zone);
}

bool TerritoryTakeover::Merge(float killerTrailThickness, PointSpan arena, std::vector<Vector2>& result,
                              const ZoneUtils::SeamCleanupReporter& reporter) const {
    const auto killerRibbon = BuildRibbon(_killer.Trail, _killer.ReturnTrail, _killer.Zone, _victim.Zone);
    auto outlines = BuildBridges(killerRibbon, killerTrailThickness);
    TrailUtils::ExtendMergeTrailEndpoints(killerRibbon, outlines.emplace_back());
    TrailUtils::ExtendMergeTrailEndpoints(_victimRibbon, outlines.emplace_back());

    // Under the non-zero rule, overlapping clips that run opposite ways would cancel into a hole.
    for (std::vector<Vector2>& outline : outlines) {
        if (!VandorClipper::IsOuterPath(outline)) {
            std::ranges::reverse(outline);
        }
    }
    const std::array subjects{_killer.Zone, _victim.Zone};
    std::vector<PointSpan> clips(outlines.begin(), outlines.end());
    VandorClipper::UnionNonAlloc(subjects, clips, result, ReturnType::LargestArea);
    // A zone has no holes: a victim's trail that runs back past itself closes a ring, whose outline would hand the
    // killer all the ground inside it, which nobody enclosed. The killer then takes the zone without that trail.
    if (EnclosesMoreThanItsParts(result, subjects, clips)) {
        clips.pop_back();
        VandorClipper::UnionNonAlloc(subjects, clips, result, ReturnType::LargestArea);
    }
    // Always: the circle at the cut can stick out of the arena even when neither trail has touched its edge.
    const bool isValid = ClipToArena(arena, result, AreaHoldingKillerZone(result));
    // The piece kept has been found valid already, and only a repair can change it.
    return ZoneUtils::NormalizeZoneContour(result, reporter)
               ? ZoneUtils::IsTakeoverResultValid(result, {_killer.Position, _killer.Zone})
               : isValid;
}

std::size_t TerritoryTakeover::SurrenderedTrailLength() const {
    const PointSpan trail = _victim.Trail;
    if (!CutsTheTrail(_reason)) {
        return trail.size();
    }
    if (trail.size() < 2) {
        return 0;
    }
    const auto cut = std::ranges::min_element(
        trail, {}, [contact = ContactPoint()](Vector2 at) { return SqrDistance(at, contact); });
    return static_cast<std::size_t>(cut - trail.begin()) + 1;
}

TerritoryTakeover::KillCircle TerritoryTakeover::ChooseKillCircle() const {
    if (_death.KillCircleRadius > 0.f) {
        return {_killer.Position, _death.KillCircleRadius};
    }
    switch (_reason) {
    case DeathReason::hit_trail:
        return {ContactPoint(), HitCircleRadius};
    case DeathReason::shock_field_power:
        return {_killer.Position, HitCircleRadius};
    case DeathReason::zone_cut:
        return {_victim.Position, HitCircleRadius};
    default:
        return {};
    }
}

std::vector<Vector2> TerritoryTakeover::BuildRibbon(PointSpan trail, PointSpan returnTrail, PointSpan fromZone,
                                                    PointSpan toZone) const {
    const bool round = trail.size() > 1;
    std::vector ribbon(trail.begin(), trail.end());
    TrailRibbon::PrepareTrailForDrawing(ribbon, returnTrail,
                                        {round, fromZone, round, toZone, _killCircle.Center, _killCircle.Radius});
    return ribbon;
}

std::vector<std::vector<Vector2>> TerritoryTakeover::BuildBridges(PointSpan killerRibbon, float thickness) const {
    if (HasConnector()) {
        const Vector2 start = *_death.TakeoverConnectorStart;
        const Vector2 end = *_death.TakeoverConnectorEnd;
        return {VectorExtends::GetSegmentRectangle(start, end, thickness),
                VectorExtends::GetCirclePoints(start, HitCircleRadius),
                VectorExtends::GetCirclePoints(end, HitCircleRadius)};
    }
    float radius = _killCircle.Radius;
    if (radius <= 0.f) {
        return {};
    }
    // The middle of a ribbon's outline is the tip of its trail, which the circle must reach.
    const PointSpan ribbon = _reason == DeathReason::zone_cut ? PointSpan(_victimRibbon) : killerRibbon;
    // A trail of one point has no outline, and the far end of its stub is no tip to reach.
    if (ribbon.size() > 2 && _death.KillCircleRadius <= 0.f) {
        radius = std::max(radius, Distance(_killCircle.Center, ribbon[ribbon.size() / 2]));
    }
    return {VectorExtends::GetCirclePoints(_killCircle.Center, radius)};
}

std::optional<double> TerritoryTakeover::AreaHoldingKillerZone(PointSpan merged) const {
    // The killer's zone winds once round its ground and the victim's never against it, so all of that ground is in
    // the union, in one piece; a point well inside both the zone and the outline finds that piece inside the outline.
    const std::optional<Vector2> witness = PointWellInside(_killer.Zone);
    if (!witness || !IsWellInside(merged, *witness) || PolygonSignedArea(_killer.Zone) <= 0.0 ||
        !IsClearlySimple(_killer.Zone)) {
        return std::nullopt;
    }
    // A victim's zone whose box lies apart winds round none of that ground.
    const bool liesApart = !Extent::Of(_victim.Zone).Overlaps(Extent::Of(_killer.Zone));
    if (!liesApart && (PolygonSignedArea(_victim.Zone) <= 0.0 || !IsClearlySimple(_victim.Zone))) {
        return std::nullopt;
    }
    return std::abs(PolygonSignedArea(merged));
}

bool TerritoryTakeover::ClipToArena(PointSpan arena, std::vector<Vector2>& zone,
                                    std::optional<double> areaHoldingKillerZone) const {
    NestedBuffer pieces = VandorClipper::GetNestedBuffer();
    ZoneUtils::ClipToArena(zone, arena, pieces);
    const int kept =
        ZoneUtils::SelectTakeoverPiece(pieces.Paths, {_killer.Position, _killer.Zone, areaHoldingKillerZone});
    zone.clear();
    if (kept >= 0) {
        zone = pieces.Paths[kept];
    }
    VandorClipper::Return(pieces);
    return kept >= 0;
}

} // namespace Corvel
