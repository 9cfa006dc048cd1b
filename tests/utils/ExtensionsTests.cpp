/*
 * Exercises helpers for colours, bounds, delayed calls, scrolling, gradients, animators and
 * countdowns on small node trees built for each test. Most checks work by contrast: a case that
 * must have an effect stands beside a near twin that must not.
 */
#include "core/async/VandorBehaviour.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/text/Label.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "utils/extensions/AnimatorUtils.h"
#include "utils/extensions/ColorUtils.h"
#include "utils/extensions/GradientUtils.h"
#include "utils/extensions/SceneObjects.h"
#include "utils/extensions/ScrollHelper.h"
#include "utils/extensions/ScrollRectExtensions.h"
#include "utils/formatting/TimeUpdateHelper.h"

namespace Corvel {
namespace {

using ExtensionsTest = CanvasFixture<EngineTest>;

TEST_F(ExtensionsTest, ColoursRoundToEvenAndWrap) {
    // 0.5 * 255 = 127.5 goes to the even neighbour 128, hex 80.
    EXPECT_EQ(ColorUtils::ColorToHex({1.f, 0.5f, 0.f}), "FF8000");
    // Nothing is clamped: 1.2 * 255 = 306, which wraps to 306 - 256 = 50, hex 32.
    EXPECT_EQ(ColorUtils::ColorToHex({1.2f, 0.f, 0.f}), "320000");
}

TEST_F(ExtensionsTest, BoundsLeaveOutParticlesAndHiddenNodes) {
    Node& model = Node::Create("Model");
    ParticleSystem::Build(model, "Sparks", {});
    MeshRenderer::Build(model, Mesh::Quad())->Owner().SetActive(false);
    // With just particles and a hidden quad there is no result at all, rather than an empty box at
    // the origin.
    EXPECT_FALSE(SceneObjects::CalculateBounds(model));
    MeshRenderer::Build(model, Mesh::Quad())->Owner().SetPosition({4.f, 0.f, 0.f});
    MeshRenderer::Build(model, Mesh::Quad())->Owner().SetPosition({6.f, 0.f, 0.f});
    // Unit quads centred on 4 and 6 reach from 3.5 to 6.5. The hidden quad at the origin would
    // have widened that.
    EXPECT_EQ(SceneObjects::CalculateBounds(model)->Size(), Vector3(3.f, 1.f, 0.f));
}

TEST_F(ExtensionsTest, LateCallsEndWithTheirNode) {
    int calls = 0;
    for (const bool survives : {true, false}) {
        auto& behaviour = Node::Create("View").Add<VandorBehaviour>();
        BehaviourExtensions::OnEndOfFrame(behaviour, [&] { ++calls; }).Forget();
        behaviour.DelayCall(0.1f, [&] { ++calls; }, TweenLink::KillOnDisable);
        behaviour.Owner().SetActive(survives);
        RunSeconds(0.2f);
        // The first pass makes both calls. The second switches the node off before either is due,
        // so the total stays at two.
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(ExtensionsTest, AScrollViewCentresAnItem) {
    Node& viewport = AddRect(_root, {0.f, 0.f, 200.f, 200.f}).Owner();
    RectTransform& content = AddRect(viewport, {0.f, 0.f, 200.f, 1000.f});
    const RectTransform& item = AddRect(content.Owner(), {0.f, 250.f, 200.f, 100.f});
    auto& view = viewport.Add<ScrollView>(content, VerticalAxis);
    // The content can scroll 1000 - 200 = 800 units, so a point at 990 cannot be centred and the
    // position stops at 1.
    EXPECT_EQ(ScrollRectExtensions::CalculateFocusedScrollPosition(view, Vector2(0.f, 990.f)).y, 1.f);
    ScrollRectExtensions::FocusOnItem(view, item, 0.2f);
    RunSeconds(0.3f);
    EXPECT_NEAR(item.WorldCenter().y, viewport.Position().y, 0.01f);

    ScrollHelper::SpeedState speed;
    // The first sample has nothing to compare with and gives zero. The next is 2 units away and
    // gives 2 * 60 = 120, without a sign although the value fell.
    ScrollHelper::SampleSpeed(speed, 50.f);
    EXPECT_EQ(speed.SampledSpeed, 0.f);
    ScrollHelper::SampleSpeed(speed, 48.f);
    EXPECT_FLOAT_EQ(speed.SampledSpeed, 120.f);
}

TEST_F(ExtensionsTest, ALaterGradationReplacesTheOneUnderWay) {
    auto& effect = AddImage(_root, {}).Owner().Add<GradientEffect>(Colors::Black, Colors::Black);
    GradientUtils::Animate(effect, Gradient::Between(Colors::Red, Colors::Red), 1.f);
    GradientUtils::Animate(effect, Gradient::Between(Colors::Green, Colors::Blue), 0.1f);
    // A gradient with one key and no duration must neither be applied nor stop the gradation under
    // way.
    GradientUtils::Animate(effect, Gradient{{0.f, Colors::White}}, 0.f);
    RunSeconds(0.5f);
    EXPECT_TRUE(effect.FirstColor() == Colors::Green && effect.SecondColor() == Colors::Blue);
}

TEST_F(ExtensionsTest, AnAnimatorTakesParametersOnlyWhileItPlays) {
    auto& animator = _root.Add<Animator>();
    // There is no controller yet, so the trigger is refused; it is refused again once the animator
    // is disabled.
    EXPECT_FALSE(AnimatorUtils::TrySetTrigger(animator, "Go"));
    animator.SetController(AnimatorController{.states = {{.name = "Idle"}}});
    EXPECT_TRUE(AnimatorUtils::TrySetTrigger(animator, "Go") && animator.GetBool("Go"));
    animator.SetEnabled(false);
    EXPECT_FALSE(AnimatorUtils::TrySetTrigger(animator, "Go"));
}

TEST_F(ExtensionsTest, ACountdownIsRewrittenOnlyWhenItsTextChanges) {
    // The number is how many units the text shows. With two, 3:20:10 shows hours and minutes, so
    // losing a second changes nothing until the minute turns; below an hour the seconds show. Zero
    // and -1 count every second.
    const std::tuple<TimeSpan, TimeSpan, int, bool> cases[] = {
        {{3, 20, 10}, {3, 20, 9}, 2, false}, {{3, 20, 0}, {3, 19, 59}, 2, true},  {{0, 5, 30}, {0, 5, 29}, 2, true},
        {{24, 0, 1}, {24, 0, 0}, 2, false},  {{24, 0, 0}, {23, 59, 59}, 1, true}, {{0, 5, 30}, {0, 5, 29}, 0, true},
        {{0, 5, 30}, {0, 5, 29}, -1, true}};
    for (const auto& [before, now, segments, expected] : cases) {
        EXPECT_EQ(TimeUpdateHelper::ShouldUpdate(before, now, segments), expected) << now.ToString();
    }

    // Game time stands still, so the countdown has to run on unscaled time. It rounds down: 3.2 s
    // reads 03 and 1.6 s reads 01.
    Time::SetScale(0.f);
    auto& label = AddRect(_root, {}).Owner().Add<Label>();
    const auto left = [] { return TimeSpan::FromSeconds(3.2f - Time::UnscaledNow()); };
    const Task<> timer = TimeUpdateHelper::UpdateTimer(label, left, {}, 0);
    EXPECT_TRUE(label.Text().starts_with("03"));
    RunSeconds(1.6f);
    EXPECT_TRUE(label.Text().starts_with("01"));
    RunSeconds(2.2f);
    EXPECT_TRUE(timer.IsCompleted());
}

} // namespace
} // namespace Corvel
