/*
 * Moves a player one step, steers it, and keeps its trail in three forms: the points used for
 * painting, the drawn line, and the edge collider that can be cut. `UpdateState` drives this:
 * outside the own zone it records the position, then `UpdateTrail` extends the line and, from the
 * line's points, the collider and the navigation graph. `_lastPos` is stored at the end of the
 * step, because a new line and the zone exit start from the previous position. The collider lives
 * beside the player in the scene between `InitTrail` and `ReturnTrailColliderToShell`.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/controls/Joystick.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleAI.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float InputDeadZone = 1e-5f;
constexpr Vector3 AStarBoundsSize{0.5f, 0.5f, 0.5f};
// A far-off place for an unused collider. It is set twice, because an edge needs two points.
constexpr Vector2 DummyColliderPoint{-10000.f, -10000.f};
/// Beyond the head's reach, so that a trail just out of it is not grazed.
constexpr float OwnTrailMargin = 0.1f;
Vector3 OnTrailPlane(float x, float y) {
    return {x, y, TeamBattlePlayer::TrailWorldPositionZ};
}
float SqrDistance2D(Vector3 a, Vector3 b) {
    return SqrDistance(ToVector2(a), ToVector2(b));
}

} // namespace

// The trail

void TeamBattlePlayer::InitTrail() {
    if (!_trailCollider || !_trail) {
        VandorLogger::LogError("Team battle player template is missing its prewired trail collider components.",
                               LogCategory::Player);
        return;
    }
    _trail->Owner = *this;
    _trail->OwnerTeam = _team;
    // The local player's trail has a layer of its own; bots' trails stay on the obstacle layer
    // that the template gave them.
    _trailCollider->Owner().SetLayer(IsLocalPlayer() ? GameLayers::PlayerTrail : GameLayers::AstarObstacle);
    if (const Handle<TrailCollider> marker = _trailCollider->Owner().Get<TrailCollider>()) {
        marker->Init();
        marker->OwnerID = OwnerID();
    }
    SetTrailColliderWorldSpace();
    ResetTrailCollider();
}

void TeamBattlePlayer::SetTrailColliderWorldSpace() {
    Node& node = _trailCollider->Owner();
    // Becomes a sibling of the player with a neutral pose, so the points can be set in world
    // coordinates as long as the parent itself is neither moved, turned nor scaled. A player
    // without a parent keeps the node as its child.
    node.SetParent(Owner().Parent() ? *Owner().Parent() : Owner(), /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);
}

void TeamBattlePlayer::ReturnTrailColliderToShell() {
    if (!_trailCollider) {
        return;
    }
    // Emptied before it goes back under the player, where old world points would otherwise move
    // along with the head.
    ResetTrailCollider();
    Node& node = _trailCollider->Owner();
    node.SetParent(Owner(), /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);
}

void TeamBattlePlayer::ResetTrailCollider() {
    if (!_trailCollider) {
        return;
    }
    _trailColliderPoints.clear();
    // The node is switched off as well; `UpdateTrailCollider` switches it on again when enough
    // points have gathered.
    _trailCollider->SetPoints(std::array{DummyColliderPoint, DummyColliderPoint});
    _trailCollider->Owner().SetActive(false);
}

void TeamBattlePlayer::ClearTeamBattleTrails() {
    ClearTrailPoints();
    // Done here too, because `ResetTrailCollider` returns before its own clearing when there is no
    // collider.
    _trailColliderPoints.clear();
    _forceTrailPointAfterZoneExit = false;
    if (const Handle<PlayerTrailView> view = GetPlayerTrailView()) {
        view->ClearTrail();
    }
    ResetTrailCollider();
}

// The step

bool TeamBattlePlayer::ShouldUpdateState() const {
    return GenericPlayer::ShouldUpdateState() && _zoneManager.TryGet() && _match.TryGet() && !IsFinished();
}

void TeamBattlePlayer::UpdateState() {
    GenericPlayer::UpdateState();
    UpdatePlayerZone();
    // Tested after the base step and the zone update, since the match or the player's life can be
    // over by then.
    if (IsFinished() || _isDead) {
        return;
    }
    if (IsLocalPlayer()) {
        StateUpdated.Raise(*this, Time::Delta());
    }
    const Vector3 position = Position();
    if (!IsInOwnZone()) {
        const bool force = _forceTrailPointAfterZoneExit;
        // The limit is squared, about 0.22 units. `_lastTrailPos` moves on when the line gains a
        // point, at 0.5 units, so the painted trail is finer than the drawn one: at 0.3 units the
        // square is 0.09, which stores a point here but just shifts the line's tip.
        if (force || SqrDistance2D(position, _lastTrailPos) > SqrDistBetweenTrailPoints) {
            AddCurrentPositionToTrail();
        }
        // Must run before `_lastPos` is overwritten, as a fresh line begins at the previous
        // position.
        UpdateTrail(position, force);
        _forceTrailPointAfterZoneExit = false;
    }
    _lastPos = position;
    if (_returnTracker) {
        _lastReturnPos = _returnTracker->Position();
    }
}

void TeamBattlePlayer::UpdatePlayerZone() {
    if (OwnZone()) {
        return;
    }
    // A player without ground looks for its team's zone at each step until it finds one.
    const Handle<TeamBattleZone> zone = _zonesManager.TryGet() ? _zonesManager->GetZoneFor(_team) : nullptr;
    if (zone) {
        UpdateZone(*zone);
    }
    // The trail is tied to the middle of the adopted zone, or to the player itself if the team has
    // none. An existing trail keeps its other points and has its first one moved.
    const Vector2 anchor = zone ? zone->Owner().Position2D() : Position2D();
    if (_points.empty()) {
        _points.push_back(anchor);
        _returnPoints.push_back(anchor);
    } else {
        _points.front() = anchor;
    }
}

void TeamBattlePlayer::UpdateTrail(Vector3 position, bool force) {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    if (!view) {
        return;
    }
    // Both limits are squared: the first point comes after 0.1 units, so that the line shows up
    // early, and later ones after 0.5 units.
    const float threshold = view->PointCount() == 0 ? EmptyTrailThreshold : ValidTrailThreshold;
    if (!force && SqrDistance(position, _lastTrailPos) < threshold) {
        // Between two fixed points the tip follows the player, but shifts under about 0.07 units
        // are skipped.
        if (SqrDistance2D(position, _lastLeadingTrailPointPos) <= LeadingPointUpdateThreshold) {
            return;
        }
        if (view->PointCount() > 0) {
            view->UpdateLeadingPoint(OnTrailPlane(position.x, position.y));
        }
    } else {
        // The line comes first, because the collider copies its points from it.
        UpdateLineRenderer(position.x, position.y);
        UpdateTrailCollider();
        UpdateAStarBounds(position);
        _lastTrailPos = position;
    }
    _lastLeadingTrailPointPos = position;
}

void TeamBattlePlayer::UpdateLineRenderer(float x, float y) {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    if (view->PointCount() == 0) {
        // Spans the whole last step, so the line does not begin with a gap at the border.
        view->InitTrail(OnTrailPlane(_lastPos.x, _lastPos.y), OnTrailPlane(x, y));
    } else {
        view->AppendPoint(OnTrailPlane(x, y));
    }
}

void TeamBattlePlayer::UpdateTrailCollider() {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    const bool isHarmless = FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled();
    // The two newest points are held back unless own hits are allowed. A line of one point gives
    // -1, which the steps below bring to 0.
    int count = view->PointCount() - (isHarmless ? 0 : static_cast<int>(TrailColliderPointsDiff));
    // Fewer points than the collider already took means that the line was started afresh, so
    // copying begins again from its first point.
    if (count < static_cast<int>(_trailColliderPoints.size())) {
        _trailColliderPoints.clear();
    }
    if (!isHarmless) {
        // The count never falls below what is already in, so points are not taken back when the
        // head comes near them.
        count = std::max(CountBeyondOwnReach(count), static_cast<int>(_trailColliderPoints.size()));
    }
    if (count < static_cast<int>(MinTrailColliderPoints)) {
        if (!_trailColliderPoints.empty()) {
            ResetTrailCollider();
        }
        return;
    }
    // Goes on from the first point not yet copied, so listeners hear of each one as it is added
    // and not again at later steps.
    for (int index = static_cast<int>(_trailColliderPoints.size()); index < count; ++index) {
        const Vector3 point = view->GetPosition(index);
        _trailColliderPoints.emplace_back(point.x, point.y);
        TrailColliderPointAdded.Raise(point);
    }
    _trailCollider->SetPoints(_trailColliderPoints);
    if (!_trailCollider->Owner().ActiveSelf()) {
        _trailCollider->Owner().SetActive(true);
    }
}

int TeamBattlePlayer::CountBeyondOwnReach(int count) const {
    // Points are half a unit apart, and the head's circle with the trail's own thickness reaches further than the
    // two newest: a trail that the collider took up to there would kill its owner as it is drawn, and a turn brings
    // more of it under the head. The newest points stay out until the head has left them behind; once in, a point
    // stays, so that the head still dies on a trail that it turns back into.
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    // Comes to 0.7 units plus the trail's edge radius. The loop walks back from the newest point
    // and stops at the first one out of reach; older ones are not tested.
    constexpr float Reach = KillRadius + CollisionWorld::DefaultTrailEdgeRadius + OwnTrailMargin;
    const Vector2 head = Position2D();
    const int kept = static_cast<int>(_trailColliderPoints.size());
    while (count > kept && SqrDistance(ToVector2(view->GetPosition(count - 1)), head) < Reach * Reach) {
        --count;
    }
    return count;
}

void TeamBattlePlayer::UpdateAStarBounds(Vector3 position) const {
    if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled()) {
        return;
    }
    // A box of half a unit around the newest point is enough, as the rest of the trail was handed
    // over at earlier steps.
    const Bounds box = Bounds::FromCenter(Vector3(position.x, position.y, 0.f), AStarBoundsSize);
    if (PathfindingActivity::TryAllowGraphMutation(box) && Pathfinder::Active()) {
        Pathfinder::Active()->UpdateGraph(box);
    }
}

void TeamBattlePlayer::UpdateMovement() {
    float heading = 0.f;
    if (IsAI()) {
        // Without a brain the target stays the bot's own position, so the way is zero.
        Vector3 target = Position();
        if (_behaviorTreeAIController) {
            target = ToVector3(_behaviorTreeAIController->GetCurrentDestination());
        } else if (_defaultAiController) {
            target = _defaultAiController->GetCurrentDestination();
        }
        const Vector3 way = target - Position();
        if (ShouldHoldCurrentAiRotationTarget(way)) {
            return;
        }
        heading = Steering::HeadingOf(ToVector2(way));
    } else {
        Vector2 input = Joystick::Axes();
        const float length = glm::length(input);
        // Scaled to length 1, so that how far the stick is pushed does not matter. The test below
        // therefore sees 1 or 0, and at 0 the last direction is kept.
        input = length > InputDeadZone ? input / length : Vector2{};
        if (Dot(input, input) < InputDeadZone) {
            input = _lastMovement;
        }
        // Until the first input, it goes the way that it faces.
        if (Dot(input, input) < InputDeadZone) {
            return;
        }
        heading = Steering::HeadingOf(input);
        if (IsLocalPlayer()) {
            // The ice rail may replace the heading; if it gives none, the player's own stands.
            heading = GetIceRailRide().TrySteer(BuildIceRailFrame(input)).value_or(heading);
        }
        // Stores the input and not the rail's heading, so after the rail the player goes on the
        // way it last steered.
        _lastMovement = input;
    }
    _quaternion = Steering::ToRotation(heading);
}

bool TeamBattlePlayer::IsFrozen() const {
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    // A won match freezes players as a pause does, whereas `IsGamePaused` reports the pause alone.
    // Without a match both are false.
    return match && (match->IsPaused || match->IsWin);
}

bool TeamBattlePlayer::IsGamePaused() const {
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    return match && match->IsPaused;
}

bool TeamBattlePlayer::PointNearPlaygroundBorder(Vector2 point, float trailThickness) const {
    const Handle<TeamBattlePlayground>& arena = _playground.TryGet();
    return arena && arena->IsPointNearPlaygroundBorder(point, trailThickness);
}

bool TeamBattlePlayer::IsPaintParticlesEnabled() const {
    // Paint particles are limited to the `Team::Player` side, bots on it included, whatever the
    // base allows for others.
    return GenericPlayer::IsPaintParticlesEnabled() && _team == Team::Player;
}

TeamBattlePlayer::SpawnPose TeamBattlePlayer::GetSpawnScaleAndZ() const {
    return {CurrentScale(), 0.f};
}

} // namespace Corvel
