/*
 * Turns a player's trail into ground and reacts as it crosses zone borders. `GetZoneInfo` sorts a
 * zone into own, team or enemy, and the enter and exit handlers follow that split: leaving the own
 * zone starts a trail, returning closes the loop, and reaching a teammate's zone paints the trail
 * as a ribbon into the own zone. `_points` and `_returnPoints` run side by side through these
 * methods as the two sides of the trail, so they must be filled and cleared together. After ground
 * has grown, overlaps with other zones are settled through the zones manager.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "core/signals/EventBus.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/parts/TrailRibbon.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/colors/ZoneTransitionModel.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleAI.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

#include <cmath>

namespace Corvel {
namespace {

// Up to this count a trail is painted as a circle. `DrawFromTrail` reads the third point from the
// end, so the ribbon path relies on having more than this.
constexpr std::size_t ShortTrailPoints = 3;
constexpr float ShortTrailCircleRadius = 2.f;
constexpr float StillReturnSqrDistance = 0.01f;
constexpr float CreatedAreaShareWithoutLoop = 0.2f;
constexpr Vector3 AStarBoxSize{0.5f, 0.5f, 0.5f};

// The cast is unchecked, so the zone must be a `TeamBattleZone`. `GetZoneInfo` tests the type
// instead, since it accepts other zones.
TeamBattleZone& AsTeamZone(ZoneBase& zone) {
    return static_cast<TeamBattleZone&>(zone);
}

ZoneCreationData CreationDataFor(PointSpan trail, PointSpan area) {
    const auto creation = ServiceController::TryGet<ZoneCreationController>();
    return creation ? creation->GenerateZoneCreationData(trail, area) : ZoneCreationData{};
}

} // namespace

ZoneInfo TeamBattlePlayer::GetZoneInfo(const ZoneBase& zone) const {
    // The own zone is tested first, as it would also match the team test below. A zone that is no
    // `TeamBattleZone` counts as an enemy's.
    if (&zone == OwnZone().Get()) {
        return ZoneInfo::Own;
    }
    const auto* teamZone = dynamic_cast<const TeamBattleZone*>(&zone);
    return teamZone && teamZone->GetTeam() == _team ? ZoneInfo::Team : ZoneInfo::Enemy;
}

void TeamBattlePlayer::OnZoneEnter(ZoneBase& zone, ZoneInfo zoneInfo) {
    GenericPlayer::OnZoneEnter(zone, zoneInfo);
    // The ground has changed under a bot, so it picks its destinations anew. The behaviour tree
    // goes first; the default brain is asked when there is no tree.
    if (_behaviorTreeAIController) {
        _behaviorTreeAIController->ChooseDestinations(ChooseDestinationReasons::Default);
    } else if (_defaultAiController) {
        _defaultAiController->ChooseDestinations();
    }
    if (IsLocalPlayer()) {
        PlayHaptics(HapticGroups::Paint);
    }
}

// Closing a loop

void TeamBattlePlayer::OnMyZoneEnter(ZoneBase& zone) {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    if (!view || !_returnTracker) {
        return;
    }
    // Read before the loop is closed, so that the event further down can report the gain: 12
    // before and 15.5 after gives 3.5.
    const float before = IsLocalPlayer() && _zoneManager.TryGet() ? _zoneManager->PlayerArea() : 0.f;
    view->ClearTrail();
    AddCurrentPositionToTrail();
    // A copy of the trail as it was walked, taken before `OffsetPoints` works on the two sides.
    // `CloseLoop` gets all three lists.
    auto mid = GameplayBuffers::Vector2ListPool.Fetch(_points);
    TrailUtils::OffsetPoints(_points, _returnPoints);
    // Touching the edge at some time during the trail is enough, even if the player has left it
    // since. The flag then restarts from the present state, so a player still at the edge carries
    // it into the next loop.
    const bool checkOverflow = IsAtEdge() || AtEdgeSinceLastLoop;
    const bool closed = AsTeamZone(zone).CloseLoop(_points, _returnPoints, mid, *this, checkOverflow);
    AtEdgeSinceLastLoop = IsAtEdge();
    ClearTrailPoints();
    // Must come before `ResetTrailCollider`, which empties the very list of points that this walks
    // through.
    ClearTrailPathObstacles();
    ResetTrailCollider();
    _lastTrailPos = Position();
    ProcessOverlappingZones();
    if (const Handle<TeamBattleGameplay>& match = _match.TryGet()) {
        match->UpdatePercentage(IsLocalPlayer());
    }
    if (closed && IsLocalPlayer() && _zoneManager.TryGet()) {
        EventBus::FireLocalPlayerLoopClosed(_zoneManager->PlayerArea() - before);
    }
    ShowFriendlyTransition(zone);
    PlayLoopFeedback(closed);
}

void TeamBattlePlayer::PlayLoopFeedback(bool closed) {
    const Handle<TeamBattleZone> own = TeamZone();
    // An entry that closed no loop still gets sound and particles if the zone reports created
    // points; with none there is nothing to show.
    if (!closed && !(own && own->CreatedAreaPointCount() >= 1)) {
        return;
    }
    if (IsLocalPlayer() && _coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayTuned("ZoneCaptured");
    }
    if (IsPaintParticlesEnabled() && own && own->CreatedMeshRenderer()) {
        const int count = own->CreatedAreaPointCount();
        // Without a closed loop a fifth of the points is shown, rounded up: 7 points give 1.4 and
        // so 2. Rounding up keeps at least one, as the check above ensures a count of 1 or more
        // here.
        const int shown =
            closed ? count : static_cast<int>(std::ceil(static_cast<float>(count) * CreatedAreaShareWithoutLoop));
        PlayZoneParticles(own->CreatedMeshRenderer(), 0.f, shown, -1.f);
    }
    if (closed) {
        LoopClosed.Raise(*this);
    }
}

void TeamBattlePlayer::ClearTrailPathObstacles() const {
    // With the feature on, trails are not entered in the navigation graph by `UpdateAStarBounds`
    // either, so there is nothing to refresh.
    if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled() || !_trailCollider) {
        return;
    }
    Pathfinder* pathfinder = Pathfinder::Active();
    for (const Vector2 point : _trailColliderPoints) {
        const Bounds box = Bounds::FromCenter(Vector3(point, 0.f), AStarBoxSize);
        if (pathfinder && PathfindingActivity::TryAllowGraphMutation(box)) {
            pathfinder->UpdateGraph(box);
        }
    }
}

void TeamBattlePlayer::ShowFriendlyTransition(ZoneBase& zone) {
    if (_newVfxView && _newVfxView->IsVfxEnabled()) {
        _newVfxView->OnZoneEnter(
            {.ZoneKey = zone, .IsFriendly = true, .ColorProvider = VfxColorProvider(), .Color = GetColor()});
    }
}

// Leaving

void TeamBattlePlayer::OnMyZoneExit(ZoneBase& zone) {
    // Straight into another zone of the team, or handed back to the own zone after painting into a teammate's: the
    // player stays on its team's ground, where it lays no trail.
    if (!IsInOwnZone()) {
        // The step has not stored the new position yet, so `_lastPos` is where the player stood
        // one step ago. The trail starts there and not at the present position, which already lies
        // outside.
        const Vector2 last = ToVector2(_lastPos);
        // An enemy's ground can grow over where the player stands, which then leaves without crossing the outline.
        StartTrailOnRim(zone, last);
        _points.push_back(last);
        const Vector2 lastReturn = ToVector2(_lastReturnPos);
        // The limit is squared, so this holds within 0.1 units. A return point on top of the trail
        // point would give the ribbon no width at its start, so it is put half the player's width
        // to the right: 0.5 units at a scale of 1.
        const bool stood = SqrDistance(lastReturn, last) < StillReturnSqrDistance;
        _returnPoints.push_back(stood ? last + ToVector2(Owner().Right()) * (Owner().LocalScale().x * 0.5f)
                                      : lastReturn);
        CheckLastTrailPointsEdgeProximity();
    }
    _lastTrailPos = Position();
    // Makes the next step outside add and draw a point however short the way since the last one;
    // `UpdateState` clears the flag after use.
    _forceTrailPointAfterZoneExit = true;
    ExitPoint = ToVector3(CalculateExitPoint(zone), 0.f);
    if (_newVfxView && _newVfxView->IsVfxEnabled()) {
        _newVfxView->OnZoneExit(zone);
    }
}

Vector2 TeamBattlePlayer::CalculateExitPoint(const ZoneBase& zone) const {
    const Vector2 position = Position2D();
    Vector2 nearest{};
    float best = Math::Infinity;
    // Compares the outline's corners, not the edges between them, so the result is a stored zone
    // point. Of two equally near the first wins, and an outline without points gives the origin.
    for (const Vector2 point : zone.ZonePoints()) {
        if (const float distance = SqrDistance(point, position); distance < best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

// A teammate's zone

void TeamBattlePlayer::OnTeamZoneEnter(ZoneBase& zone) {
    // Takes the trail right up to the border before it is painted, since the last stored point can
    // lie some way back.
    AddCurrentPositionToTrail();
    // A player without ground adopts the teammate's zone first. `DrawFromTrail` returns at once
    // when there is no own zone, so the order matters.
    if (!OwnZone()) {
        UpdateZone(zone);
        DrawFromTrail();
        return;
    }
    DrawFromTrail();
    ShowFriendlyTransition(zone);
}

void TeamBattlePlayer::DrawFromTrail() {
    const Handle<TeamBattleZone> own = TeamZone();
    if (!own) {
        return;
    }
    // Put back at the end, so that the rest of the step still sees where the player was before,
    // whatever painting and re-entry do to it.
    const Vector3 lastPos = _lastPos;
    auto outline = GameplayBuffers::Vector2ListPool.Fetch();
    if (_points.size() <= ShortTrailPoints) {
        ClearTrailPoints();
        _points = ZoneShapePointUtils::GetStartCircle(Position2D(), ShortTrailCircleRadius);
        outline.assign(_points.begin(), _points.end());
        PaintRibbon(outline, _points);
    } else {
        auto trailCopy = GameplayBuffers::Vector2ListPool.Fetch(_points);
        const std::size_t count = _points.size();
        // Lengthens both sides past the end by the span of the last two segments: with x at 1, 2,
        // 3, 4 the new point is 4 + (4 - 2) = 6. The return side is read with the same count, so
        // it must hold at least as many points as the trail.
        _points.push_back(_points[count - 1] + (_points[count - 1] - _points[count - 3]));
        _returnPoints.push_back(_returnPoints[count - 1] + (_returnPoints[count - 1] - _returnPoints[count - 3]));
        TrailUtils::OffsetPoints(_points, _returnPoints);
        TrailUtils::CombinePoints(_points, _returnPoints);
        if (_points.size() > 3) {
            const std::size_t n = _points.size();
            // Mirrors the fourth point through the second to get a new start, so x at 2 and 4
            // gives 0; the tail does the same at the other end. Both are worked out before the
            // insert, which shifts the indexes.
            const Vector2 head = _points[1] * 2.f - _points[3];
            const Vector2 tail = _points[n - 2] * 2.f - _points[n - 4];
            _points.insert(_points.begin(), head);
            _points.push_back(tail);
        }
        auto extended = GameplayBuffers::Vector2ListPool.Fetch();
        TrailUtils::ExtendMergeTrailEndpoints(_points, extended);
        outline.assign(extended.begin(), extended.end());
        PaintRibbon(outline, trailCopy);
    }
    // Cleared after painting, because `PaintRibbon` reads `_points` itself besides its two
    // arguments.
    ClearTrailPoints();
    ReenterOwnZone();
    _lastPos = lastPos;
}

void TeamBattlePlayer::PaintRibbon(PointSpan outline, PointSpan trailCopy) {
    const Handle<TeamBattleZone> own = TeamZone();
    // Needs an own zone, which `DrawFromTrail` has checked. `_points` serves as the area, so it
    // must still hold the prepared shape. The animation is captured before the zone takes in the
    // new ground.
    const ZoneCreationData data = CreationDataFor(trailCopy, _points);
    if (data.StopRadius > 0.f) {
        own->CaptureZoneCreationAnimation(_points, data);
    }
    // The own zone can lie far from the teammate's that the trail ended in, as when a cut took the player's ground and
    // left it the team's first zone: the ribbon is then ground of its own, which the player standing in it takes.
    own->JoinGround(outline);
}

void TeamBattlePlayer::ReenterOwnZone() {
    if (const Handle<ZoneBase> own = OwnZone()) {
        ZoneStatusHandler().UpdateZone(own);
    }
}

// Shapes

void TeamBattlePlayer::DrawGivenShape(PointSpan shape, const DrawShapeOptions& options) {
    DrawGivenShape(shape, options.IncludeTrailKills);
}

void TeamBattlePlayer::DrawGivenShape(PointSpan shape, bool includeTrailKills) {
    const Handle<TeamBattleZone> own = TeamZone();
    if (!own || _isDead) {
        return;
    }
    // On its own ground, or with a single point, there is no ribbon worth joining; the shape is
    // then added alone.
    if (IsInOwnZone() || _points.size() <= 1) {
        ClearTrailPoints();
    }
    const Vector3 position = Position();
    const Vector3 lastPos = _lastPos;
    // Switched off while the ground changes. No path returns early from here on, so it is sure to
    // be switched on again below.
    if (_trailCollider) {
        _trailCollider->SetEnabled(false);
    }
    std::vector<PointSpan> subjects{own->ZonePoints()};
    std::vector<PointSpan> clips{shape};
    // Declared outside the branch because `clips` keeps a view of it, which must stay valid until
    // the clipping is done. The view is taken after the buffer is filled, as its length is fixed
    // at that moment.
    auto extended = GameplayBuffers::Vector2ListPool.Fetch();
    if (!_points.empty()) {
        AddCurrentPositionToTrail();
        auto ribbon = GameplayBuffers::Vector2ListPool.Fetch(_points);
        TrailRibbon::PrepareTrailForDrawing(ribbon, _returnPoints,
                                            {.RoundStart = true, .StartZone = own->ZonePoints()});
        TrailUtils::ExtendMergeTrailEndpoints(ribbon, extended);
        clips.emplace_back(extended);
    }
    auto result = GameplayBuffers::Vector2ListPool.Fetch();
    // Joins the zone with the shape and any ribbon, and asks for the largest area alone, since a
    // zone is built from a single outline.
    VandorClipper::ClipNonAlloc(subjects, clips, ClipType::Union, result, /*simplify=*/true, FillRule::NonZero,
                                ReturnType::LargestArea);
    own->GenerateZoneMesh(result);
    ClearTrailPoints();
    // Gets the given shape, not the joined result, so players on older ground or under the ribbon
    // lie outside the area handed over.
    own->CheckPlayersToKillInArea(shape, *this, includeTrailKills);
    ProcessOverlappingZones();
    _lastPos = lastPos;
    if (_trailCollider) {
        _trailCollider->SetEnabled(true);
    }
    Owner().SetPosition(position);
    if (_minimapController.TryGet()) {
        _minimapController->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

void TeamBattlePlayer::ProcessOverlappingZones() {
    const Handle<TeamBattleZone> own = TeamZone();
    const Handle<TeamBattleZonesManager>& registry = _zonesManager.TryGet();
    if (!own || !registry) {
        return;
    }
    registry->ProcessOverlappingZones(own);
    if (_minimapController.TryGet()) {
        _minimapController->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

// Enemy zones

void TeamBattlePlayer::OnEnemyZoneEnter(ZoneBase& zone) {
    GenericPlayer::OnEnemyZoneEnter(zone);
    if (!_newVfxView || !_newVfxView->IsVfxEnabled()) {
        _zoneParticle->Play();
        return;
    }
    const std::vector<Handle<TeamBattlePlayer>>& owners = AsTeamZone(zone).Owners();
    // A zone may have no owner left. The player then stands in as painter, which keeps the handle
    // valid for the colour lookup below.
    const Handle<TeamBattlePlayer> painter =
        !owners.empty() && owners.front() ? owners.front() : Handle<TeamBattlePlayer>(*this);
    _newVfxView->OnZoneEnter({.ZoneKey = zone,
                              .IsFriendly = false,
                              .ColorProvider = painter->VfxColorProvider(),
                              .Color = GetOppositeColor()});
}

void TeamBattlePlayer::OnEnemyZoneExit(ZoneBase& zone) {
    GenericPlayer::OnEnemyZoneExit(zone);
    // Stopped whichever effect is in use, so that particles started on entry end even if the newer
    // effects were enabled in the meantime.
    _zoneParticle->Stop();
    if (_newVfxView && _newVfxView->IsVfxEnabled()) {
        _newVfxView->OnZoneExit(zone);
    }
}

} // namespace Corvel
