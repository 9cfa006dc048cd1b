/*
 * Steers a bot round a loop of waypoints from its zone's outline, past two random points and back.
 * Each UpdateAI plans a new loop when no waypoints are left; otherwise it checks for a stall,
 * looks for trails ahead and then has FollowPath set _pointToReach, which GetCurrentDestination
 * hands out. The two checks come before FollowPath, so a plan that they change takes effect in the
 * same update. Hunt sets _hunting, and a met waypoint or ChooseDestinations clears it.
 */
#include "gameplay/bots/brains/AIController.h"

#include "core/services/ServiceController.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/math/Random.h"
#include "engine/navigation/GridGraph.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "utils/extensions/Vectors.h"

namespace Corvel {
namespace {

constexpr float CheckStuckInCycleInterval = 1.f;
constexpr float ArrivalDistance = 1.f;
constexpr float ForwardSeeDistance = 10.f;
// The least and the greatest offset on each axis, so a leg is about 4.2 to 21.2 units long.
constexpr Vector2 WanderDistance{3.f, 15.f};
constexpr Vector2 HomelessWanderDistance{0.f, 5.f};
/// The cosine within which a point counts as ahead.
constexpr float AheadCosine = 0.1f;

/// In one of the four diagonal quarters.
Vector2 ChooseRandomWorldDest(Vector2 origin, Vector2 distance) {
    const auto offset = [distance] {
        // The integer range leaves out its upper end, so this draws 0 or 1 and both signs are
        // equally likely.
        const float sign = Random::Range(0, 2) == 0 ? -1.f : 1.f;
        return sign * Vectors::RandomBetween(distance);
    };
    return origin + Vector2{offset(), offset()};
}

} // namespace

void AIController::Initialize(PlayerBase& player) {
    PathFollowingAIController::Initialize(player);
    if (const auto& tree = player.GetBehaviorTree()) {
        tree->StopTree();
        tree->SetEnabled(false);
    }
    _ignoreOwnTrail = FeatureManager::Configuration().IgnoreOwnTrail.IsEnabled();
}

void AIController::UpdateAI() {
    if (!ShouldThink()) {
        return;
    }
    if (_waypoints.empty()) {
        ChooseDestinations(ChooseDestinationReasons::Default);
        return;
    }
    if (_debugForceWalk) {
        _pointToReach = FollowPath();
        return;
    }
    CheckStuck();
    // A hunt is not looked at again until it ends, or the bot's own trail ahead could call it off.
    if (!_hunting) {
        LookAhead();
    }
    _pointToReach = FollowPath();
    if (HasMetWaypoint()) {
        CompleteWaypoint();
        _hunting = false;
    }
}

bool AIController::HasMetWaypoint() const {
    if (!IsNear(_waypoints.front())) {
        return false;
    }
    // Turning away some units short would leave the trail uncut, or the loop open.
    const bool mustArrive = _hunting || (_waypoints.size() == 1 && !_player->IsInOwnZone());
    return !mustArrive || Distance(Position(), _waypoints.front()) <= ArrivalDistance;
}

void AIController::CheckStuck() {
    _timeSinceLastCheck += Time::Delta();
    if (_timeSinceLastCheck < CheckStuckInCycleInterval) {
        return;
    }
    // Compares the aim, not the bot's position: an aim that has stayed the same for a whole
    // interval brings a new loop.
    if (Approximately(_pointToReach, _lastPointToReach)) {
        ChooseDestinations(ChooseDestinationReasons::Default);
    }
    _timeSinceLastCheck = 0.f;
    // After a new plan this is still the old aim, as FollowPath has yet to run, so the next check
    // compares the new aim with the old one.
    _lastPointToReach = _pointToReach;
}

void AIController::LookAhead() {
    // The circle touches the bot and reaches 20 units ahead, so nothing behind the bot is found.
    const Vector2 center = Position() + Facing() * ForwardSeeDistance;
    const auto trail = TrailQueryUtils::FirstTrailInCircle(center, ForwardSeeDistance, GameLayers::TrailsMask);
    if (!trail) {
        return;
    }
    if (trail->OwnerId == LocalPlayerOwnerId) {
        HuntLocalPlayer();
    } else if (trail->OwnerId == _player->OwnerID() && !_ignoreOwnTrail) {
        const Vector2 way = trail->ContactPoint - Position();
        // Only a contact less than 10 units away and within about 84 degrees of the heading
        // counts.
        if (Magnitude(way) < ForwardSeeDistance && Dot(Facing(), Normalized(way)) > AheadCosine) {
            ChooseDestinations(ChooseDestinationReasons::Default);
        }
    }
}

void AIController::HuntLocalPlayer() {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    const Handle<Player> prey = roster ? roster->MainPlayer() : nullptr;
    if (prey && prey->SafeTrailColliderPoints().size() >= 2) {
        Hunt(TrailQueryUtils::GetClosestTrailSurfacePoint(*prey, Position()));
    }
}

void AIController::Hunt(Vector2 point) {
    // Only the first waypoint is replaced, so the rest of the loop is still there after the hunt.
    // An empty plan grows to one entry.
    _waypoints.resize(std::max<std::size_t>(_waypoints.size(), 1));
    _waypoints.front() = point;
    InvalidatePathfinding();
    _hunting = true;
}

void AIController::ChooseDestinations(ChooseDestinationReasons /*reason*/) {
    if (_debugForceWalk) {
        return;
    }
    Loop loop = GenerateWaypoints();
    for (Vector2& waypoint : loop) {
        waypoint = SnapToGraph(ClampToArena(waypoint));
    }
    SetPlan(loop);
    _hunting = false;
}

Vector2 AIController::SnapToGraph(Vector2 point) const {
    GridGraph* graph = ActiveGraph();
    const auto node = graph ? graph->GetNearest(point) : std::nullopt;
    // The node is clamped in its turn, so the result keeps to the arena even if the nearest node
    // does not.
    return node ? ClampToArena(node->Position) : point;
}

AIController::Loop AIController::GenerateWaypoints() {
    const Vector2 exit = ChooseRandomZoneDest();
    const Vector2 entry = ChooseRandomZoneDest();
    // The second outside point is measured from this one, so it can lie up to 30 units from the
    // exit on each axis.
    const Vector2 first = ChooseRandomWorldDest(exit, WanderDistance);
    return {exit, first, ChooseRandomWorldDest(first, WanderDistance), entry};
}

Vector2 AIController::ChooseRandomZoneDest() const {
    const PointSpan outline = ZonePoints();
    if (outline.empty()) {
        return ChooseRandomWorldDest(Position(), HomelessWanderDistance);
    }
    return outline[Random::Range(0, static_cast<int>(outline.size()))];
}

Vector2 AIController::Facing() const {
    return ToVector2(_player->Owner().Up());
}

void AIController::SetBackToZone() {
    PutBackInZone([this] { return ChooseRandomZoneDest(); });
}

void AIController::DebugForceWalkTo(Vector2 position) {
    _debugForceWalk = true;
    _pointToReach = position;
    SetPlan({&position, 1});
}

void AIController::DebugRestoreStandardBehavior() {
    // Must be cleared first, because ChooseDestinations returns at once while it is set.
    _debugForceWalk = false;
    _pointToReach = Position();
    ChooseDestinations(ChooseDestinationReasons::Default);
}

} // namespace Corvel
