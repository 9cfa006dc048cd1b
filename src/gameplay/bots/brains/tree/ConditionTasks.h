#pragma once

#include "gameplay/bots/brains/tree/BotTask.h"

namespace Corvel::BotTasks {

class IsOutOfOwnZone final : public TreeCondition {
    TreeStatus OnUpdate() override;
};

// The first four also roll the profile's chance of noticing, or of daring.

class HasEnemiesInRange final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

class HasEnemyToAttack final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

class HasClosePumpTower final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

/// The trail is longer than the profile likes.
class IsTrailExposed final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

class HasDefenseOption final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

/// Somebody else's tower is about to paint the ground under the bot. It is noted on the blackboard.
class IsInPumpingTowerRange final : public TimedConditional {
public:
    using TimedConditional::TimedConditional;

private:
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

class IsPumping final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

class ShouldAvoidLocalPlayerTrail final : public TimedConditional {
    bool PerformMyCheck(BehaviorTreeAIController& brain) override;
};

} // namespace Corvel::BotTasks
