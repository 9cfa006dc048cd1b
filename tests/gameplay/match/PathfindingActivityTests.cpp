/*
 * Follows one path requester from the menus into a match. Whether searches may run is static
 * state, set by game mode and by being in a game; graph changes refused meanwhile are remembered
 * as bounds to be collected later.
 */
#include "engine/scene/Node.h"
#include "features/FeatureTest.h"
#include "gameplay/match/config/GameplayCostMitigationConfig.h"
#include "gameplay/match/gating/GatedPathRequester.h"
#include "gameplay/match/gating/PathfindingActivity.h"

namespace Corvel {
namespace {

using PathfindingActivityTest = FeatureTest;

TEST_F(PathfindingActivityTest, TheMenusSuspendSearchesAndRememberWhatWentStale) {
    Features().GameplayCostMitigation.Config().IsEnabled = true;
    GatedPathRequester requester(Node::Create("Bot").Add<PathAgent>());
    EXPECT_FALSE(requester.TryStartPath({}, {1.f, 1.f}, [](const NavPath&) {}));
    EXPECT_FALSE(PathfindingActivity::TryAllowGraphMutation({{0.f, 0.f, 0.f}, {2.f, 2.f, 0.f}}));
    EXPECT_FALSE(PathfindingActivity::TryAllowGraphMutation({{5.f, 5.f, 0.f}, {6.f, 6.f, 0.f}}));

    // The team battle mode is enough by itself; the default mode also needs SetInGame.
    PathfindingActivity::SetActiveGameMode(GameMode::TeamBattle);
    EXPECT_TRUE(PathfindingActivity::IsPathfindingActive());
    PathfindingActivity::SetActiveGameMode(GameMode::Default);
    PathfindingActivity::SetInGame(true);
    EXPECT_TRUE(requester.TryStartPath({}, {1.f, 1.f}, [](const NavPath&) {}));
    // The two refused boxes come back as one that encloses both, and collecting it clears it.
    EXPECT_EQ(PathfindingActivity::TryConsumeDirtyBounds(), (Bounds{{0.f, 0.f, 0.f}, {6.f, 6.f, 0.f}}));
    EXPECT_FALSE(PathfindingActivity::TryConsumeDirtyBounds());
}

} // namespace
} // namespace Corvel
