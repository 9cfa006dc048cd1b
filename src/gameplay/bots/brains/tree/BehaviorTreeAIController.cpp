/*
 * Carries out the moves that a behaviour tree decides on. SetProfile gives the tree a handle to
 * this brain and starts it; a target or a loop chosen through the brain becomes the plan, and
 * UpdateAI follows it and records when a waypoint is reached. Initialize must come first, because
 * it fetches the tree component, without which SetProfile does nothing.
 */
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/math/Random.h"
#include "engine/navigation/GridGraph.h"
#include "engine/runtime/Time.h"
#include "gameplay/bots/brains/BotPathGenerator.h"
#include "gameplay/bots/brains/tree/BotTrees.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr float SafeMoveRadius = 2.5f;

PointSpan LocalPlayerTrail() {
    // Where there is a ZoneManager its answer is final, even if empty. The team battle is asked
    // only without one.
    if (const auto roster = ServiceController::TryGet<ZoneManager>()) {
        return roster->MainPlayer() ? roster->MainPlayer()->SafeTrailColliderPoints() : PointSpan();
    }
    const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
    return teams && teams->GetPlayer() ? PointSpan(teams->GetPlayer()->TrailColliderPoints()) : PointSpan();
}

} // namespace

void BehaviorTreeAIController::Initialize(PlayerBase& player) {
    PathFollowingAIController::Initialize(player);
    _treeComponent = player.GetBehaviorTree();
    if (!_treeComponent) {
        VandorLogger::LogError("The player's template has no BehaviorTree", LogCategory::Bots);
        return;
    }
    // Nothing may run before SetProfile has supplied a tree, so enabling alone does not start one,
    // and the component begins disabled.
    _treeComponent->StartWhenEnabled = false;
    _treeComponent->PauseWhenDisabled = true;
    _treeComponent->RestartWhenComplete = true;
    _treeComponent->SetEnabled(false);
}

void BehaviorTreeAIController::SetProfile(const BotProfile& profile) {
    if (!_treeComponent || !profile) {
        return;
    }
    _model = profile;
    _treeComponent->SetTree(BotTrees::GetTreeForName(profile->BehaviorTreeName, *profile));
    // Set before the start, so that the first task already finds its brain.
    _treeComponent->SetVariable(ControllerVariable, Handle<BehaviorTreeAIController>(this));
    _treeComponent->SetEnabled(true);
    _treeComponent->StartTree();
    // A single target left from before is dropped, while a loop is driven to its end.
    if (_hasCustomTarget) {
        ClearPlan();
    }
}

void BehaviorTreeAIController::Disable() {
    if (_treeComponent) {
        _treeComponent->StopTree();
    }
}

void BehaviorTreeAIController::Dispose() {
    // The tree stops before the path is dropped. Disable alone leaves the component enabled.
    Disable();
    if (_treeComponent) {
        _treeComponent->SetEnabled(false);
    }
    PathFollowingAIController::Dispose();
}

void BehaviorTreeAIController::UpdateAI() {
    if (!ShouldThink()) {
        return;
    }
    // Reaching a waypoint in mid-loop shows for one tick, as this line clears it in the next.
    // After the last waypoint it stays true until there is a new plan.
    _hasReachedDestination = _waypoints.empty();
    if (_waypoints.empty()) {
        return;
    }
    const Vector2 point = FollowPath();
    // The tracker's progress belongs to one point, so a new point starts it afresh.
    if (point != _currentPointToReach) {
        _currentPointToReach = point;
        _tracker = {};
    }
    // The way round a bay leads away from the waypoint, so progress is measured to the point being steered at.
    const bool isHard = _waypoints.size() == 1;
    const float touch = _hasCustomTarget ? _targetReach : WaypointTracker::HardWaypointDistance;
    if (_tracker.IsWaypointMet(SqrDistance(Position(), point), isHard, Time::Delta(), touch)) {
        _hasReachedDestination = true;
        CompleteWaypoint();
    }
}

void BehaviorTreeAIController::OnPathComplete(const NavPath& path) {
    // FollowPath asks again after a failure, so only the first error in a row is logged. The base
    // must run in either case, since it ends the search.
    if (path.HasError() && !_loggedPathError) {
        VandorLogger::LogError(fmt::format("BT bot path generation error: {}", path.ErrorText), LogCategory::Bots);
    }
    _loggedPathError = path.HasError();
    PathFollowingAIController::OnPathComplete(path);
}

void BehaviorTreeAIController::ChooseTargetPosition(Vector2 target, float reach) {
    _waypoints.assign(1, ClampToArena(target));
    _targetReach = reach;
    _hasCustomTarget = true;
    StartPlan();
}

void BehaviorTreeAIController::ChooseExpandDestination() {
    // Repeated calls leave a running plan alone.
    if (!_waypoints.empty() || !_model) {
        return;
    }
    // Cleared before planning, because the fallback below sets it again for its single point.
    _hasCustomTarget = false;
    const LoopingProfileModel& looping = _model->Looping;
    const auto player = _player.As<Player>();
    BotPathGenerator::GenerateExpansionPath(
        {.Zone = ZonePoints(),
         .Arena = ArenaOutline(),
         .BotPosition = Position(),
         .RelaxExpansion = player && player->ZonePercent() >= looping.RelaxExpansionAtPercentage,
         .Turns = looping.LoopTurns,
         .TotalDistance = looping.LoopDistance,
         .TurnAngleRange = looping.MaxTurnAngle,
         .AvoidedTrail = _model->Aggression.AlwaysAvoidPlayer ? LocalPlayerTrail() : PointSpan()},
        _waypoints);
    DropUnreachableWaypoints();
    if (_waypoints.empty()) {
        FallbackToSafeZoneMove();
    } else {
        StartPlan();
    }
}

// The plan must not be empty. The destination is set here so that it is right even before the next
// tick.
void BehaviorTreeAIController::StartPlan() {
    InvalidatePathfinding();
    _tracker = {};
    _hasReachedDestination = false;
    _currentPointToReach = _waypoints.front();
}

void BehaviorTreeAIController::ClearPlan() {
    SetPlan({});
    _hasCustomTarget = false;
}

void BehaviorTreeAIController::DropUnreachableWaypoints() {
    GridGraph* graph = ActiveGraph();
    const auto start = graph ? graph->GetNearest(Position()) : std::nullopt;
    // Without a graph or a start node nothing can be judged, and the whole plan stays.
    if (!start) {
        return;
    }
    std::size_t kept = 0;
    for (const Vector2 waypoint : _waypoints) {
        if (const auto node = graph->GetNearest(waypoint); node && node->Area == start->Area) {
            // Kept waypoints move up and snap to their nodes. If the second of three lies in
            // another area, the first and third fill slots 0 and 1, and the list shrinks to two.
            _waypoints[kept++] = node->Position;
        }
    }
    _waypoints.resize(kept);
}

void BehaviorTreeAIController::FallbackToSafeZoneMove() {
    // Leaves the plan empty, so a later call can try again. Zone points also prove that there is a
    // zone to ask for its centre.
    if (!CanBeMoved() || ZonePoints().empty()) {
        return;
    }
    if (const auto center = _player->OwnZone()->TryFindZoneCenter(ZonePoints())) {
        ChooseTargetPosition(*center + Random::InsideUnitCircle() * SafeMoveRadius);
    }
}

void BehaviorTreeAIController::SetBackToZone() {
    if (CanBeMoved()) {
        // Without zone points the bot stays where it is, but still loses its plan and trail.
        PutDownAt(ZonePoints().empty() ? Position() : BotPathGenerator::GetRandomPointInsideZone(ZonePoints()));
        _hasCustomTarget = false;
        _tracker = {};
        _hasReachedDestination = true;
    }
}

void BehaviorTreeAIController::DebugForceWalkTo(Vector2 position) {
    // Only the tree stops; UpdateAI still drives to the point. Restoring starts the tree again
    // through SetProfile, which drops this target.
    Disable();
    ChooseTargetPosition(position);
}

} // namespace Corvel
