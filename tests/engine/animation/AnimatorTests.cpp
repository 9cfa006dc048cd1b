#include "engine/animation/Animator.h"
#include "engine/animation/SpringChain.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        body.SetLocalPosition({1.f, 2.f, 3.f});
        body.SetLocalScale(2.f);
    }

    static AnimationTrack SlideX(float to, float seconds) {
        return Animate::MoveX("Body", AnimationCurve::Linear(0.f, 0.f, seconds, to));
    }

    /// Idles, opens on a trigger and idles again; stays held while "Mode" is 2.
    Animator& AddChest() {
        auto& animator = root->Add<Animator>(AnimatorController{
            .states = {{.name = "Idle"},
                       {.name = "Open",
                        .when = {When::Trigger("Open")},
                        .next = "Idle",
                        .speedParameter = "Speed",
                        .clip = {.tracks = {SlideX(10.f, 1.f), Animate::Scale("Body", {{0.f, 1.f}, {1.f, 3.f}})},
                                 .events = {{0.f, "begin"}, {0.5f, "middle"}, {1.f, "end"}}}},
                       {.name = "Held", .blend = 1.f, .clip = {.tracks = {Animate::MoveY("Body", {{0.f, 4.f}})}}}},
            .transitions = {{"Idle", "Held", {When::Equal("Mode", 2)}},
                            {"Held", "Idle", {When::NotEqual("Mode", 2)}}}});
        animator.EventReached.Subscribe([this](const AnimationEvent& event) { events += event.name + " "; });
        return animator;
    }

    Handle<Node> root = Node::Create("Root");
    Node& body = root->CreateChild("Body");
    std::string events;
};

TEST_F(AnimatorTest, PlaysATriggeredClipRelativeToRestAndReportsEachEventOnce) {
    Animator& animator = AddChest();
    animator.SetTrigger("Open");
    animator.Advance(0.f);
    EXPECT_FALSE(animator.GetBool("Open"));
    body.SetLocalPosition({1.f, 7.f, 3.f});
    animator.Advance(0.5f);
    EXPECT_EQ(body.LocalPosition(), Vector3(6.f, 7.f, 3.f));
    EXPECT_EQ(body.LocalScale(), Vector3(4.f));

    animator.SetFloat("Speed", 10.f);
    RunSeconds(0.2f);
    EXPECT_EQ(events, "begin middle end ");
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(body.LocalPosition().x, 1.f);
}

TEST_F(AnimatorTest, BlendsIntoAStateAndStartsOverWhenDisabled) {
    Animator& animator = AddChest();
    animator.SetInteger("Mode", 2);
    animator.Advance(0.f);
    animator.Advance(0.25f);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 3.f);

    animator.SetRestsWhenDisabled(true);
    root->SetActive(false);
    EXPECT_EQ(body.LocalPosition().y, 2.f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(animator.GetFloat("Mode"), 0.f);
}

TEST_F(AnimatorTest, AJumpToTheEndIsSilentAndALoopReportsEveryLap) {
    AddChest().Play("Open", 1.f);
    RunFrames(2);
    EXPECT_EQ(events, "");

    int laps = 0;
    auto& looper =
        body.Add<Animator>(AnimatorController{.states = {{.clip = {.loop = true, .events = {{0.25f, "lap"}}}}}});
    looper.OnEvent("lap", nullptr, [&] { ++laps; });
    RunSeconds(1.1f);
    EXPECT_EQ(laps, 4);
}

TEST_F(AnimatorTest, LayersAddUpAndAParameterScrubs) {
    auto& animator = root->Add<Animator>(AnimatorController{
        .states = {
            {.name = "Walk", .offsetParameter = "Offset", .clip = {.loop = true, .tracks = {SlideX(4.f, 1.f)}}},
            {.name = "Lean", .layer = 1, .scrub = {{"Tilt", -1.f, 1.f}}, .clip = {.tracks = {SlideX(100.f, 1.f)}}}}});
    animator.SetFloat("Offset", 0.5f);
    animator.SetFloat("Tilt", 0.5f);
    animator.Advance(0.75f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 1.f + 1.f + 75.f);
}

// Tracks of one property share its value, each on its own channels, and the same channel on two layers adds up.
TEST_F(AnimatorTest, TracksOfOnePropertyMoveOnlyTheirOwnChannels) {
    root->Add<Animator>(AnimatorController{
        .states = {{.name = "Squash",
                    .clip = {.tracks = {Animate::ScaleX("Body", AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f)),
                                        Animate::MoveZ("Body", AnimationCurve::Linear(0.f, 0.f, 1.f, -2.f)),
                                        Animate::ScaleY("Body", AnimationCurve::Linear(0.f, 1.f, 1.f, 0.5f))}}},
                   {.name = "Lean", .layer = 1, .clip = {.tracks = {Animate::ScaleX("Body", {{0.f, 2.f}})}}}}});
    root->Get<Animator>()->Advance(0.5f);
    // The layers' departures from the rest add up: x is twice the rest's 2 beyond it.
    EXPECT_LT(Distance(body.LocalScale(), {2.f * (1.f + 1.f + 1.f), 2.f * 0.75f, 2.f}), 1e-5f);
    EXPECT_LT(Distance(body.LocalPosition(), {1.f, 2.f, 3.f - 1.f}), 1e-5f);
}

TEST_F(AnimatorTest, ATurnAddsToTheAnglesItLastWroteNotToThoseReadBackFromTheRotation) {
    // Read back from the rotation, the angles that a turn wrote come out as another three, whose y and z the next turn
    // about x alone would keep.
    body.SetLocalEulerAngles({100.f, 0.f, 0.f});
    const Vector3 rest = body.LocalEulerAngles();
    auto& animator = root->Add<Animator>(AnimatorController{
        .states = {{.clip = {.loop = true,
                             .tracks = {Animate::RotateX("Body", AnimationCurve::Linear(0.f, 0.f, 1.f, 40.f))}}}}});
    for (const float x : {10.f, 20.f, 30.f}) {
        animator.Advance(0.25f);
        ASSERT_GT(Distance(body.LocalEulerAngles(), rest + Vector3{x, 0.f, 0.f}), 1.f);
        EXPECT_GT(std::abs(glm::dot(body.LocalRotation(), Euler(rest + Vector3{x, 0.f, 0.f}))), 1.f - 1e-5f) << x;
    }
}

// A pose that follows a parameter is not worked out again while the parameter stays put, yet it shows again after the
// animator has rested, and follows the parameter away and back.
TEST_F(AnimatorTest, AScrubbedPoseComesBackAfterARestAndFollowsItsParameterBack) {
    auto& animator = root->Add<Animator>(AnimatorController{
        .states = {{.name = "Lean", .scrub = {{"Tilt", -1.f, 1.f}}, .clip = {.tracks = {SlideX(100.f, 1.f)}}}}});
    animator.SetRestsWhenDisabled(true);
    const auto expectX = [&](float tilt, float x, std::string_view step) {
        SCOPED_TRACE(step);
        animator.SetFloat("Tilt", tilt);
        animator.Advance(0.1f);
        EXPECT_FLOAT_EQ(body.LocalPosition().x, x);
    };
    expectX(0.5f, 1.f + 75.f, "leaning");
    expectX(0.5f, 1.f + 75.f, "held still");
    root->SetActive(false);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 1.f);
    root->SetActive(true);
    expectX(0.5f, 1.f + 75.f, "after a rest");
    expectX(-1.f, 1.f, "leaning the other way");
    expectX(0.5f, 1.f + 75.f, "and back");
}

// Animators of one controller share what it comes to, and nothing else: each keeps its own parameters, states and
// times, also one made after all the others have gone.
TEST_F(AnimatorTest, AnimatorsOfOneControllerKeepTheirOwnParametersAndStates) {
    const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
        .states = {{.name = "Idle"}, {.name = "Held", .clip = {.tracks = {Animate::MoveY("Body", {{0.f, 4.f}})}}}},
        .transitions = {{"Idle", "Held", {When::Equal("Mode", 2)}}, {"Held", "Idle", {When::NotEqual("Mode", 2)}}}});
    const auto make = [&controller](const char* name) -> Animator& {
        Node& node = Node::Create(name);
        node.CreateChild("Body");
        return node.Add<Animator>(controller);
    };
    // Holds one animator, lets the other go idle, and gives the held one a parameter the controller does not name.
    const auto hold = [](Animator& held, Animator& idle, const char* parameter) {
        held.SetInteger("Mode", 2);
        held.SetFloat(parameter, 3.f);
        idle.SetInteger("Mode", 0);
        RunFrames();
        EXPECT_TRUE(held.IsInState("Held"));
        EXPECT_TRUE(idle.IsInState("Idle"));
        EXPECT_EQ(idle.GetFloat(parameter), 0.f);
    };
    Animator& first = make("First");
    Animator& second = make("Second");
    hold(first, second, "Unnamed");
    hold(second, first, "Other");
    EXPECT_EQ(first.GetFloat("Unnamed"), 3.f);

    DestroyImmediate(first.Owner());
    DestroyImmediate(second.Owner());
    Animator& third = make("Third");
    EXPECT_TRUE(third.IsInState("Idle"));
    third.SetInteger("Mode", 2);
    RunFrames();
    EXPECT_TRUE(third.IsInState("Held"));
    EXPECT_EQ(third.GetFloat("Unnamed"), 0.f);
}

TEST_F(AnimatorTest, DrivesCanvasPropertiesAndActivity) {
    auto& image = body.Add<Image>();
    auto& animator = root->Add<Animator>(
        AnimatorController{.states = {{.clip = {.tracks = {Animate::Alpha("Body", {{0.f, 0.f}, {1.f, 1.f}}),
                                                           Animate::Active("Body", {{0.f, 1.f}, {0.8f, 0.f}})}}}}});
    animator.Advance(0.5f);
    EXPECT_EQ(image.GetColor(), (Color{1.f, 1.f, 1.f, 0.5f}));
    EXPECT_TRUE(body.ActiveSelf());
    animator.Advance(0.5f);
    EXPECT_FALSE(body.ActiveSelf());
}

TEST_F(AnimatorTest, SurvivesLosingItsNodesAndItsControllerMidClip) {
    Animator& animator = AddChest();
    animator.OnEvent("begin", root.Get(), [this] { Destroy(body); });
    animator.OnEvent("middle", root.Get(), [&] {
        animator.SetController(
            AnimatorController{.states = {{.next = "Nowhere", .clip = {.tracks = {SlideX(1.f, 1.f)}}}}});
    });
    animator.Play("Open");
    RunSeconds(1.5f);
    EXPECT_EQ(events, "begin middle ");
    EXPECT_TRUE(TakeError("Nowhere"));
    EXPECT_TRUE(TakeError("finds no position at 'Body'"));
}

// Settled in a state without tracks, it leaves the nodes to others, and still answers a flag that changes much later.
TEST_F(AnimatorTest, ASettledAnimatorWritesNothingYetTakesARouteOpenedLater) {
    Animator& animator = AddChest();
    RunFrames(3);
    body.SetLocalPosition({5.f, 6.f, 7.f});
    RunFrames(3);
    EXPECT_EQ(body.LocalPosition(), Vector3(5.f, 6.f, 7.f));

    animator.SetInteger("Mode", 2);
    RunFrames(1);
    EXPECT_TRUE(animator.IsInState("Held"));
    animator.SetInteger("Mode", 0);
    RunFrames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetTrigger("Open");
    animator.Advance(0.f);
    animator.Advance(0.5f);
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_EQ(body.LocalScale(), Vector3(4.f));
}

// A state with nothing of its own to play still blends in, and a dial answers its parameter however long it stood.
TEST_F(AnimatorTest, AStateWithoutAClipStillBlendsInAndADialStillTurns) {
    auto& animator = root->Add<Animator>(
        AnimatorController{.states = {{.name = "Hold", .clip = {.tracks = {Animate::MoveX("Body", {{0.f, 4.f}})}}},
                                      {.name = "Rest", .when = {When::Trigger("Rest")}, .blend = 1.f},
                                      {.name = "Dial",
                                       .layer = 1,
                                       .scrub = AnimatorScrub{"Turn", 0.f, 1.f},
                                       .clip = {.tracks = {SlideX(10.f, 1.f)}}}}});
    RunFrames(2);
    EXPECT_EQ(body.LocalPosition().x, 5.f);

    animator.SetTrigger("Rest");
    animator.Advance(0.f);
    animator.Advance(0.5f);
    EXPECT_EQ(body.LocalPosition().x, 3.f);
    animator.Advance(0.5f);
    EXPECT_EQ(body.LocalPosition().x, 1.f);
    animator.Advance(100.f);
    animator.SetFloat("Turn", 0.5f);
    animator.Advance(0.f);
    EXPECT_EQ(body.LocalPosition().x, 6.f);
}

// A state entered at once keeps nothing of the one before, yet a blend that starts after it starts from its pose; and
// an animator at rest notices a state that it is sent to without a parameter changing.
TEST_F(AnimatorTest, ABlendStartsFromAStateEnteredAtOnceAndARestEndsWithAnyEntry) {
    auto& animator = root->Add<Animator>(
        AnimatorController{.states = {{.name = "Idle"},
                                      {.name = "Slide", .clip = {.tracks = {SlideX(10.f, 1.f)}}},
                                      {.name = "Hold", .clip = {.tracks = {Animate::MoveX("Body", {{0.f, 4.f}})}}},
                                      {.name = "Back", .clip = {.tracks = {Animate::MoveX("Body", {{0.f, 0.f}})}}}}});
    RunFrames(3);
    EXPECT_EQ(body.LocalPosition().x, 1.f);

    animator.Play("Slide");
    animator.Advance(0.5f);
    EXPECT_EQ(body.LocalPosition().x, 6.f);
    animator.Play("Hold");
    animator.Advance(0.f);
    EXPECT_EQ(body.LocalPosition().x, 5.f);
    animator.Play("Back", 0.f, 1.f);
    animator.Advance(0.5f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 3.f);
    animator.Advance(0.5f);
    EXPECT_EQ(body.LocalPosition().x, 1.f);

    animator.Play("Idle");
    RunFrames(2);
    animator.Play("Hold");
    animator.Advance(0.f);
    EXPECT_EQ(body.LocalPosition().x, 5.f);
}

// Two walkers step alike, one of them culled: unseen, it still changes state and reports events, and once a camera
// could see it, it shows the pose of the other, also in a blend that began while it was unseen.
TEST_F(AnimatorTest, ACulledPosePlaysOnUnseenAndShowsAsTheUnculledOneOnceSeen) {
    const AnimatorController walker{
        .states = {{.name = "Walk", .clip = {.loop = true, .tracks = {SlideX(10.f, 1.f)}, .events = {{0.5f, "step"}}}},
                   {.name = "Stop",
                    .when = {When::Trigger("Stop")},
                    .blend = 0.5f,
                    .clip = {.tracks = {Animate::MoveY("Body", {{0.f, 4.f}})}}},
                   {.name = "Wave",
                    .layer = 1,
                    .clip = {.loop = true, .tracks = {Animate::ScaleZ("Body", {{0.f, 1.f}, {1.f, 3.f}})}}}}};
    const Handle<Node> eye = Node::Create("Eye");
    eye->Add<Camera>().SetOrthographic(true);
    root->SetPosition({500.f, 0.f, 10.f});
    auto& culled = root->Add<Animator>(walker);
    culled.SetCullingDistance(3.f);
    culled.OnEvent("step", nullptr, [this] { events += "step "; });
    const Handle<Node> twin = Node::Create("Twin");
    Node& twinBody = twin->CreateChild("Body");
    twinBody.SetLocalPosition(body.LocalPosition());
    twinBody.SetLocalScale(body.LocalScale());
    auto& shown = twin->Add<Animator>(walker);
    const auto step = [&](float seconds) {
        culled.Advance(seconds);
        shown.Advance(seconds);
    };

    step(0.f);
    step(0.6f);
    EXPECT_EQ(events, "step ");
    culled.SetTrigger("Stop");
    shown.SetTrigger("Stop");
    step(0.f);
    EXPECT_TRUE(culled.IsInState("Stop"));
    step(0.2f);
    EXPECT_EQ(body.LocalPosition(), Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(body.LocalScale(), Vector3(2.f));

    eye->SetPosition({500.f, 0.f, 0.f});
    step(0.05f);
    EXPECT_EQ(body.LocalPosition(), twinBody.LocalPosition());
    EXPECT_EQ(body.LocalScale(), twinBody.LocalScale());
    EXPECT_GT(body.LocalPosition().x, 2.f);
}

// Unseen, a layer that blends rests in a state without keys after a hop, hops again, and blends into a duck from the
// middle of that hop: once seen, it shows the seen twin's pose, the blend starting from where the hop had come to.
TEST_F(AnimatorTest, ACulledLayerThatRestedBlendsOnFromWhereItsNextReactionHadComeTo) {
    const AnimatorController hopper{
        .states = {{.name = "Walk", .clip = {.loop = true, .tracks = {SlideX(10.f, 1.f)}}},
                   {.name = "Still", .layer = 1},
                   {.name = "Hop",
                    .when = {When::Trigger("Hop")},
                    .next = "Still",
                    .layer = 1,
                    .clip = {.tracks = {Animate::MoveY("Body", {{0.f, 2.f}, {0.5f, 6.f}})}}},
                   {.name = "Duck",
                    .when = {When::Trigger("Duck")},
                    .blend = 0.5f,
                    .layer = 1,
                    .clip = {.tracks = {Animate::ScaleZ("Body", {{0.f, 1.f}, {1.f, 0.5f}})}}}}};
    const Handle<Node> eye = Node::Create("Eye");
    eye->Add<Camera>().SetOrthographic(true);
    root->SetPosition({500.f, 0.f, 10.f});
    auto& culled = root->Add<Animator>(hopper);
    culled.SetCullingDistance(3.f);
    const Handle<Node> twin = Node::Create("Twin");
    Node& twinBody = twin->CreateChild("Body");
    twinBody.SetLocalPosition(body.LocalPosition());
    twinBody.SetLocalScale(body.LocalScale());
    auto& shown = twin->Add<Animator>(hopper);
    const auto step = [&](float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            culled.Advance(seconds);
            shown.Advance(seconds);
        }
    };
    const auto trigger = [&](AnimatorId parameter) {
        culled.SetTrigger(parameter);
        shown.SetTrigger(parameter);
    };

    step(0.1f, 3);
    trigger("Hop");
    step(0.1f, 7);
    EXPECT_TRUE(culled.IsInState("Still", 1));
    step(0.1f, 5);
    trigger("Hop");
    step(0.1f, 3);
    trigger("Duck");
    step(0.1f);
    EXPECT_TRUE(culled.IsInState("Duck", 1));
    EXPECT_EQ(body.LocalPosition(), Vector3(1.f, 2.f, 3.f));

    eye->SetPosition({500.f, 0.f, 0.f});
    step(0.1f);
    EXPECT_EQ(body.LocalPosition(), twinBody.LocalPosition());
    EXPECT_EQ(body.LocalScale(), twinBody.LocalScale());
    EXPECT_GT(body.LocalPosition().y, 2.f);
    EXPECT_LT(body.LocalScale().z, 2.f);
}

TEST_F(AnimatorTest, ASpringChainTrailsKeepsItsLengthAndSettles) {
    Node& tip = root->CreateChild("Ear").CreateChild("Tip");
    tip.SetLocalPosition(Axis::Up);
    root->Add<SpringChain>(tip.Parent(), SpringSettings{.updateRate = 40.f});
    for (int frame = 0; frame < 6; ++frame) {
        root->SetPosition(root->Position() + Axis::Right * 0.1f);
        RunFrames();
    }
    EXPECT_LT(tip.Position().x, root->Position().x - 0.1f);
    EXPECT_NEAR(Distance(tip.Position(), root->Position()), 1.f, 0.001f);
    RunSeconds(4.f);
    EXPECT_LT(Distance(tip.Position(), root->Position() + Axis::Up), 0.01f);
}

} // namespace
} // namespace Corvel
