/*
 * Turns decisions on the blackboard into movement and reports when a move is over. GoToPosition
 * handles the whole course of a move: it hands the target to the brain at the start, watches it on
 * each update, and releases the blackboard entry at the end. Its subclasses say which entry to use
 * and when it is still valid. The expand tasks leave the choice of destination to the brain.
 */
#include "gameplay/bots/brains/tree/MoveTasks.h"

#include "engine/runtime/Time.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/PlayerBase.h"

namespace Corvel::BotTasks {

using namespace BehaviorTreeUtils;

void FindNextExpandPoint::OnStart() {
    if (BehaviorTreeAIController* brain = GetController(Tree())) {
        brain->ChooseExpandDestination();
    }
}

TreeStatus FindNextExpandPoint::OnUpdate() {
    const BehaviorTreeAIController* brain = GetController(Tree());
    if (!brain) {
        return TreeStatus::Failure;
    }
    return brain->HasReachedDestination() ? TreeStatus::Success : TreeStatus::Running;
}

bool AvoidLocalPlayerTrail::Perform(BehaviorTreeAIController& brain) {
    // The old plan has to go first, since choosing a destination would otherwise carry on with it.
    brain.ClearPlan();
    brain.ChooseExpandDestination();
    return true;
}

void GoToPosition::OnStart() {
    BehaviorTreeAIController* brain = GetController(Tree());
    const std::optional<Vector2> target = brain ? GetTarget(*brain) : std::nullopt;
    // OnUpdate fails at once without a target, and OnEnd uses this flag to tell whether the move
    // ever began.
    _committed = target.has_value();
    _commitUntil = Time::Now() + _commitSeconds;
    if (target) {
        // The point is handed over only here. Later calls of GetTarget test whether the move is
        // still worth it and do not redirect the bot.
        brain->ChooseTargetPosition(*target, Reach());
    }
}

TreeStatus GoToPosition::OnUpdate() {
    const BehaviorTreeAIController* brain = GetController(Tree());
    if (!brain || !_committed) {
        return TreeStatus::Failure;
    }
    if (!brain->HasCustomTarget() || brain->HasReachedDestination() || IsAccomplished(*brain)) {
        return TreeStatus::Success;
    }
    // With a commitment of 0.5 s from 10 s on, losing the target ends the move only from 10.5 s.
    // Without a commitment it counts from the first update.
    return Time::Now() < _commitUntil || GetTarget(*brain) ? TreeStatus::Running : TreeStatus::Failure;
}

void GoToPosition::OnEnd() {
    if (BehaviorTreeAIController* brain = GetController(Tree())) {
        ReleaseTarget(brain->AIBlackboard);
        // A move that never began must not wipe out the plan that the bot was following.
        if (_committed) {
            brain->ClearPlan();
        }
    }
}

std::optional<Vector2> GoToBestDefenceOption::GetTarget(const BehaviorTreeAIController& brain) const {
    const auto& option = brain.AIBlackboard.BestDefenseOption;
    return option && !AreBothAtHome(brain) ? std::optional(option->Position) : std::nullopt;
}

std::optional<Vector2> GoToEnemyTrail::GetTarget(const BehaviorTreeAIController& brain) const {
    return IsEnemyExposed(brain) ? brain.AIBlackboard.ClosestEnemyTrailPosition : std::nullopt;
}

void GoToEnemyTrail::ReleaseTarget(BotBlackboard& board) const {
    // The enemy goes together with its trail point, so another attack has to wait for perception
    // to find an enemy again.
    board.ClosestEnemy.Reset();
    board.ClosestEnemyTrailPosition.reset();
}

std::optional<Vector2> GoToOwnZone::GetTarget(const BehaviorTreeAIController& brain) const {
    // Inside the zone there is no target, but OnUpdate asks IsAccomplished first, so arriving home
    // ends the move as a success.
    return brain.GetPlayer()->IsInOwnZone() ? std::nullopt : brain.AIBlackboard.ClosestOwnZonePosition;
}

bool GoToOwnZone::IsAccomplished(const BehaviorTreeAIController& brain) const {
    return brain.GetPlayer()->IsInOwnZone();
}

std::optional<Vector2> GoToPumpTower::GetTarget(const BehaviorTreeAIController& brain) const {
    const auto& tower = brain.AIBlackboard.ClosestPumpTower;
    // A tower that comes into use on the way is no longer a target, and the move fails.
    const bool isFree = tower && tower->IsActiveAndEnabled() && !tower->IsUsed();
    return isFree ? std::optional(tower->Owner().Position2D()) : std::nullopt;
}

} // namespace Corvel::BotTasks
