#pragma once

#include "online/simulation/bots/AIContextUser.h"

namespace Corvel::Simulation {

/// A team-battle bot's judgement: whether its trail is in danger, whether an enemy's is worth attacking, and when to
/// give up a hunt. It writes its findings to the blackboard, and trims or stretches the bot's loop.
struct TeamPerceptionService {
    Fixed ForwardSeeDistance;
    /// From 0 to 1, at each chance to decide.
    Fixed AttackEnemyDecisionChance;
    Fixed DangerRadius;
    Fixed CautionRange;

    void operator()(AIContextUser& bot) const;
};

} // namespace Corvel::Simulation
