#pragma once

#include "gameplay/bots/brains/tree/BotTask.h"

namespace Corvel::BotTasks {

/// Scores a tower, home and the enemy's trail by how much later the bot would get there than the enemy to its trail.
class CalculateDefenseAgainstEnemyOptions final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// Offers home or a tower, whichever is nearer.
class CalculateLongTrailDefenseIOptions final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// Offers a point just beyond the reach of the tower that is painting.
class CalculatePumpingTowerDefenseOptions final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// Takes one of the options, and then does not think again for a moment.
class PickBestDefenseOption final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;

    float _defenseLockUntil = 0.f;
};

} // namespace Corvel::BotTasks
