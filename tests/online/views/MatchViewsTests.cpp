#include "engine/scene/Node.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "online/views/camera/CameraEntityViewComponent.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/PlayerEdgeSparksVfxController.h"
#include "online/views/effects/PlayerEffectsView.h"
#include "online/views/input/LockstepInputPolling.h"
#include "online/views/player/PlayerView.h"
#include "online/views/screen/MatchTimerView.h"
#include "online/views/trails/TrailView.h"
#include "online/views/zones/ZoneView.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using namespace Online;
using Simulation::FixedVector2;
using Simulation::PointList;

using MatchViews = EngineTest;

TEST(PredictedDeath, IsMispredictedOnlyOnceTheVerifiedFramesPassIt) {
    PredictedDeathHelper death{.IsDeathVisualsSet = true, .PredictedDeathFrame = 100};
    EXPECT_FALSE(death.IsMispredicted(100));
    EXPECT_FALSE(death.IsMispredicted(101));
    EXPECT_TRUE(death.IsMispredicted(102));
    death.IsDeathVerified = true;
    EXPECT_FALSE(death.IsMispredicted(200));
    death.Reset();
    EXPECT_FALSE(death.IsMispredicted(200));
    EXPECT_EQ(death.PredictedDeathFrame, -1);
}

TEST(PlayerSpawn, DropsInDuringTheLastSecondsOfTheCountdown) {
    struct Case {
        bool IsActive;
        bool HasCountdown;
        float Remaining;
        SpawnVisualsMode Expected;
    };
    const Case cases[] = {
        {false, true, 3.f, SpawnVisualsMode::Wait},     {false, true, 1.55f, SpawnVisualsMode::Animate},
        {false, true, 1.4f, SpawnVisualsMode::Animate}, {false, true, 1.2f, SpawnVisualsMode::Instant},
        {true, true, 3.f, SpawnVisualsMode::Instant},   {false, false, 0.f, SpawnVisualsMode::Animate},
        {true, false, 0.f, SpawnVisualsMode::Instant},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PlayerView::ResolveSpawnVisuals(test.IsActive, test.HasCountdown, test.Remaining), test.Expected)
            << test.Remaining;
    }
}

TEST(MatchCamera, FramesTheArenaForTheScreensShape) {
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 0.5f), 84.f);
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 0.5f) *
                        CameraEntityViewComponent::EndOverviewExtraPadding,
                    92.4f);
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 1.f), 42.f);
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 1.8f), 42.f);
}

TEST(TeamOrientation, RollsOnlyPastATenthOfADegree) {
    EXPECT_FALSE(TeamViewOrientation::HasRoll({0.f, 1.f, 0.f}));
    EXPECT_FALSE(TeamViewOrientation::HasRoll({0.f, 0.f, 0.f}));
    const float almost = 0.05f * Math::Deg2Rad;
    EXPECT_FALSE(TeamViewOrientation::HasRoll({std::sin(almost), std::cos(almost), 0.f}));
    EXPECT_TRUE(TeamViewOrientation::HasRoll({0.f, -1.f, 0.f}));
    EXPECT_FLOAT_EQ(std::abs(TeamViewOrientation::GetRollDegrees({0.f, -1.f, 0.f})), 180.f);
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({0.f, 1.f, 0.f}), 0.f);
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({-1.f, 0.f, 0.f}), 90.f);
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({1.f, 0.f, 0.f}), -90.f);
}

TEST_F(MatchViews, StencilSlotsAreHandedOutInOrderAndCollideLoudlyPastThirtyOne) {
    ViewStencilIdService stencils;
    for (int id = 100; id < 131; ++id) {
        EXPECT_EQ(stencils.GetSlot(id), id - 99);
    }
    EXPECT_EQ(stencils.GetSlot(100), 1);
    EXPECT_EQ(stencils.GetSlot(131), (131 - 1) % 31 + 1);
    EXPECT_TRUE(TakeError("More than 31 distinct player ids"));
    stencils.GetSlot(131);
    EXPECT_TRUE(TakeError("falling back to colliding stencil id"));
}

TEST_F(MatchViews, TeamColoursFallBackToWhite) {
    TeamColors::ResetStatics();
    Color color;
    EXPECT_FALSE(TeamColors::TryGet(0, color));
    EXPECT_EQ(color, Colors::White);
    EXPECT_TRUE(TakeError("TeamColors has no theme installed"));
    EXPECT_FALSE(TeamColors::TryGet(1, color));

    TeamColors::SetTheme(TeamBattleTheme::CreateDefault());
    EXPECT_TRUE(TeamColors::TryGet(1, color));
    EXPECT_EQ(color, Color::Hex(0xFF6161));
    EXPECT_FALSE(TeamColors::TryGet(-1, color));
    EXPECT_FALSE(TeamColors::TryGet(2, color));
    EXPECT_EQ(color, Colors::White);
    EXPECT_EQ(TeamColors::GetShadow({1.f, 0.5f, 0.f, 0.8f}), (Color{0.6f, 0.3f, 0.f, 0.8f}));
    TeamColors::ResetStatics();
}

TEST(ZoneLook, PalesThePredictedPatch) {
    EXPECT_EQ(Online::ZoneView::PaleForPatch({0.f, 1.f, 0.5f, 0.f}), (Color{0.55f, 1.f, 0.775f, 0.55f}));
}

TEST(InputCode, IsZeroForNoDirectionAndInRangeForAny) {
    EXPECT_EQ(LockstepInputPolling::Encode({0.f, 0.f}), 0);
    for (const Vector2 direction : {Vector2{0.f, 1.f}, Vector2{1.f, 0.f}, Vector2{0.f, -1.f}, Vector2{-0.6f, 0.8f}}) {
        const int code = LockstepInputPolling::Encode(direction);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 3600);
    }
    EXPECT_NE(LockstepInputPolling::Encode({0.f, 1.f}), LockstepInputPolling::Encode({0.f, -1.f}));
}

TEST_F(MatchViews, InputSendsNothingBeforeTheLocalPlayerSpawns) {
    LockstepInputPolling polling;
    EXPECT_EQ(polling.ComputeDirection({0.f, 1.f}), Vector2(0.f));
}

TEST_F(MatchViews, TrailMirrorAppendsWhatIsNewAndRebuildsWhenTheDrawnPartChanged) {
    const Ref<TrailView> trail = TrailView::Build(Node::Create("Trail"));
    PointList points{{0, 0}, {1, 0}, {2, 0}};
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 3);
    const int rebuilds = trail->RebuildCount();

    points.insert(points.end(), {{3, 0}, {4, 0}, {5, 0}});
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 6);
    EXPECT_EQ(trail->RebuildCount(), rebuilds);

    // Cut and started again, as long as it was.
    points.front() = {0, 5};
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 6);
    EXPECT_EQ(trail->RebuildCount(), rebuilds + 1);

    // A loop closing that the prediction expects hides what the zone will take.
    trail->UpdateSmoothTrail(points, 4);
    EXPECT_EQ(trail->DrawnPointCount(), 2);
    EXPECT_EQ(trail->StartIndex(), 4);

    points.resize(3);
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 3);
}

TEST_F(MatchViews, EdgeSparksWaitForContactAtSpeedAndOutlastABriefLoss) {
    auto& sparks = Node::Create("Sparks").Add<PlayerEdgeSparksVfxController>(nullptr);
    const Vector2 inward{1.f, 0.f};
    constexpr float Step = 0.05f;
    constexpr float Speed = 5.f;
    Vector2 position{-10.f, 0.f};
    const auto tick = [&](bool atEdge, int steps) {
        for (int step = 0; step < steps; ++step) {
            position.y += Speed * Step;
            sparks.Tick(position, inward, atEdge, 1.f, /*isLocalPlayer=*/false, Speed, 1, Step);
        }
    };
    tick(true, 4);
    EXPECT_FALSE(sparks.IsEmitting());
    tick(true, 2);
    EXPECT_TRUE(sparks.IsEmitting());
    tick(false, 2);
    EXPECT_TRUE(sparks.IsEmitting());
    tick(false, 2);
    EXPECT_FALSE(sparks.IsEmitting());

    // At a standstill against the edge there are none.
    for (int step = 0; step < 20; ++step) {
        sparks.Tick(position, inward, true, 1.f, false, Speed, 2, Step);
    }
    EXPECT_FALSE(sparks.IsEmitting());
    EXPECT_EQ(sparks.Tier(), 2);
    sparks.Tick(position, inward, true, 1.f, false, Speed, 4, Step);
    EXPECT_EQ(sparks.Tier(), 1);
}

TEST(PlayerEffects, SizesTheLoopBurstByTheCapturedArea) {
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(0.5f, 28.f, 450.f), -1);
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(28.f, 28.f, 450.f), 0);
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(450.f, 28.f, 450.f), 1);
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(451.f, 28.f, 450.f), 2);
}

TEST(MatchClock, ShowsMinutesAndSeconds) {
    EXPECT_EQ(MatchTimerView::Format(65), "01:05");
    EXPECT_EQ(MatchTimerView::Format(0), "00:00");
    EXPECT_EQ(MatchTimerView::Format(600), "10:00");
}

} // namespace
} // namespace Corvel
