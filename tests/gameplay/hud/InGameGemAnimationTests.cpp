#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/InGameGemAnimation.h"
#include "support/EngineTest.h"

#include <cmath>

namespace Corvel {

namespace {

using InGameGemAnimationTest = EngineTest;

/// How far the gem's up side has turned from the start, in degrees from 0 to 360.
float TurnOf(const Node& gem) {
    const Vector3 side = gem.LocalRotation() * Axis::Right;
    const float degrees = std::atan2(side.y, side.x) * 180.f / 3.14159265f;
    return degrees < 0.f ? degrees + 360.f : degrees;
}

TEST_F(InGameGemAnimationTest, AGemTurnsAndBobsInSixSecondLoopsThatNeverDriftAndIsLeftAsItWasFound) {
    Node& gem = Node::Create("Gem");
    gem.SetLocalPosition({0.f, 0.f, -1.f});
    auto& motion = gem.Add<InGameGemAnimation>();
    RunSeconds(1.5f);
    EXPECT_NEAR(TurnOf(gem), 90.f, 2.f);
    EXPECT_NEAR(gem.LocalPosition().z, -1.f + 0.15f, 0.01f) << "it sinks as it turns";
    RunSeconds(1.5f);
    EXPECT_NEAR(gem.LocalPosition().z, -1.f + InGameGemAnimation::BobDepth, 0.01f);

    // Many loops later it is back at its start, turned by whole turns.
    RunSeconds(6.f * 20.f - 3.f);
    EXPECT_NEAR(std::fmod(TurnOf(gem) + 1.f, 360.f), 1.f, 2.f);
    EXPECT_NEAR(gem.LocalPosition().z, -1.f, 0.01f);

    RunSeconds(2.f);
    DestroyImmediate(motion);
    RunSeconds(1.f);
    EXPECT_NEAR(TurnOf(gem), 0.f, 0.5f);
    EXPECT_FLOAT_EQ(gem.LocalPosition().z, -1.f);
}

} // namespace

} // namespace Corvel
