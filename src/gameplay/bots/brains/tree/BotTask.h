#pragma once

#include "engine/behaviour/TreeTask.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"

namespace Corvel {

namespace BehaviorTreeUtils {

/// The brain that the tree works for. Null unless there is one with a player and a profile.
BehaviorTreeAIController* GetController(BehaviorTree& tree);

bool GetChanceRollResult(float chance);
/// Squared, and multiplied by the profile's penalty when the bot's own trail lies between the bot and `to`.
float PenalisedDistance(const BehaviorTreeAIController& brain, Vector2 from, Vector2 to);
Vector2 ClosestTrailPoint(const PlayerBase& trailOwner, Vector2 from);
bool IsLocalPlayerTrailOnPath(const BehaviorTreeAIController& brain);
/// Empty when it has died since it was seen.
Handle<PlayerBase> LivingEnemy(const BehaviorTreeAIController& brain);
/// The closest enemy is outside its zone.
bool IsEnemyExposed(const BehaviorTreeAIController& brain);
bool AreBothAtHome(const BehaviorTreeAIController& brain);
/// Empty once the tower has stopped.
Handle<ColorPumpItemBase> PumpingTower(const BehaviorTreeAIController& brain);

} // namespace BehaviorTreeUtils

/// A task of a bot's tree that is done in one tick.
class BotAction : public TreeTask {
protected:
    virtual bool Perform(BehaviorTreeAIController& brain) = 0;

private:
    TreeStatus OnUpdate() final;
};

/// A question that is asked at the profile's pace. In between, the last answer stands.
class TimedConditional : public TreeCondition {
public:
    explicit TimedConditional(std::optional<float> customUpdateInterval = std::nullopt)
        : _customUpdateInterval(customUpdateInterval) {}

protected:
    virtual bool PerformMyCheck(BehaviorTreeAIController& brain) = 0;

private:
    void OnStart() final { _nextCheckTime = 0.f; }
    TreeStatus OnUpdate() final;

    std::optional<float> _customUpdateInterval;
    float _nextCheckTime = 0.f;
    bool _lastResult = false;
};

} // namespace Corvel
