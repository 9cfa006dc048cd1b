#include "online/simulation/content/BotTrees.h"

#include "online/simulation/bots/nodes/BotNodes.h"
#include "online/simulation/bots/nodes/TeamPerceptionService.h"
#include "online/simulation/bots/planner/SetPathTargetsToExpandTeamZone.h"

namespace Corvel::Simulation::BotTrees {
namespace {

using Lockstep::AbortMode;
using namespace BotNodes;

/// Chooses goals, and goes to the first.
BotTree::NodeId GoTo(BotTree& tree, std::function<NodeStatus(AIContextUser&)> chooseGoals) {
    return tree.Sequence(
        {tree.Leaf(std::move(chooseGoals)), tree.Leaf(RequestPathToNextTarget), tree.Leaf(FollowCurrentPath)});
}

/// Paints loops, goes for a trail that it sees ahead, and comes home after each strike.
BotTree BuildFreeForAll() {
    BotTree tree;
    tree.AddService(0.3_fx, SearchEnemyInRadius{.ForwardSeeDistance = 3});
    const auto strike = tree.Sequence({GoTo(tree, SetPathTargetToEnemyTrail), GoTo(tree, SetPathTargetToOwnZone)});
    const auto hunt = tree.Decorator(ShouldStartHunting, AbortMode::None, strike);
    const auto expand = GoTo(tree, SetPathTargetsToExpandZone{.MinWanderDistance = 3, .MaxWanderDistance = 9});
    // Boxed in between its own trail and the wall, a bot would otherwise push at the wall until somebody killed it.
    const auto bolt = tree.Sequence(
        {tree.Leaf(SetPathTargetToOwnZone), tree.Leaf(HeadStraightForTarget), tree.Leaf(FollowCurrentPath)});
    tree.Selector({hunt, tree.Decorator(ShouldFollowCurrentPath, AbortMode::Self, expand),
                   tree.Decorator(HasFailedPath, AbortMode::None, bolt)});
    return tree;
}

/// Hunts when its perception has committed to a trail, else banks when threatened, else grows the team's ground.
BotTree BuildTeamBattle() {
    BotTree tree;
    tree.AddService(0.1_fx, TeamPerceptionService{.ForwardSeeDistance = 8,
                                                  .AttackEnemyDecisionChance = 0.5_fx,
                                                  .DangerRadius = 5,
                                                  .CautionRange = 10});
    const auto hunt = tree.Decorator(ShouldStartHunting, AbortMode::None, GoTo(tree, SetPathTargetToEnemyTrail));
    const auto bank = tree.Decorator(HasThreat, AbortMode::Both, GoTo(tree, SetPathTargetToOwnZone));
    const auto tend = tree.Selector({bank, GoTo(tree, SetPathTargetsToExpandTeamZone{})});
    tree.Selector({hunt, tree.Decorator(ShouldFollowCurrentPath, AbortMode::Self, tend)});
    return tree;
}

} // namespace

const BotTree& Get(std::uint8_t tree) {
    static const BotTree freeForAll = BuildFreeForAll();
    static const BotTree teamBattle = BuildTeamBattle();
    return tree == TeamBattle ? teamBattle : freeForAll;
}

} // namespace Corvel::Simulation::BotTrees
