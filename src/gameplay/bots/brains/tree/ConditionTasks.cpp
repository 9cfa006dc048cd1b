/*
 * Answers the yes-or-no questions that open or close the branches of a bot's tree. Most answers
 * come from the blackboard, so they are as fresh as the perception tasks that ran before. Where a
 * chance is involved, the facts are tested first and the dice are rolled last, and the answer then
 * stands until the next check.
 */
#include "gameplay/bots/brains/tree/ConditionTasks.h"

#include "core/services/ServiceController.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/match/spawning/SpawnManager.h"

namespace Corvel::BotTasks {

using namespace BehaviorTreeUtils;

// This one is not timed: it looks at the zone on every update, so leaving or entering it shows at
// once.
TreeStatus IsOutOfOwnZone::OnUpdate() {
    const BehaviorTreeAIController* brain = GetController(Tree());
    return brain && !brain->GetPlayer()->IsInOwnZone() ? TreeStatus::Success : TreeStatus::Failure;
}

bool HasEnemiesInRange::PerformMyCheck(BehaviorTreeAIController& brain) {
    return !brain.AIBlackboard.DetectedEnemies.empty() &&
           GetChanceRollResult(brain.Model()->Perception.EnemyCloseDetectionChance);
}

bool HasEnemyToAttack::PerformMyCheck(BehaviorTreeAIController& brain) {
    return LivingEnemy(brain) && brain.AIBlackboard.ClosestEnemyTrailPosition &&
           GetChanceRollResult(brain.Model()->Aggression.AttackEnemyDecisionChance);
}

bool HasClosePumpTower::PerformMyCheck(BehaviorTreeAIController& brain) {
    return brain.AIBlackboard.ClosestPumpTower &&
           GetChanceRollResult(brain.Model()->Perception.PumpTowerDetectionChance);
}

bool IsTrailExposed::PerformMyCheck(BehaviorTreeAIController& brain) {
    const BotProfileModel& profile = *brain.Model();
    // The threshold is a plain product: a LoopDistance.y of 30 and a factor of 0.5 give 15, so a
    // trail of 16 is exposed and one of exactly 15 is not.
    return brain.AIBlackboard.TrailLength > profile.Looping.LoopDistance.y * profile.Perception.LongTrailThresholdPrc &&
           GetChanceRollResult(profile.Perception.LongTrailDetectionChance);
}

bool HasDefenseOption::PerformMyCheck(BehaviorTreeAIController& brain) {
    return brain.AIBlackboard.BestDefenseOption.has_value();
}

bool IsInPumpingTowerRange::PerformMyCheck(BehaviorTreeAIController& brain) {
    // A tower noted earlier counts for as long as it is in use, without measuring the distance
    // again.
    if (PumpingTower(brain)) {
        return true;
    }
    const auto items = ServiceController::TryGet<SpawnManager>();
    // A bot that is pumping stands at a tower in use itself, and must not take that one for a
    // threat.
    if (!items || brain.GetPlayer()->IsPumping()) {
        return false;
    }
    for (const Handle<ColorPumpItemBase>& tower : items->TowersInUse()) {
        if (tower && tower->IsUsed() &&
            Distance(tower->Owner().Position2D(), brain.GetPlayer()->Position2D()) < tower->TargetPumpRadius()) {
            // The first tower found in range is noted, not the nearest.
            // CalculatePumpingTowerDefenseOptions needs this note to know what to flee from.
            brain.AIBlackboard.PumpingTower = tower;
            return true;
        }
    }
    return false;
}

bool IsPumping::PerformMyCheck(BehaviorTreeAIController& brain) {
    return PumpingTower(brain) || brain.GetPlayer()->IsPumping();
}

bool ShouldAvoidLocalPlayerTrail::PerformMyCheck(BehaviorTreeAIController& brain) {
    // The trail query comes last, so it is skipped for profiles that do not avoid the player and
    // while a path is being computed.
    return brain.Model()->Aggression.AlwaysAvoidPlayer && !brain.ComputingPath() && IsLocalPlayerTrailOnPath(brain);
}

} // namespace Corvel::BotTasks
