/*
 * Moves a target node frame by frame and checks where its follower ends up, with and without
 * damping and during a timed flight. A fixed time step makes a number of frames stand for a known
 * time. Overshoot is the shared run: it moves the target steadily, stops it and measures how far
 * past it the follower is.
 */
#include "gameplay/hud/camera/FollowTarget.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

class FollowTargetTest : public EngineTest {
protected:
    // The members below are initialised before this body runs, so the follower already exists when
    // the features are built.
    FollowTargetTest() {
        FeatureManager::Build(Node::Create("Features"));
        Time::SetFixedStep(FrameSeconds);
    }

    float X() const { return follower.Owner().Position().x; }

    /// How far the follower gets past a target that stops dead.
    float Overshoot() {
        follower.SetTarget(target);
        for (int frame = 0; frame < 60; ++frame) {
            target.SetPosition(target.Position() + Axis::Right * 0.3f);
            RunFrames();
        }
        RunFrames(6);
        return X() - target.Position().x;
    }

    Node& target = Node::Create("Target");
    FollowTarget& follower = Node::Create("Follower").Add<FollowTarget>();
};

TEST_F(FollowTargetTest, KeepsItsOffsetWithinItsLocksAndRange) {
    follower.offset = {1.f, 2.f, -10.f};
    follower.lockY = true;
    follower.useRangeX = true;
    follower.rangeX = {-5.f, 5.f};
    follower.SetTarget(target);
    for (const auto [x, expected] : {std::pair{2.f, 3.f}, {20.f, 5.f}, {-20.f, -5.f}}) {
        target.SetPosition({x, 7.f, 0.f});
        RunFrames();
        // The range applies after the offset: 20 + 1 = 21 is held at 5. The locked y ignores both
        // the target's 7 and the offset's 2.
        EXPECT_EQ(follower.Owner().Position(), Vector3(expected, 0.f, -10.f));
    }
}

TEST_F(FollowTargetTest, OvershootsAHardStopOnlyWhenTheConfigurationAllowsAndNeverATeleport) {
    follower.useCameraDamping = true;
    // The follower's own flag is not enough; the configuration has to allow damping as well.
    EXPECT_FLOAT_EQ(Overshoot(), 0.f);

    FeatureManager::Configuration().Gameplay.Config().EnableCameraDamping = true;
    EXPECT_GT(Overshoot(), 0.5f);
    RunSeconds(1.5f);
    EXPECT_NEAR(X(), target.Position().x, 0.01f);

    Overshoot();
    // The follower is still swinging from the run above, so a jump this large has to drop its
    // speed as well as its position.
    target.SetPosition({-100.f, 0.f, 0.f});
    RunFrames(2);
    EXPECT_FLOAT_EQ(X(), -100.f);
}

TEST_F(FollowTargetTest, AFlightTracksAMovingTargetWithoutPassingItAndThenFollows) {
    target.SetPosition({10.f, 0.f, 0.f});
    follower.SetTarget(target);
    // OutBack runs past its end before it settles, so without a limit the follower would pass the
    // target.
    follower.AnimateTo(1.f, 0.f, Ease::OutBack);
    RunFrames(5);
    EXPECT_LT(X(), 9.f);
    target.SetPosition({20.f, 0.f, 0.f});
    EXPECT_FALSE(RunUntil([&] { return X() > 20.f; }, 1.2f));

    // The 1.2 seconds above outlast the flight of 1 second, so plain following is back and one
    // frame is enough.
    target.SetPosition({-3.f, 0.f, 0.f});
    RunFrames();
    EXPECT_FLOAT_EQ(X(), -3.f);
}

} // namespace

} // namespace Corvel
