/*
 * Builds the behaviour tree of one bot out of leaf tasks. The tree first refreshes the blackboard
 * and then tries its branches in order, from fleeing a tower down to expanding, until one
 * succeeds. Leaves pass data to each other through the blackboard alone, so a leaf that writes a
 * value has to stand before the leaves that read it.
 */
#include "gameplay/bots/brains/tree/BotTrees.h"

#include "core/logging/VandorLogger.h"
#include "engine/behaviour/TreeBuilder.h"
#include "gameplay/bots/brains/tree/ConditionTasks.h"
#include "gameplay/bots/brains/tree/DefenseTasks.h"
#include "gameplay/bots/brains/tree/MoveTasks.h"
#include "gameplay/bots/brains/tree/PerceptionTasks.h"

#include <fmt/format.h>

namespace Corvel::BotTrees {
namespace {

using namespace BotTasks;
using namespace TreeBuilder;

constexpr float TowerWatchInterval = 0.2f;

template <class... Children>
TreeTaskPtr Steps(Children... children) {
    return InSequence(AbortType::None, std::move(children)...);
}

// The order matters: the closest enemy is picked from the enemies in range, and the trail position
// belongs to that closest enemy. The tower search fails when towers are unavailable, and Optional
// keeps that from ending the whole sequence.
TreeTaskPtr LookAround() {
    return Steps(Leaf<GetEnemiesInRange>(), Leaf<GetClosestEnemy>(), Leaf<GetEnemyClosestTrailPosition>(),
                 Leaf<GetTrailLength>(), Optional(Leaf<GetClosestPumpTower>()));
}

TreeTaskPtr GoHome() {
    return Optional(Steps(Leaf<IsOutOfOwnZone>(), Leaf<GetClosestOwnZonePosition>(), Leaf<GoToOwnZone>()));
}

template <class Options>
TreeTaskPtr Escape() {
    // Home comes first because two of the option tasks read it. The options are then filled in,
    // one is picked, and HasDefenseOption fails the branch if none was, which lets the next branch
    // have its turn. A failed move does not fail the escape.
    return Steps(Leaf<GetClosestOwnZonePosition>(), Leaf<Options>(), Leaf<PickBestDefenseOption>(),
                 Leaf<HasDefenseOption>(), Optional(Leaf<GoToBestDefenceOption>()));
}

/// A move, once begun, is seen through; only a tower interrupts it. Between moves the bot goes on with its loop, and
/// looks around once in each reaction time.
TreeTaskPtr DefenseFirst(float reactionSeconds) {
    // LowerPriority lets this condition break into the branches after it, so it has its own short
    // interval instead of the profile's.
    auto fleeTower = InSequence(AbortType::LowerPriority, Leaf<IsInPumpingTowerRange>(TowerWatchInterval),
                                Escape<CalculatePumpingTowerDefenseOptions>());
    auto waitForTower = Steps(Leaf<IsPumping>(), Idle(TowerWatchInterval));
    auto defend = Steps(Leaf<IsOutOfOwnZone>(), Leaf<HasEnemiesInRange>(),
                        Escape<CalculateDefenseAgainstEnemyOptions>(), GoHome());
    auto shortenTrail =
        Steps(Leaf<IsOutOfOwnZone>(), Leaf<IsTrailExposed>(), Escape<CalculateLongTrailDefenseIOptions>());
    auto attack = Steps(Leaf<HasEnemyToAttack>(), Optional(Leaf<GoToEnemyTrail>()), GoHome());
    auto takeTower = Steps(Leaf<HasClosePumpTower>(), Optional(Leaf<GoToPumpTower>()), GoHome());
    auto giveWay = Steps(Leaf<ShouldAvoidLocalPlayerTrail>(), Leaf<AvoidLocalPlayerTrail>());
    // Giving way is optional, so the bot expands whether or not a trail is ahead.
    auto expand = Steps(Optional(std::move(giveWay)), Alongside(Leaf<FindNextExpandPoint>(), Idle(reactionSeconds)));

    return Steps(LookAround(),
                 FirstOf(AbortType::None, std::move(fleeTower), std::move(waitForTower), std::move(defend),
                         std::move(shortenTrail), std::move(attack), std::move(takeTower), std::move(expand)));
}

} // namespace

TreeTaskPtr GetTreeForName(std::string_view treeName, const BotProfileModel& profile) {
    if (treeName != "Defense_First") {
        VandorLogger::LogError(fmt::format("There is no behaviour tree named {}", treeName), LogCategory::Bots);
    }
    // The idle time while expanding comes from the same profile field that paces a
    // TimedConditional without an interval of its own.
    return DefenseFirst(profile.TreeUpdateInterval);
}

} // namespace Corvel::BotTrees
