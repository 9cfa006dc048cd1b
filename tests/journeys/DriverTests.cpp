/*
 * Tests the text commands that drive the game, by sending single lines to a Driver and reading its
 * JSON answers. The fixture gives the driver a small screen whose callbacks record clicks and
 * submitted text, so a test can compare what a command claimed with what the controls received.
 * Game time moves only while a command runs it, which lets the tests expect exact dates and frame
 * counts. The last test reads command-line options and needs no driver.
 */
#include "drive/DriveCommands.h"
#include "drive/Driver.h"
#include "engine/async/Threads.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "ui/kit/Kit.h"

#include <gmock/gmock.h>

#include <thread>

namespace Corvel {
namespace {

using testing::HasSubstr;

/// The driver on a small screen of its own: a joystick, a button and a text field.
class DriverTest : public testing::Test {
protected:
    // Returns the answer whether it succeeded or not, for tests that look into it. Do is for
    // commands that must succeed.
    Json Ask(std::string_view line) { return RunDriveCommand(driver, line); }

    void Do(std::string_view line) {
        const Json answer = Ask(line);
        EXPECT_TRUE(answer["ok"].AsBool()) << line << ": " << answer.Dump();
    }

    // Handed to the driver as the builder of its screen. The two subscriptions write into the
    // fixture's fields.
    void BuildScreen() {
        using namespace Kit;
        Camera& camera = Node::Create("Camera").Add<Camera>();
        camera.SetBackgroundColor(Colors::Red);
        const auto screen = ScreenCanvas(Node::Create("Ui"), "Screen", camera);
        Stick(screen);
        TextButton(screen, "Big Play", Literal("PLAY")).At(Anchor::TopLeft, 100.f, 200.f)->Clicked.Subscribe([this] {
            ++clicks;
        });
        TextField(screen, "Name").At(Anchor::Bottom, 0.f, 100.f)->Submitted.Subscribe([this](const std::string& text) {
            name = text;
        });
    }

    int clicks = 0;
    std::string name;
    // Declared last on purpose: its callback writes to clicks and name, which are thus initialized
    // before the driver and destroyed after it.
    Driver driver{{}, [this] { BuildScreen(); }};
};

TEST_F(DriverTest, TapsReachButtonsByPathAndByTheRectThatUiReports) {
    const Json buttons = Ask("ui")["buttons"];
    const auto play = std::ranges::find(buttons.Items(), "PLAY", [](const Json& it) { return it["text"].AsString(); });
    ASSERT_NE(play, buttons.Items().end());
    const Json& rect = (*play)["rect"];
    // The button is placed at 100, 200 on the canvas and reported at 50, 100, so one unit of the
    // driver's coordinates is two of the canvas's here. The taps below use the reported ones.
    EXPECT_EQ(rect.At(0), Json(50));
    EXPECT_EQ(rect.At(1), Json(100));

    Do("tap " + (*play)["path"].AsString());
    Do("tap 70 120");
    // Far below the button: the command succeeds but clicks nothing. The drag after it starts on
    // the button and ends away from it, which is no click either, so four commands make two
    // clicks.
    Do("tap 70 840");
    Do("drag 70 120 400 500 0.2");
    EXPECT_EQ(clicks, 2);
}

TEST_F(DriverTest, TypesAndSteers) {
    // The two backspaces take off "xx", and their different spelling shows that key names ignore
    // case. Enter submits the text to the fixture.
    for (const char* line : {"tap Name", "type Zoë Bxx", "key backspace", "key Backspace", "key enter"}) {
        Do(line);
    }
    EXPECT_EQ(name, "Zoë B");
    // Cut whole, and pasted after what is typed in its place.
    for (const char* line : {"tap Name", "key control+a", "key control+x", "type Q", "key Control+V", "key enter"}) {
        Do(line);
    }
    EXPECT_EQ(name, "QZoë B");

    Do("steer 90");
    Do("wait 0.5");
    // 90 degrees is straight up. The stick may be off by a hair while steered, but must be exactly
    // zero once let go.
    EXPECT_LT(Distance(Joystick::Axes(), {0.f, 1.f}), 0.01f);
    Do("steer off");
    Do("wait 0.5");
    EXPECT_EQ(Joystick::Axes(), Vector2());
}

TEST_F(DriverTest, OnlyCommandsMoveTheClockAndItWaitsForIo) {
    std::string pauses;
    Application::PauseChanged().Subscribe([&](bool paused) { pauses += paused ? '|' : '>'; });
    // This sleeps in real time on another thread. It must be finished when an equally long wait in
    // game time returns, however fast the frames run.
    const Task<> slow = Background::Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    Do("wait 0.05");
    EXPECT_TRUE(slow.IsCompleted());

    Do("wait 2");
    Do("suspend 3600");
    EXPECT_EQ(pauses, "|>");
    // The suspended hour counts for the date but not for Time::Now: 0.05 + 2 seconds of play and
    // 3600 of pause give 11:00:02 on the date, and about 2 on the game clock.
    EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss"), "2027-01-04 11:00:02");
    EXPECT_NEAR(Time::Now(), 2.f, 0.1f);
}

TEST_F(DriverTest, AShotShowsTheScreenAndTakesNoTime) {
    // The process id keeps parallel runs apart, and the spaces in the name check that the command
    // takes the rest of the line as the path.
    const std::string file = testing::TempDir() + fmt::format("corvel shot {}.png", getpid());
    const int frames = Time::FrameCount();
    Do("shot " + file);
    const auto picture = Bitmap::LoadPng(file);
    // Removed before the assertions, so a failing one leaves no file behind.
    std::filesystem::remove(file);

    ASSERT_TRUE(picture);
    // Column 539 is at the window's right edge and shows the bare background. The next pixel lies
    // on the button, where green shows that the UI was drawn over the red.
    EXPECT_EQ(picture->At(539, 0), Color32(Colors::Red));
    EXPECT_GT(picture->At(70, 130).g, 150);
    EXPECT_EQ(Time::FrameCount(), frames);
}

TEST_F(DriverTest, ABadCommandSaysWhyAndHarmsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "unknown command"},
        {"jump", "unknown command 'jump'"},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "not a number"},
        {"wait nan", "not a number"},
        {"wait -1", "cannot run"},
        {"tap Nowhere", "no button 'Nowhere'"},
        {"tap 541 10", "outside the window"},
        {"drag 1 2 3 4", "usage: drag"},
        {"key hyper", "no key 'hyper'"},
        {"key control+hyper", "no key 'hyper'"},
        {"hold W", "usage: hold NAME SECONDS"},
        {"hold hyper 1", "no key 'hyper'"},
        {"suspend -5", "cannot pause"},
        {"shot /no/such/folder/a.png", "cannot write"},
    };
    for (const auto& [line, why] : cases) {
        const Json answer = Ask(line);
        EXPECT_FALSE(answer["ok"].AsBool()) << line;
        EXPECT_THAT(answer["error"].AsString(), HasSubstr(why));
    }
    // A refused command is reported in its own answer and does not add to the errors that state
    // counts.
    EXPECT_EQ(Ask("state")["errors"], Json(0));
    // This has to come last, because the driver refuses to wait after it.
    Do("quit");
    EXPECT_THAT(Ask("wait 1")["error"].AsString(), HasSubstr("has quit"));
}

TEST(DriveOptions, AreReadOrRefused) {
    using Line = std::vector<std::string>;
    const auto options = DriveOptions::Parse(Line{"--config", "a", "--size", "360x800", "--config", "b", "--seed", "7",
                                                  "--date", "2028-02-29T23:00:00", "--cohort", "LightHud"});
    // A repeated --config adds an overlay instead of replacing the one before.
    EXPECT_EQ(options.overlays.size(), 2u);
    EXPECT_EQ(options.cohort, "LightHud");
    EXPECT_EQ(options.size, Vector2Int(360, 800));
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.date, DateTime(2028, 2, 29, 23));

    // In turn: a value left out, a size without its height, a date that cannot be read, and an
    // unknown option.
    for (const Line& bad : {Line{"--seed"}, Line{"--size", "540"}, Line{"--date", "soon"}, Line{"--fast", "1"}}) {
        EXPECT_THROW(DriveOptions::Parse(bad), DriveError) << bad.front();
    }
}

} // namespace
} // namespace Corvel
