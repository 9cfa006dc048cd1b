/*
 * Drives the input system from the outside: events are posted in the order a window would deliver
 * them, frames are run, and the state that frames and fixed steps report is compared with what a
 * player did. Posted events queue up, and a frame takes in as many as it can show without hiding
 * one, so a press and its release come in successive frames. Fixed steps run at their own pace, so
 * a component in the scene records what each of them sees. Most tests therefore depend on the
 * exact number and length of frames run between posts. A last, separate check covers the shape of
 * the viewport.
 */
#include "engine/input/Input.h"
#include "engine/platform/window/Viewport.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <vector>

namespace Corvel {
namespace {

using InputTest = EngineTest;

/// What each fixed step sees of Down.
class StepProbe final : public Component {
public:
    // Comparable as a whole, so that a test can state the full sequence of steps as a list. A
    // default value stands for a step in which Down plays no part and nothing steers.
    struct Seen {
        bool held = false;
        bool pressed = false;
        bool released = false;
        Vector2 steering{0.f};
        bool byKeys = false;
        bool operator==(const Seen&) const = default;
        // GoogleTest finds this by argument-dependent lookup and prints the fields by name when a
        // comparison fails, instead of raw bytes.
        friend void PrintTo(const Seen& seen, std::ostream* out) {
            *out << "{held " << seen.held << ", pressed " << seen.pressed << ", released " << seen.released
                 << ", steering " << seen.steering.x << "," << seen.steering.y << ", by keys " << seen.byKeys << "}";
        }
    };
    // One entry for each fixed step, in the order they ran. Tests clear it after their warm-up
    // frame, so that the entries count from a known moment.
    std::vector<Seen> steps;

private:
    void OnFixedStep() override {
        steps.push_back({Input::IsKeyHeld(Key::Down), Input::WasKeyPressed(Key::Down), Input::WasKeyReleased(Key::Down),
                         Input::Steering(), Input::IsSteeringByKeys()});
    }
};

/// Frames of a fast display, three to a fixed step.
constexpr float ShortFrameSeconds = 0.02f / 3.f;
// Held, pressed and released are all true at once because the press and the release both came in
// frames since the previous step, and the next step has to learn of both.
constexpr StepProbe::Seen Tapped{
    .held = true, .pressed = true, .released = true, .steering = {0.f, -1.f}, .byKeys = true};
constexpr StepProbe::Seen Untouched{};

struct StepCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and made
    // of letters, digits or underscores.
    const char* name;
    /// Short frames between the step before the tap and the tap, which the window posts at once, press and release.
    int framesBeforeTap;
    // The steps expected from the tap onwards, one for every three short frames.
    std::vector<StepProbe::Seen> seen;
    friend void PrintTo(const StepCase& step, std::ostream* out) { *out << step.name; }
};

class InputStepTest : public EngineTest, public testing::WithParamInterface<StepCase> {};

TEST_P(InputStepTest, ATapBetweenTwoFixedStepsIsSeenByTheNextOneAndOnlyThat) {
    auto& probe = Node::Create("Probe").Add<StepProbe>();
    Time::SetFixedStep(0.02f);
    // A frame of exactly one step takes up the whole step's time, so that the short frames after
    // it count from the start of a step and every third one runs the next.
    Engine::RunFrame(0.02f);
    probe.steps.clear();

    for (int frame = 0; frame < GetParam().framesBeforeTap; ++frame) {
        Engine::RunFrame(ShortFrameSeconds);
    }
    Input::PostKey(Key::Down, true);
    Input::PostKey(Key::Down, false);
    // Nine frames span three steps. The release waits for the second frame although it was posted
    // together with the press, so Down is held in frame 0 alone.
    for (int frame = 0; frame < 9; ++frame) {
        Engine::RunFrame(ShortFrameSeconds);
        EXPECT_EQ(Input::IsKeyHeld(Key::Down), frame == 0) << "a frame sees the press alone, and then the release";
    }
    EXPECT_EQ(probe.steps, GetParam().seen);
}

// In the first case, frames 1 and 2 after the tap take in the press and the release, and frame 3
// runs a step that sees both. In the second, two frames have already passed, so the tap's first
// frame runs a step that sees the press alone; the release comes a frame later and is left for the
// step three frames on, which no longer steers.
INSTANTIATE_TEST_SUITE_P(Frames, InputStepTest,
                         testing::Values(StepCase{"InTheFramesWithNoStep", 0, {Tapped, Untouched, Untouched}},
                                         StepCase{
                                             "PressedInTheFrameOfAStep",
                                             2,
                                             {{.held = true, .pressed = true, .steering = {0.f, -1.f}, .byKeys = true},
                                              {.released = true},
                                              Untouched}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AKeyHeldThroughFramesWithNoStepIsHeldForTheStepThatSeesItLetGo) {
    auto& probe = Node::Create("Probe").Add<StepProbe>();
    Time::SetFixedStep(0.02f);
    Engine::RunFrame(0.02f);
    probe.steps.clear();
    const auto frames = [](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Engine::RunFrame(ShortFrameSeconds);
        }
    };

    // Steps fall on the third, sixth and ninth short frame. Down is posted before the third and
    // let go before the sixth, so the first step sees the press, and the second sees the release
    // while still counting the key as held for the two frames between them.
    frames(2);
    Input::PostKey(Key::Down, true);
    frames(3);
    Input::PostKey(Key::Down, false);
    frames(3);
    const StepProbe::Seen pressed{.held = true, .pressed = true, .steering = {0.f, -1.f}, .byKeys = true};
    const StepProbe::Seen letGo{.held = true, .released = true, .steering = {0.f, -1.f}, .byKeys = true};
    // The inner parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma within the braces.
    EXPECT_EQ(probe.steps, (std::vector{pressed, letGo}));
    frames(3);
    EXPECT_EQ(probe.steps.back(), Untouched);
}

TEST_F(InputTest, ATapWhileTheGameTimeStandsStillIsTheMenusAloneAndNoStepSeesIt) {
    auto& probe = Node::Create("Probe").Add<StepProbe>();
    Time::SetFixedStep(0.02f);
    Engine::RunFrame(0.02f);
    // At scale zero a frame adds no game time, so no fixed step runs, while frames go on taking in
    // events.
    Time::SetScale(0.f);
    Input::PostKey(Key::Down, true);
    Input::PostKey(Key::Down, false);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(Input::WasKeyPressed(Key::Down));
    // Takes in the release, which had to wait behind the press, so that both halves of the tap are
    // over before time moves again.
    Engine::RunFrame(0.02f);
    Time::SetScale(1.f);
    probe.steps.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(probe.steps, std::vector{Untouched});
}

TEST_F(InputTest, AClickWithinOneFrameIsSeenAsAPressWhereItLandedAndThenARelease) {
    Input::PostPointerMove({10.f, 20.f});
    Input::PostPointerButton(true);
    // This move comes between press and release, so it has to wait with the release: applied at
    // once, it would shift the press away from where it landed. The move to 99,99 waits behind the
    // release in the same way.
    Input::PostPointerMove({15.f, 20.f});
    Input::PostPointerButton(false);
    Input::PostPointerMove({99.f, 99.f});

    RunFrames();
    EXPECT_TRUE(Input::WasPointerPressed() && Input::IsPointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10.f, 20.f));
    RunFrames();
    EXPECT_TRUE(Input::WasPointerReleased() && !Input::IsPointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(15.f, 20.f));
    RunFrames();
    EXPECT_FALSE(Input::WasPointerReleased());
}

TEST_F(InputTest, FastTypingKeepsItsOrder) {
    Input::PostText("ab");
    for (int repeat = 0; repeat < 2; ++repeat) {
        Input::PostKey(Key::Backspace, true);
    }
    Input::PostText("c");

    std::string seen;
    for (int frame = 0; frame < 5; ++frame) {
        RunFrames();
        // Within a frame the text is written before the backspaces, as a reader of both would
        // apply them. Were "c" taken in with the rest, the result would be "abc<<", which deletes
        // the wrong letters.
        seen += Input::TypedText() + std::string(Input::KeyTypings(Key::Backspace), '<');
    }
    EXPECT_EQ(seen, "ab<<c") << "repeats of a held key come in one frame, and before what is typed after them";
}

// Ctrl held, and let go in the frame that Tab goes down in, before Tab is: Tab is read as Ctrl+Tab.
TEST_F(InputTest, AModifierLetGoInTheFrameThatAKeyWentDownIsHeldForIt) {
    Input::PostKey(Key::Control, true);
    RunFrames();
    Input::PostKey(Key::Tab, true);
    Input::PostKey(Key::Control, false);
    Input::PostKey(Key::Tab, false);
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed(Key::Tab));
    EXPECT_TRUE(Input::IsKeyHeld(Key::Control)) << "with Ctrl";
    RunFrames();
    EXPECT_FALSE(Input::IsKeyHeld(Key::Control));
    EXPECT_TRUE(Input::WasKeyReleased(Key::Tab)) << "and both let go in the next frame";
    // Let go alone, it goes at once.
    Input::PostKey(Key::Shift, true);
    RunFrames();
    // No key went down in this frame, so nothing needs the modifier any longer and its release is
    // not put off.
    Input::PostKey(Key::Shift, false);
    RunFrames();
    EXPECT_FALSE(Input::IsKeyHeld(Key::Shift));
}

TEST_F(InputTest, KeysThatWaitForAViewComeInTheirOrderOnceItIsThereAndThePointerBeforeThemGoesOn) {
    Input::SetKeysWait(true);
    Input::PostPointerMove({10.f, 20.f});
    for (const Key key : {Key::Down, Key::Down, Key::Enter}) {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
    }
    Input::PostPointerMove({30.f, 40.f});
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames();
        EXPECT_FALSE(Input::WasKeyPressed(Key::Down) || Input::WasKeyPressed(Key::Enter));
    }
    EXPECT_EQ(Input::PointerPosition(), Vector2(10.f, 20.f)) << "what came after the keys waits with them";

    Input::SetKeysWait(false);
    std::string seen;
    for (int frame = 0; frame < 6; ++frame) {
        RunFrames();
        seen += Input::WasKeyPressed(Key::Down) ? "v" : Input::WasKeyPressed(Key::Enter) ? "E" : ".";
    }
    // Frame by frame: Down pressed, Down let go, Down pressed again, then Down let go together
    // with Enter pressed, Enter let go, nothing. A key's second press needs a frame apart from its
    // own release, but another key's press can share that frame.
    EXPECT_EQ(seen, "v.vE..") << "each press in a frame of its own, in order";
    EXPECT_EQ(Input::PointerPosition(), Vector2(30.f, 40.f));

    // Enter pressed twice on a button that opens a question: the second goes as the question comes, and answers
    // nothing that the player has not seen.
    Input::SetKeysWait(true);
    Input::PostKey(Key::Enter, true);
    Input::PostKey(Key::Enter, false);
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed(Key::Enter));
    RunFrames();
    Input::SetKeysWait(false);
    RunFrames();
    EXPECT_FALSE(Input::WasKeyPressed(Key::Enter) || Input::IsKeyHeld(Key::Enter));
}

// Enter held, or posted and not yet seen, when the screen that it was meant for gives way: it is nobody's, its repeats
// too, until it has been let go; Space alike, and the other keys go on.
TEST_F(InputTest, SpentConfirmsAreDownForNobodyUntilPressedAgain) {
    Input::PostKey(Key::Enter, true);
    RunFrames();
    Input::PostKey(Key::Space, true);
    Input::PostKey(Key::Down, true);
    // Covers Enter, which a frame had already seen, and Space, which is still queued; Down is
    // queued beside it and must come through untouched.
    Input::SpendConfirms();
    RunFrames();
    EXPECT_FALSE(Input::IsKeyHeld(Key::Enter) || Input::IsKeyHeld(Key::Space));
    EXPECT_TRUE(Input::WasKeyPressed(Key::Down));
    for (const Key key : {Key::Enter, Key::Space}) {
        Input::PostKey(key, true);
    }
    RunFrames();
    EXPECT_FALSE(Input::WasKeyPressed(Key::Enter) || Input::WasKeyPressed(Key::Space)) << "a repeat is no new press";
    for (const Key key : {Key::Enter, Key::Space}) {
        Input::PostKey(key, false);
        Input::PostKey(key, true);
    }
    // Two frames leave room for the release and the new press to come separately. The press may
    // then already lie a frame back, which is why being held also counts for Enter.
    RunFrames();
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed(Key::Enter) || Input::IsKeyHeld(Key::Enter));
    EXPECT_TRUE(Input::IsKeyHeld(Key::Space));
    // With none down, nothing is spent.
    for (const Key key : {Key::Enter, Key::Space, Key::Down}) {
        Input::PostKey(key, false);
    }
    RunFrames();
    Input::SpendConfirms();
    Input::PostKey(Key::Enter, true);
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed(Key::Enter));
}

TEST_F(InputTest, KeysAndStickSteerAndCountAsAPress) {
    // Too slight a lean to count as steering, on either axis.
    Input::PostStick({0.1f, 0.1f});
    RunFrames();
    EXPECT_FALSE(Input::IsSteering());

    Input::PostKey(Key::W, true);
    Input::PostKey(Key::Right, true);
    RunFrames();
    // Headings count from right towards up: W and Right together make 45 degrees, and the stick
    // pushed to the lower left further down makes 225.
    EXPECT_TRUE(Approximately(Input::Steering(), FromHeading(45.f)));
    EXPECT_TRUE(Input::WasPressStarted());
    EXPECT_TRUE(Input::IsSteeringByKeys());

    // While text is being entered, letters and arrows no longer steer. W and Right are still down,
    // yet the press they had started counts as ended; the stick goes on steering.
    Input::SetTextEntry(true);
    RunFrames();
    EXPECT_TRUE(Input::WasPressEnded());
    EXPECT_FALSE(Input::IsSteeringByKeys());

    Input::PostStick({-1.f, -1.f});
    RunFrames();
    EXPECT_TRUE(Approximately(Input::Steering(), FromHeading(225.f)));
    EXPECT_FALSE(Input::IsSteeringByKeys()) << "the stick steers";

    Input::SetTextEntry(false);
    Input::PostReleaseAll();
    RunFrames();
    EXPECT_TRUE(Input::WasPressEnded());
}

// Left with Right held used to steer nowhere. The key pressed last steers, and letting it go gives the way back to the
// one still held, on the arrows, WASD and a pad's cross alike.
TEST_F(InputTest, OfOppositeKeysHeldTogetherTheOnePressedLastSteers) {
    struct Step {
        Key key;
        bool down;
        Vector2 steering;
    };
    // Each row is one key event and the steering it must leave behind, with the keys of earlier
    // rows still down. After A goes up, D is the one still held on that axis, so steering turns
    // right again. The axes are judged apart: S overrules Up while Right adds to it, and letting S
    // go brings Up back.
    const std::vector<Step> steps{
        {Key::Left, true, {-1.f, 0.f}},
        {Key::Right, true, {1.f, 0.f}},
        {Key::Right, false, {-1.f, 0.f}},
        {Key::D, true, {1.f, 0.f}},
        {Key::A, true, {-1.f, 0.f}},
        {Key::Left, false, {-1.f, 0.f}},
        {Key::A, false, {1.f, 0.f}},
        {Key::D, false, {0.f, 0.f}},
        {Key::Up, true, {0.f, 1.f}},
        {Key::S, true, {0.f, -1.f}},
        {Key::Right, true, FromHeading(-45.f)},
        {Key::S, false, FromHeading(45.f)},
    };
    for (const Step& step : steps) {
        Input::PostKey(step.key, step.down);
        RunFrames();
        EXPECT_TRUE(Approximately(Input::Steering(), step.steering))
            << "after " << static_cast<int>(step.key) << (step.down ? " down: " : " up: ") << Input::Steering().x << ","
            << Input::Steering().y;
    }
    Input::PostReleaseAll();
    RunFrames();
    // Both go down before a single frame, so the order of posting has to decide, not the frame in
    // which each was seen.
    Input::PostPadKey(Key::Down, true);
    Input::PostPadKey(Key::Up, true);
    RunFrames();
    EXPECT_TRUE(Approximately(Input::Steering(), Vector2(0.f, 1.f))) << "the pad's cross";
}

TEST_F(InputTest, ThePadIsInUseFromItsButtonsOrItsLeanUntilTheKeyboardOrThePointerIsUsed) {
    Input::PostStick({0.1f, 0.f});
    RunFrames();
    EXPECT_FALSE(Input::IsPadInUse()) << "a stick at rest";
    EXPECT_EQ(Input::Stick(), Vector2(0.f));
    Input::PostStick({0.f, -0.9f});
    RunFrames();
    EXPECT_TRUE(Input::IsPadInUse());
    EXPECT_EQ(Input::Stick(), Vector2(0.f, -0.9f));
    Input::PostStick({0.f, 0.f});

    Input::PostKey(Key::A, true);
    // Asked without running a frame: which device is in use changes as the event is posted, not
    // when a frame takes it in.
    EXPECT_FALSE(Input::IsPadInUse()) << "a key of the keyboard";
    Input::PostPadKey(Key::Enter, true);
    RunFrames();
    EXPECT_TRUE(Input::IsPadInUse());
    EXPECT_TRUE(Input::WasKeyPressed(Key::Enter)) << "A is Enter";
    Input::PostKey(Key::A, false);
    EXPECT_TRUE(Input::IsPadInUse()) << "a key that was down and is let go";
    Input::PostText("x");
    EXPECT_FALSE(Input::IsPadInUse()) << "a letter typed";
    Input::PostPadKey(Key::Enter, false);
    // Puts the pad in use again after the typed letter, so that the check below shows the effect
    // of the pointer.
    Input::PostPadKey(Key::Down, true);
    Input::PostPointerButton(true);
    EXPECT_FALSE(Input::IsPadInUse()) << "a press of the pointer";
}

TEST(Viewport, KeepsThePortraitShapeInAnyWindow) {
    EXPECT_EQ(Viewport::Within(540, 960), (Viewport{0, 0, 540, 960}));
    // A window too wide gets bars at its sides: 960 high allows 960 * 9 / 16 = 540 across, and
    // (1920 - 540) / 2 = 690 is left on each side.
    EXPECT_EQ(Viewport::Within(1920, 960), (Viewport{690, 0, 540, 960}));
    EXPECT_EQ(Viewport::Within(450, 1000), (Viewport{0, 0, 450, 1000}));
    // A window taller than 9:16 is filled up to a limit. Here 360 * 7 / 3 = 840 of the 1000 are
    // used, with 80 above and below, while at a width of 450 the same ratio would allow 1050, so
    // that window is filled.
    EXPECT_EQ(Viewport::Within(360, 1000), (Viewport{0, 80, 360, 840}));
}

} // namespace
} // namespace Corvel
