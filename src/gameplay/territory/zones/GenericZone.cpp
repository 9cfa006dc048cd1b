/*
 * Turns a finished trail into new ground for the zone, and kills players caught in a given area.
 * CloseLoop works in a fixed order: it trims and fills out the three trail lines, traces the loop,
 * joins the trail's own width and the old zone to it, cleans the outline and hands the result to
 * ProcessDrawnZone. Along the way `merged` grows from the bare loop into the whole new outline,
 * while `added` holds the gain outside the old zone. Until that hand-over a refusal leaves the
 * zone as it was, though the caller's lines may already have changed. Derived classes supply the
 * clipping outline, the players and the rule for who can be killed.
 */
#include "gameplay/territory/zones/GenericZone.h"

#include "features/FeatureManager.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/LoopTracer.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::size_t MinLoopTrailPointCount = 2;
// Used when there is no borders controller to ask.
constexpr float DefaultMaxDistanceFromBorderCheck = 0.51f;

bool IsTooSmall(PointSpan area) {
    return MathUtils::GetPolygonSurface(area) < LoopTracer::MinJoinArea;
}

} // namespace

bool GenericZone::CloseLoop(std::vector<Vector2>& pointsLeftEdge, std::vector<Vector2>& pointsRightEdge,
                            std::vector<Vector2>& midTrail, PlayerBase& player, bool checkOverflow) {
    // Reset before the first refusal, so a failed loop does not report the count of an earlier
    // one.
    _createdZonePointCount = 0;
    if (!CanDrawZone(pointsLeftEdge) ||
        std::min({pointsLeftEdge.size(), pointsRightEdge.size(), midTrail.size()}) < MinLoopTrailPointCount) {
        return false;
    }
    // Trimming comes first because it can leave just two points, which the preparation then fills
    // out to three.
    TrimEndsInside(pointsLeftEdge, pointsRightEdge, midTrail);
    for (std::vector<Vector2>* line : {&pointsLeftEdge, &pointsRightEdge, &midTrail}) {
        PrepareTrailForClosingLoop(*line);
    }
    if (LiesWithin(midTrail)) {
        return false;
    }

    const bool mayCrossItself = FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled();
    auto merged = GameplayBuffers::Vector2ListPool.Fetch();
    auto added = GameplayBuffers::Vector2ListPool.Fetch();
    if (!TraceLoop(pointsLeftEdge, pointsRightEdge, midTrail, mayCrossItself, checkOverflow, merged, added)) {
        return false;
    }
    // Must follow TraceLoop, which measures the loop alone: the trail's width then widens the
    // outline but cannot make a loop that is too small pass.
    MergeTrailRibbon(pointsLeftEdge, pointsRightEdge, checkOverflow, merged);
    // The piece that holds the zone, should the loop not touch it.
    VandorClipper::UnionNonAlloc(ZonePoints(), merged, merged, ReturnType::First);
    NormalizeContour(merged);
    TryCloseZonePlaygroundGaps(player.ID(), merged, &added);
    // MeshArea is still that of the old zone here, so the difference is the real gain: an outline
    // of 52 over a zone of 50 gains 2, and that is held against the minimum.
    if (mayCrossItself && MathUtils::GetPolygonSurface(merged) - MeshArea() < LoopTracer::MinJoinArea) {
        return false;
    }

    const auto creation = ServiceController::TryGet<ZoneCreationController>();
    ProcessDrawnZone(player, merged, added,
                     creation ? creation->GenerateZoneCreationData(midTrail, added) : ZoneCreationData{});
    // Set after the hand-over, so the count still reads 0 while ProcessDrawnZone runs.
    _createdZonePointCount = static_cast<int>(added.size());
    return true;
}

bool GenericZone::LiesWithin(PointSpan trail) const {
    const PointSpan outline = ZonePoints();
    return std::ranges::all_of(trail, [&](Vector2 point) { return MeshUtils::IsPointInside(point, outline); });
}

void GenericZone::TrimEndsInside(std::vector<Vector2>& left, std::vector<Vector2>& right,
                                 std::vector<Vector2>& mid) const {
    const std::size_t count = mid.size();
    // One pair of indexes cuts all three lines, which works only while they match point for point.
    if (left.size() != count || right.size() != count) {
        return;
    }
    const PointSpan outline = ZonePoints();
    const auto inside = [&](std::size_t index) { return MeshUtils::IsPointInside(mid[index], outline); };
    std::size_t first = 0;
    // Stops at the last inside point before the trail first leaves, so the step that crosses the
    // outline is kept. With points in, in, in, out, out, in, in, `first` becomes 2 and `last`
    // becomes 5, which leaves four points.
    while (first + 1 < count && inside(first + 1)) {
        ++first;
    }
    // A trail wholly inside closes nothing, which the caller finds.
    if (first + 1 == count) {
        return;
    }
    std::size_t last = count - 1;
    // Staying above first + 1 keeps at least two points, and so one segment.
    while (last > first + 1 && inside(last - 1)) {
        --last;
    }
    for (std::vector<Vector2>* line : {&left, &right, &mid}) {
        // The tail goes first, since erasing the front would shift the index of the tail.
        line->erase(line->begin() + static_cast<std::ptrdiff_t>(last) + 1, line->end());
        line->erase(line->begin(), line->begin() + static_cast<std::ptrdiff_t>(first));
    }
}

bool GenericZone::TraceLoop(std::vector<Vector2>& left, std::vector<Vector2>& right, PointSpan mid, bool mayCrossItself,
                            bool checkOverflow, std::vector<Vector2>& created, std::vector<Vector2>& added) const {
    const auto& borders = _gameplayBordersController.TryGet();
    const LoopTracer tracer(*this, _playgroundView.TryGet().Get(),
                            borders ? borders->MaxDistanceFromBorderCheck() : DefaultMaxDistanceFromBorderCheck, mid);
    if (mayCrossItself) {
        tracer.BuildZoneLoopShortArcCandidate(left, right, created, added);
    } else {
        tracer.GetZoneCreatedPoints(left, right, created);
    }
    // A loop already too small is not worth clipping. The same test follows again because clipping
    // can shrink a loop below the minimum.
    if (checkOverflow && !IsTooSmall(created)) {
        ClipWithPlayground(created);
    }
    if (IsTooSmall(created)) {
        return false;
    }
    // The tracer for trails that may cross themselves has already filled `added`. It is cut again
    // only if clipping may have changed the loop; the other tracer leaves it to be cut here.
    if (checkOverflow || !mayCrossItself) {
        VandorClipper::DifferenceNonAlloc(created, ZonePoints(), added, ReturnType::LargestArea);
    }
    // Fewer than three points enclose nothing.
    return added.size() > 2;
}

void GenericZone::MergeTrailRibbon(PointSpan left, PointSpan right, bool checkOverflow,
                                   std::vector<Vector2>& loop) const {
    // The traced loop may follow just one edge of the trail, so the band between both edges brings
    // in the ground under the trail. `added` was cut earlier and does not include it.
    auto band = GameplayBuffers::Vector2ListPool.Fetch(left);
    TrailUtils::CombinePoints(band, right);
    auto ribbon = GameplayBuffers::Vector2ListPool.Fetch();
    TrailUtils::ExtendMergeTrailEndpoints(band, ribbon);
    if (checkOverflow) {
        ClipWithPlayground(ribbon);
    }
    // Clipping can leave nothing of the ribbon, and then the loop stays as it is.
    if (ribbon.size() > 2) {
        VandorClipper::UnionNonAlloc(loop, ribbon, loop, ReturnType::LargestArea);
    }
}

void GenericZone::PrepareTrailForClosingLoop(std::vector<Vector2>& trail) const {
    if (trail.size() == MinLoopTrailPointCount) {
        // The points (0, 0) and (4, 2) get (2, 1) between them. LoopTracer searches each half of
        // an edge for a crossing, and with a single segment the finish half would be empty.
        trail.insert(trail.begin() + 1, (trail[0] + trail[1]) * 0.5f);
    }
}

void GenericZone::ClipWithPlayground(std::vector<Vector2>& points) const {
    ZoneUtils::ClipToArena(points, GetPlaygroundClippingPoints(), points);
}

void GenericZone::TryCloseZonePlaygroundGaps(int playerId, std::vector<Vector2>& merged,
                                             std::vector<Vector2>* added) const {
    const auto& borders = _gameplayBordersController.TryGet();
    const auto& arena = _playgroundView.TryGet();
    if (playerId == LocalPlayerOwnerId && borders && arena) {
        borders->FillZonePlaygroundGaps(merged, added, *arena);
    }
}

void GenericZone::NormalizeContour(std::vector<Vector2>& contour) {
    const auto debug = ServiceController::TryGet<GameplayDebugController>();
    if (!debug || !debug->LogSeamCleanup()) {
        ZoneUtils::NormalizeZoneContour(contour);
        return;
    }
    // The cleanup is the same as above; the callback only passes the outlines before and after it
    // to the debug log.
    ZoneUtils::NormalizeZoneContour(
        contour, [&](PointSpan before, PointSpan after) { debug->ReportSeamCleanup(before, after); });
}

void GenericZone::CheckPlayersToKillInArea(PointSpan points, const Handle<PlayerBase>& killer, bool includeTrailKills) {
    const Extent box = Extent::Of(points);
    const auto isCaught = [&](Vector2 point) { return box.Contains(point) && MeshUtils::IsPointInside(point, points); };

    // A list of its own, so that a death cannot upset the walk over the players.
    std::vector<Handle<PlayerBase>> players;
    GetPlayers(players);
    for (const Handle<PlayerBase>& player : players) {
        if (!player || !CanKillPlayer(*player)) {
            continue;
        }
        // The area's box rules out most players; only a caught one is asked whether its own zone shelters it.
        const bool isHeadCaught = isCaught(player->Position2D());
        // The head is tested first and decides the reason for the death; the trail is looked at
        // only when the head is free.
        const bool isTrailCaught =
            !isHeadCaught && includeTrailKills && std::ranges::any_of(player->Points(), isCaught);
        // The shelter depends on the head alone: a player standing in its own zone survives even
        // if the area catches its trail.
        if ((isHeadCaught || isTrailCaught) && !ShouldSkipZoneCreatedAreaKill(*player)) {
            player->Die({.Reason = isHeadCaught ? DeathReason::zone_cut : DeathReason::hit_trail, .Killer = killer});
        }
    }
}

bool GenericZone::ShouldSkipZoneCreatedAreaKill(const PlayerBase& player) {
    const Handle<ZoneBase> zone = player.OwnZone();
    // A player without a zone has no shelter.
    return zone && zone->IsPointInside(player.Position2D());
}

} // namespace Corvel
