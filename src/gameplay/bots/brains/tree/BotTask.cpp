/*
 * Gives the tasks of a bot's tree their shared helpers and the update steps of their two base
 * classes. An update first gets the brain through GetController and fails when there is none, so
 * Perform and PerformMyCheck can use the player and the model without testing them. The helpers
 * read what earlier tasks left on the blackboard and test its handles again, because an enemy may
 * have died or a tower may have stopped since.
 */
#include "gameplay/bots/brains/tree/BotTask.h"

#include "core/logging/VandorLogger.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"

#include <fmt/format.h>

namespace Corvel {

namespace BehaviorTreeUtils {
namespace {

constexpr float LookAheadDistance = 20.f;

} // namespace

BehaviorTreeAIController* GetController(BehaviorTree& tree) {
    constexpr std::string_view Name = BehaviorTreeAIController::ControllerVariable;
    const auto* brain = tree.GetVariable<Handle<BehaviorTreeAIController>>(Name);
    if (!brain) {
        VandorLogger::LogError(fmt::format("Variable {} not found in behavior {}", Name, tree.Owner().Name()),
                               LogCategory::Bots);
        return nullptr;
    }
    // A brain that has no player or no model yet gives null without a log entry, unlike the
    // missing variable above.
    return *brain && (*brain)->Model() && (*brain)->GetPlayer() ? &**brain : nullptr;
}

bool GetChanceRollResult(float chance) {
    // With a chance of 0.3, a roll of 0.2 passes and a roll of 0.5 does not.
    return chance >= Random::Value();
}

float PenalisedDistance(const BehaviorTreeAIController& brain, Vector2 from, Vector2 to) {
    // The trail test starts from the bot's own position, even when `from` is somebody else's. From
    // (0, 0) to (3, 4) the result is 25, or 50 when the trail is in the way and the multiplier is
    // 2, so compare it with squared distances.
    const bool isClear = TrailQueryUtils::IsPathClearOfOwnTrail(*brain.GetPlayer(), ToVector3(to));
    return SqrDistance(from, to) * (isClear ? 1.f : brain.Model()->Perception.ObstaclePenaltyMultiplier);
}

Vector2 ClosestTrailPoint(const PlayerBase& trailOwner, Vector2 from) {
    return ToVector2(TrailQueryUtils::GetClosestTrailPoint(trailOwner, ToVector3(from)));
}

bool IsLocalPlayerTrailOnPath(const BehaviorTreeAIController& brain) {
    const PlayerBase& bot = *brain.GetPlayer();
    return TrailQueryUtils::IsLocalPlayerTrailOnPath(bot.Position2D(), ToVector2(bot.Owner().Up()), LookAheadDistance,
                                                     brain.Model()->Sensors.TrailLayer);
}

Handle<PlayerBase> LivingEnemy(const BehaviorTreeAIController& brain) {
    const Handle<PlayerBase>& enemy = brain.AIBlackboard.ClosestEnemy;
    return enemy && !enemy->IsDead() && enemy->Owner().ActiveSelf() ? enemy : nullptr;
}

bool IsEnemyExposed(const BehaviorTreeAIController& brain) {
    const Handle<PlayerBase> enemy = LivingEnemy(brain);
    return enemy && !enemy->IsInOwnZone();
}

// Without a living enemy both this and IsEnemyExposed are false, so neither can stand for the
// negation of the other.
bool AreBothAtHome(const BehaviorTreeAIController& brain) {
    const Handle<PlayerBase> enemy = LivingEnemy(brain);
    return brain.GetPlayer()->IsInOwnZone() && enemy && enemy->IsInOwnZone();
}

Handle<ColorPumpItemBase> PumpingTower(const BehaviorTreeAIController& brain) {
    const Handle<ColorPumpItemBase>& tower = brain.AIBlackboard.PumpingTower;
    return tower && tower->IsActiveAndEnabled() && tower->IsUsed() ? tower : nullptr;
}

} // namespace BehaviorTreeUtils

TreeStatus BotAction::OnUpdate() {
    BehaviorTreeAIController* brain = BehaviorTreeUtils::GetController(Tree());
    return brain && Perform(*brain) ? TreeStatus::Success : TreeStatus::Failure;
}

TreeStatus TimedConditional::OnUpdate() {
    BehaviorTreeAIController* brain = BehaviorTreeUtils::GetController(Tree());
    if (brain && Time::Now() >= _nextCheckTime) {
        // OnStart sets the time back to zero, so a newly started condition asks at once instead of
        // repeating an answer from its previous run.
        _nextCheckTime = Time::Now() + _customUpdateInterval.value_or(brain->Model()->TreeUpdateInterval);
        _lastResult = PerformMyCheck(*brain);
    }
    return brain && _lastResult ? TreeStatus::Success : TreeStatus::Failure;
}

} // namespace Corvel
