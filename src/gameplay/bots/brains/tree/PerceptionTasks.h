#pragma once

#include "gameplay/bots/brains/tree/BotTask.h"

namespace Corvel::BotTasks {

// Each of these notes on the blackboard what it is named after.

/// It looks four times a second at most.
class GetEnemiesInRange final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;

    float _nextScanTime = 0.f;
};

/// The one that is nearest to cutting the bot's trail.
class GetClosestEnemy final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

class GetEnemyClosestTrailPosition final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// A little inside the outline.
class GetClosestOwnZonePosition final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// Fails, so that bots take no interest in towers, unless adaptive difficulty is on.
class GetClosestPumpTower final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

class GetTrailLength final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

} // namespace Corvel::BotTasks
