/*
 * Places two players' heads at the origin with trails at x = -6 and x = 6, and asks the trail
 * queries about the paths between. The trails lie on different layers, both within the trails'
 * mask.
 */
#include "engine/physics/EdgeCollider.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureTest.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/config/IgnoreOwnTrailConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "support/Shapes.h"

namespace Corvel {
namespace {

using TrailQueryTest = FeatureTest;

/// That of a player who has no zone yet.
constexpr int BotId = 0;

/// A head at the origin, with a straight trail across the x axis.
Player& TrailedPlayer(int ownerId, float trailX, int layer) {
    // Owner, layer and points are set before the trail's node is switched on.
    Player& player = *Player::Build(Scenes::Active().Root());
    EdgeCollider& trail = *player.GetTrailCollider();
    trail.SetPoints(Shapes::Outline{{trailX, -5}, {trailX, 5}});
    trail.Owner().Get<TrailCollider>()->OwnerID = ownerId;
    trail.Owner().SetLayer(layer);
    trail.Owner().SetActive(true);
    return player;
}

TEST_F(TrailQueryTest, FindsTrailCollidersAndTheirOwners) {
    using namespace TrailQueryUtils;
    TrailedPlayer(1, -6.f, GameLayers::PlayerTrail);
    const Player& bot = TrailedPlayer(BotId, 6.f, GameLayers::AstarObstacle);
    constexpr LayerMask Trails = GameLayers::TrailsMask;

    // An owner of 0 is a real hit, so a miss has to be told by the missing result and not by the
    // number.
    EXPECT_EQ(TrailRayCast({}, {1, 0}, 20.f, 1.f, Trails)->OwnerId, BotId);
    EXPECT_FALSE(TrailRayCast({}, {1, 0}, 20.f, 1.f, AllLayers));
    EXPECT_TRUE(IsLocalPlayerTrailOnPath({}, {-1, 0}, 20.f, Trails));
    // From x = 9 the bot's trail at 6 comes before the local one at -6, and the nearer trail
    // decides.
    EXPECT_FALSE(IsLocalPlayerTrailOnPath({9, 0}, {-1, 0}, 20.f, Trails));
    EXPECT_FLOAT_EQ(ProbeClearDistance({}, {1, 0}, 8.f, Trails), 3.5f);
    // The trail's surface is at 5.5. A path of 4 ends 1.5 short of it and one of 5 ends 0.5 short.
    EXPECT_TRUE(IsSampledPathClear({}, {1, 0}, 4.f, 1.f, Trails));
    EXPECT_FALSE(IsSampledPathClear({}, {1, 0}, 5.f, 1.f, Trails));
    EXPECT_EQ(GetClosestTrailSurfacePoint(bot, {0, 2}), Vector2(5.5f, 2));

    Features().IgnoreOwnTrail.Config().IsEnabled = false;
    EXPECT_FALSE(IsPathClearOfOwnTrail(bot, {5, 0, 0}));
    // The way to x = -9 crosses the other player's trail, which does not count here.
    EXPECT_TRUE(IsPathClearOfOwnTrail(bot, {-9, 0, 0}));
    Features().IgnoreOwnTrail.Config().IsEnabled = true;
    EXPECT_TRUE(IsPathClearOfOwnTrail(bot, {5, 0, 0}));

    // With the trail switched off, the player's own position is the answer.
    bot.GetTrailCollider()->Owner().SetActive(false);
    EXPECT_EQ(GetClosestTrailPoint(bot, {3, 3, 0}), bot.Owner().Position());
}

} // namespace
} // namespace Corvel
