/*
 * Checks the pool that lends effect instances and the ribbon that trails behind a jump. Idle
 * instances sit under one node and lent ones under another, so counting children shows where each
 * has gone. The ribbon test borrows its ribbon from the same pool.
 */
#include "engine/assets/TemplateAsset.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsVfxPool.h"
#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

class MechanicEffectsTest : public EngineTest {
protected:
    Node& _idle = Node::Create("Idle");
    Node& _stage = Node::Create("Stage");
    Ref<TemplateAsset> _ribbon = MakeRef<TemplateAsset>(JumpArcTrail::Build);
    Ref<GameplayMechanicsVfxPool> _pool = MakeRef<GameplayMechanicsVfxPool>(_idle);
};

TEST_F(MechanicEffectsTest, ThePoolLendsEachInstanceOnceAndOutlivesItsLosses) {
    _pool->Prewarm(_ribbon, 2);
    // Prewarming fills up to the number asked for: 2 and then 3 make 3, not 5.
    _pool->Prewarm(_ribbon, 3);
    ASSERT_EQ(_idle.ChildCount(), 3);
    DestroyImmediate(_idle.Child(0));

    const auto first = _pool->Get<JumpArcTrail>(_ribbon, _stage);
    _pool->Return(first->Owner());
    // A second return must not list the instance twice, or two borrowers would share it. The stage
    // was never lent and must be ignored.
    _pool->Return(first->Owner());
    _pool->Return(_stage);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    // One of three was destroyed, so the third loan needs a new instance.
    for (int loan = 0; loan < 3; ++loan) {
        EXPECT_TRUE(_pool->Get<JumpArcTrail>(_ribbon, _stage)->IsActiveAndEnabled());
    }
    EXPECT_EQ(_stage.ChildCount(), 3);

    _pool->Dispose();
    RunFrames();
    EXPECT_EQ(_stage.ChildCount(), 0);
    EXPECT_FALSE(_pool->Get<JumpArcTrail>(_ribbon, _stage));
}

TEST_F(MechanicEffectsTest, TheRibbonKeepsItsNewestStretchAndShrinksAwayAfterLanding) {
    const auto ribbon = _pool->Get<JumpArcTrail>(_ribbon, _stage);
    ribbon->Begin(Colors::Red, {});
    Vector3 head{};
    const auto fly = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames();
            head.x += 0.3f;
            ribbon->Sample(head);
            ribbon->Tick(/*airLength=*/10.f, /*landFadeSeconds=*/0.5f);
        }
    };
    // 60 steps of 0.3 cover about 18, of which the newest 10 stay.
    fly(60);
    EXPECT_NEAR(ribbon->Length(), 10.f, 0.001f);
    ribbon->BeginLanding();
    fly(15);
    // Half of the fade has passed after 15 frames, and 16 more take it past its end.
    EXPECT_NEAR(ribbon->Length(), 5.f, 0.01f);
    fly(16);
    EXPECT_FALSE(ribbon->IsVisible());
}

} // namespace

} // namespace Corvel
