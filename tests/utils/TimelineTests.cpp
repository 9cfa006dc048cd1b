/*
 * Checks tween timelines and splines by moving real nodes and reading back positions, sprites and
 * meshes. Some tests jump with SetTime, SetInitialState or SetFinalState. Others start playback
 * and let frames pass, which tests speed, delays and loops as a scene would run them. Most share
 * one node and one timeline from the fixture, and helper tweens move that node's x so that a
 * single number shows the progress.
 */
#include "engine/render/renderers/SpriteRenderer.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "utils/splines/BezierSpline.h"
#include "utils/timeline/InstantTweens.h"
#include "utils/timeline/RestartAnimationOnEnabled.h"
#include "utils/timeline/ShearText.h"
#include "utils/timeline/TweenAnimatorController.h"

namespace Corvel {
namespace {

class TimelineTest : public CanvasFixture<EngineTest> {
protected:
    /// Takes the node's x from 0 to 1.
    TweenLocalPosition Slide(TweenTiming timing) { return {node, Vector3(0.f), Axis::Right, std::move(timing)}; }
    float X() const { return node.LocalPosition().x; }

    // Must be declared before `timeline`, which is added to this node: members are initialised in
    // the order of their declaration. The fixture holds references only and deletes neither.
    Node& node = Node::Create("Subject");
    TweenAnimation& timeline = node.Add<TweenAnimation>();
};

TEST_F(TimelineTest, ATweenActsInsideItsSpanAndWhenAnEndIsCrossed) {
    // The tween spans 1 s to 3 s and runs its curve twice. At 1.5 s a quarter of the span has
    // passed, which is half of the first run, so x is 0.5.
    timeline.Add(Slide({.delay = 1.f, .duration = 2.f, .curveRepeats = 2, .name = "Slide"})).skipY = true;
    struct Case {
        float time, delta, x;
    };
    // `time - delta` is the time before the step. From 2.5 to 3.5 the end at 3 is crossed and x
    // becomes 1. From 1.5 back to 0.5 the start is crossed and x becomes 0. The last two steps,
    // 3.4 to 3.5 and 0.4 to 0.5, lie outside the span and leave the node alone.
    for (const auto [time, delta, x] : {Case{1.5f, 0.f, 0.5f},
                                        {2.f, 0.f, 1.f},
                                        {3.5f, 1.f, 1.f},
                                        {0.5f, -1.f, 0.f},
                                        {3.5f, 0.1f, 9.f},
                                        {0.5f, 0.1f, 9.f}}) {
        // 9 is a value this tween never writes, so it shows whether x was left untouched and that
        // skipY spares y.
        node.SetLocalPosition({9.f, 9.f, 0.f});
        timeline.SetTime(time, delta);
        EXPECT_EQ(node.LocalPosition(), Vector3(x, 9.f, 0.f)) << time;
    }
    EXPECT_NE(timeline.GetTweenByNameOverride<TweenLocalPosition>("Slide"), nullptr);
}

TEST_F(TimelineTest, WaitsRunsAtItsSpeedAndCompletesOnce) {
    timeline.Add(Slide({.duration = 1.f}));
    timeline.Options().speed = 2.f;
    int completions = 0;
    timeline.SetDelay(0.5f).Play(nullptr, [&] { ++completions; });
    RunSeconds(0.5f);
    // The delay runs at the timeline's speed too: 0.5 s at speed 2 is 1 s of timeline time, less
    // 0.5 s of delay. The tolerance is a little more than one frame, which moves x by about 0.033.
    EXPECT_NEAR(X(), 0.5f, 0.04f);
    RunSeconds(0.3f);
    EXPECT_TRUE(timeline.IsInEndState() && X() == 1.f);
    timeline.PlayBackward();
    // 0.6 s at speed 2 covers 1.2 s, enough for the way back only if the delay does not apply
    // again.
    RunSeconds(0.6f);
    EXPECT_TRUE(timeline.IsInStartState() && X() == 0.f);
    // The callback belongs to the forward run, so reaching the start again does not call it.
    EXPECT_EQ(completions, 1);
}

TEST_F(TimelineTest, LoopsCarryTheirOvershoot) {
    timeline.Add(Slide({.duration = 1.f}));
    const std::tuple<LoopType, bool, float> cases[] = {
        {LoopType::Loop, true, 0.25f}, {LoopType::Loop, false, 0.75f}, {LoopType::PingPong, true, 0.75f}};
    for (const auto& [loop, forward, x] : cases) {
        timeline.Options().loop = loop;
        forward ? timeline.Play() : timeline.PlayBackward();
        // 75 frames are 1.25 s, a quarter past the first end. Looping forward gives 0.25, looping
        // backward restarts at 1 and gives 0.75, and PingPong turns round at 1 and also gives
        // 0.75. One frame moves x by about 0.017, so a single lost frame would fail.
        RunFrames(75);
        EXPECT_NEAR(X(), x, 0.001f);
    }
}

TEST_F(TimelineTest, JumpsRunInstantActionsAndLeaveTheRightTweenLast) {
    Node& badge = node.CreateChild("Badge", /*active=*/false);
    // Added first although it acts last, from 1 s to 2 s, so that the order of adding and the
    // order in time differ. In the final state the later tween must win with x at 5, and in the
    // initial state the earlier one with x at 0.
    timeline.Add(TweenLocalPosition(node, Axis::Right, Axis::Right * 5.f, {.delay = 1.f, .duration = 1.f}));
    timeline.Add(Slide({.duration = 1.f}));
    timeline.Add(ActivateSceneObject(0.5f, badge));
    timeline.SetFinalState();
    EXPECT_TRUE(badge.ActiveSelf() && X() == 5.f);
    timeline.SetInitialState();
    EXPECT_TRUE(!badge.ActiveSelf() && X() == 0.f);
    // No frame has run yet. Playing backward puts the tweens at their end at once but does not
    // activate the badge.
    timeline.PlayBackward();
    EXPECT_TRUE(!badge.ActiveSelf() && X() == 5.f);
}

TEST_F(TimelineTest, LinksChainButNeverCircle) {
    TweenBase& first = timeline.Add(Slide({.delay = 0.5f, .duration = 1.f}));
    TweenBase& second = timeline.Add(Slide({.delay = 0.2f, .duration = 1.f}));
    EXPECT_TRUE(timeline.SetTweenLink(first, second));
    // The second tween waits for the end of the first: 0.5 + 1 + its own delay of 0.2.
    EXPECT_FLOAT_EQ(second.TotalDelay(), 1.7f);
    // A link back would make each tween wait for the other, so it is refused with an error and the
    // first link stays.
    EXPECT_FALSE(timeline.SetTweenLink(second, first));
    EXPECT_TRUE(TakeError("Tween at index 1 is already linked to tween at index 0."));
    // The link follows later changes: the first now ends at 2.5, so the second runs from 2.7 to
    // 3.7.
    first.SetDuration(2.f);
    EXPECT_FLOAT_EQ(timeline.Play().Duration(), 3.7f);
}

TEST_F(TimelineTest, AFastChildIsDrivenToItsEnd) {
    auto& child = node.CreateChild("Child").Add<TweenAnimation>(TimelineOptions{.speed = 2.f});
    // The child's tween moves the fixture's node, not the child's own, which is why X() can show
    // its progress.
    child.Add(Slide({.duration = 1.f}));
    timeline.Add(ChildAnimationTween(child));
    timeline.SetFinalState();
    // One second at the child's speed of 2 takes half a second of the parent. The child must still
    // arrive at its own end.
    EXPECT_EQ(timeline.Duration(), 0.5f);
    EXPECT_EQ(X(), 1.f);
}

TEST_F(TimelineTest, NamedTimelinesTakeTurnsAndOneRestartsWithItsNode) {
    auto& renderer = node.Add<SpriteRenderer>();
    // Two separate sprites share one texture, so the comparisons below can tell the frames apart.
    const std::vector<FrameData> frames{{MakeRef<Sprite>(Texture::White())}, {MakeRef<Sprite>(Texture::White()), 3.f}};
    auto& controller = node.Add<TweenAnimatorController>();
    const TweenAnimation& run = controller.AddNewSpriteSheetAnimation("Run", frames);
    controller.AddAnimation("Jump").Add(Slide({.duration = 1.f}));
    controller.Play("Run");
    RunSeconds(0.3f);
    // Playing the timeline that already runs must not restart it, or the first frame would be
    // back.
    controller.Play("Run");
    EXPECT_EQ(renderer.GetSprite(), frames[1].sprite);
    controller.Play("Jump");
    // Switching disables the former timeline and leaves its first frame on the renderer.
    EXPECT_TRUE(!run.IsEnabled() && renderer.GetSprite() == frames[0].sprite);

    // Created inactive so that both components are in place before the node is first enabled.
    // Activating it is then the only thing that starts the animation, as Play is never called.
    Node& banner = node.CreateChild("Banner", /*active=*/false);
    banner.Add<RestartAnimationOnEnabled>();
    banner.Add<TweenAnimation>().Add(TweenLocalScale(banner, Vector3(0.f), Vector3(2.f), {.duration = 0.1f}));
    banner.SetActive(true);
    RunSeconds(0.2f);
    EXPECT_EQ(banner.LocalScale(), Vector3(2.f));
}

TEST_F(TimelineTest, ImagesAndCharactersShear) {
    auto& image = AddRect(_root, {0.f, 0.f, 100.f, 50.f}).Owner().Add<ShearImage>();
    timeline.Add(ShearImageTween(image, Vector2(0.f), Vector2(20.f, 0.f), {.duration = 1.f}));
    timeline.SetFinalState();
    EXPECT_NEAR(image.CurrentMesh().Extent().width, 120.f, 3.f);

    auto& text = AddRect(_root, {0.f, 0.f, 300.f, 100.f}).Owner().Add<ShearText>();
    text.SetText("Go");
    // Measured before shearing, as the width of the glyphs depends on the font. Only the added 10
    // is fixed.
    const float upright = text.CurrentMesh().Extent().width;
    text.SetShear({10.f, 0.f});
    EXPECT_NEAR(text.CurrentMesh().Extent().width, upright + 10.f, 0.01f);
    EXPECT_LT(text.TextSize().y, 0.f);
}

TEST_F(TimelineTest, ASplineIsFollowedByLengthAndKeepsItsHandlesInLine) {
    auto& spline = node.Add<BezierSpline>();
    // Raises the node by one, so world points differ from the local control points by (0, 1, 0).
    node.SetPosition(Axis::Up);
    spline.AddCurve({10.f, 1.f, 0.f}, {10.f, 2.f, 0.f}, {10.f, 6.f, 0.f});
    // The first curve is 10 long and the second 6, so half of the length is 8, still on the first.
    // Halving by curves would give the joint at (10, 1, 0) instead.
    EXPECT_LT(Distance(spline.GetWorldPoint(0.5f), {8.f, 1.f, 0.f}), 0.01f);
    EXPECT_EQ(spline.GetWorldPoint(1.f), Vector3(10.f, 7.f, 0.f));
    // Values beyond the ends wrap round, while exactly 1 stays at the end and does not become the
    // start.
    EXPECT_EQ(spline.GetWorldPoint(1.25f), spline.GetWorldPoint(0.25f));
    EXPECT_EQ(spline.GetWorldPoint(-1.f), Axis::Up);
    EXPECT_TRUE(Approximately(spline.GetWorldDirection(0.9f), Axis::Up));

    spline.SetControlPointMode(3, BezierControlPointMode::Aligned);
    // Point 3 is the joint at (10, 0, 0). Aligning turns point 4 into line with the handle on the
    // other side but keeps its distance of 1 from the joint.
    EXPECT_EQ(spline.GetControlPoint(4), Vector3(11.f, 0.f, 0.f));
    spline.SetControlPointMode(3, BezierControlPointMode::Mirrored);
    spline.SetControlPoint(4, {12.f, 1.f, 0.f});
    // Mirroring also copies the distance: point 4 is (2, 1, 0) from the joint, so point 2 lies at
    // (-2, -1, 0) from it.
    EXPECT_EQ(spline.GetControlPoint(2), Vector3(8.f, -1.f, 0.f));

    spline.SetLoop(true);
    spline.SetControlPoint(0, Axis::Back);
    // In a loop the first and the last point are the same place, so moving one moves the other.
    EXPECT_EQ(spline.GetControlPoint(9), Axis::Back);
    spline.SetLoop(false);
    spline.RemoveCurvePoint(3);
    spline.RemoveCurve(0);
    EXPECT_EQ(spline.CurveCount(), 1);
    // The single curve that is left still ends where the spline did before the loop was closed.
    EXPECT_EQ(spline.GetControlPoint(3), Vector3(10.f, 6.f, 0.f));
}

} // namespace
} // namespace Corvel
