#pragma once

#include "online/simulation/bots/AIContextUser.h"

/// The leaves, decorators and services that the bots' trees are made of. Leaves only set goals: the path search and
/// the steering get the bot there.
namespace Corvel::Simulation::BotNodes {

NodeStatus RequestPathToNextTarget(AIContextUser& bot);
/// Goes to the first goal without a search, whatever lies between.
NodeStatus HeadStraightForTarget(AIContextUser& bot);
/// Runs until the steering has reached the first goal.
NodeStatus FollowCurrentPath(AIContextUser& bot);
/// Goes for the sighted trail, by way of the wall where riding it is faster.
NodeStatus SetPathTargetToEnemyTrail(AIContextUser& bot);
/// Goes home by the safest door, or to a teammate's trail when that is nearer.
NodeStatus SetPathTargetToOwnZone(AIContextUser& bot);

/// Plans a random loop of four goals, out of the zone and back, unless one is under way.
struct SetPathTargetsToExpandZone {
    Fixed MinWanderDistance = 3;
    Fixed MaxWanderDistance = 15;
    Fixed ArenaMargin = 1;

    NodeStatus operator()(AIContextUser& bot) const;
    FixedVector2 RandomPointInZone(AIContextUser& bot) const;
    FixedVector2 RandomPointNear(AIContextUser& bot, FixedVector2 point) const;
};

/// Looks for another player's trail in a circle ahead of the bot.
struct SearchEnemyInRadius {
    Fixed ForwardSeeDistance = 10;

    void operator()(AIContextUser& bot) const;
};

bool HasFailedPath(AIContextUser& bot);
bool HasThreat(AIContextUser& bot);
bool ShouldFollowCurrentPath(AIContextUser& bot);
bool ShouldStartHunting(AIContextUser& bot);

} // namespace Corvel::Simulation::BotNodes
