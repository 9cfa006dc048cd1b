/*
 * Drives the debug menu as a tester would, with key presses, taps and typed text, and checks both
 * the labels on the canvas and the game state behind them. The fixture builds the features once
 * and then launches a scene holding the debugger and its clocks; launching again replaces that
 * scene while the storage stays. The input helpers run frames after posting events, so a test can
 * assert right after calling them. Two tests at the end need no menu on screen and check list
 * paging and dropdown placement directly.
 */
#include "app/scenes/ServiceHost.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/debugger/fields/ListField.h"
#include "core/debugger/views/OptionDropdownOverlay.h"
#include "core/services/CachedService.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/input/Input.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/levelsize/DebugLevelSizeController.h"
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"
#include "gameplay/arena/levelsize/LevelSizeProvider.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "support/Finger.h"
#include "support/Gallery.h"

namespace Corvel {

namespace {

// A section that draws a range of fields and then throws. What it drew before the throw must stay
// usable, and its members record what the fields' callbacks deliver.
struct SampleSection final : Object, IDebuggable {
    void DrawDebuggerMenu(FieldGroup& group) override {
        group.NumberField("Lives", Lives);
        group.OptionField("Arena", true, {"A", "B", "C", "D", "E", "F", "G", "H"}, 9,
                          [this](int index) { Arena = index; });
        group.StoplightField(
            "Server", [] { return StoplightState::YellowLight; }, [] { return StoplightLabels{"Up", "Slow", "Down"}; });
        group.MiniLabelField("Note", [] { return "A value that is too long for one line wraps into several."; });
        // With two entries to a page, "Bo" lands on the second one, which is why the test taps
        // "Next" before it. "Bo" also carries an id of its own, "bot-3", and that is what the
        // callback receives instead of the label.
        group.ListField("Bots", {{"Mika", "Hunter"}, {"Odile", ""}, {"Bo", "", "bot-3"}}, 2,
                        [this](std::string id) { Bot = id; });
        throw std::runtime_error("half drawn");
    }

    int Lives = 3;
    int Arena = -1;
    std::string Bot;
};

class DebugMenuTest : public Gallery {
protected:
    DebugMenuTest() {
        VandorStorage::Initialize();
        FeatureManager::Build(Stage());
        Launch();
    }

    /// Calling it again is a soft restart.
    void Launch() {
        // On the first call the handle is still empty. On later calls the old scene has to go
        // first, since its controller holds the id that the new host asks for.
        DestroyImmediate(_scene);
        _scene = Stage().CreateChild("Scene", /*active=*/false);
        ServiceHost services(*_scene, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
        services.Add<VandorDebugger>();
        services.Assign(MakeRef<DebugTimeController>());
        services.Assign(MakeRef<TimeProvider>(std::vector<std::string>()));
        _scene->SetActive(true);
    }

    static void Press(Key key) {
        // Press and release are queued together, and the frames that follow let the menu react
        // before the caller looks at it.
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        RunFrames(2);
    }

    static void Type(std::string_view input, std::string text) {
        // A failed assertion leaves just this helper; the calling test goes on. The macro also
        // requires the function to return void.
        ASSERT_TRUE(Finger::Tap(input));
        Input::PostText(std::move(text));
        RunFrames(2);
    }

    /// Replaces what the input holds, and submits it.
    static void Enter(std::string_view input, std::string text) {
        ASSERT_TRUE(Finger::Tap(input));
        // The caret goes to the end first, because the Control and Backspace that follow delete
        // backwards from it.
        Press(Key::End);
        Input::PostKey(Key::Control, true);
        Press(Key::Backspace);
        Input::PostKey(Key::Control, false);
        Input::PostText(std::move(text));
        // One frame lets the text arrive in the input before Enter submits it.
        RunFrames(1);
        Press(Key::Enter);
    }

    // Matches a part of any label on the canvas, so a short text such as "50" is also found inside
    // a longer one.
    static bool Shows(std::string_view part) {
        return std::ranges::any_of(CanvasQuery::Texts(),
                                   [part](const auto& label) { return Strings::Contains(label.text, part); });
    }

    Handle<Node> _scene;
};

TEST_F(DebugMenuTest, SearchNarrowsToFieldsThatStillWork) {
    Press(Key::F1);
    EXPECT_FALSE(Shows("Add Coins"));
    // Upper case on purpose: the search has to find "Add Coins" whatever the case.
    Type("Search/Input", "COINS");
    EXPECT_FALSE(Shows("Add Gems"));
    EXPECT_TRUE(Finger::Tap("Add Coins/Button"));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), 100'000);
    Shoot("debug-search");
}

TEST_F(DebugMenuTest, ShiftsTheDateOfThoseWhoCachedTheClock) {
    // Looked up before the date is shifted, so the test proves that a holder of the cached clock
    // sees the shift without asking for the service again.
    const CachedService<ITimeController> clock;
    const DateTime today = clock->UtcNow().Date();
    Press(Key::F1);
    EXPECT_TRUE(Finger::Tap("Time/Header"));
    EXPECT_TRUE(Finger::Tap("Use Debug Date/Switch"));
    EXPECT_TRUE(Finger::Tap("Week Shift/Plus"));
    // One tap on plus moves the week from 0 to 1, which is 7 days.
    EXPECT_EQ(clock->UtcNow().Date(), today.AddDays(7));
    Shoot("debug-time");

    Press(Key::F1);
    Launch();
    Press(Key::F1);
    EXPECT_TRUE(Shows("Match Count")) << "the built-in blocks share one remembered state";
    Shoot("debug-general");
}

TEST_F(DebugMenuTest, MatchCountMovesOneGameTowardATypedCount) {
    for (int game = 0; game < 10; ++game) {
        AnalyticsHelper::IncreaseGameCount();
    }
    Press(Key::F1);
    ASSERT_TRUE(Finger::Tap("General/Header"));
    Enter("Match Count/Input", "50");
    // Typing 50 does not set the count: it goes from 10 to 11, one game toward the typed number.
    EXPECT_EQ(AnalyticsHelper::GetGameCount(), 11);
    EXPECT_TRUE(Shows("50")) << "the proposal shows until the group is refreshed";
    Enter("Match Count/Input", "11");
    // The count already is 11, yet it drops to 10: the entry is weighed against the 50 still
    // shown, and 11 lies below that.
    EXPECT_EQ(AnalyticsHelper::GetGameCount(), 10);
}

TEST_F(DebugMenuTest, ASectionKeepsWhatItDrewBeforeFailingAndGoesWhenDestroyed) {
    const auto section = MakeRef<SampleSection>();
    VandorDebugger::TryAdd(section, "Sample", -100);
    Press(Key::F1);
    // The second message is looked for just when the first was found, as && stops at the first
    // false operand.
    EXPECT_TRUE(TakeError("Error while drawing 'Sample'") && TakeError("half drawn"));
    EXPECT_TRUE(Finger::Tap("Sample/Header"));
    Shoot("debug-fields");

    Type("Lives/Input", "a");
    EXPECT_TRUE(Finger::Tap("Lives/Button"));
    // "a" is no number, so pressing the button leaves the value as it was.
    EXPECT_EQ(section->Lives, 3);
    EXPECT_TRUE(Finger::Tap("Next"));
    EXPECT_TRUE(Finger::Tap("Bo/Button"));
    EXPECT_EQ(section->Bot, "bot-3");
    EXPECT_TRUE(Finger::Tap("Caption"));
    Shoot("debug-dropdown");
    EXPECT_TRUE(Finger::Tap("Content/G"));
    // Options are counted from 0, so "G", the seventh, arrives as 6.
    EXPECT_EQ(section->Arena, 6);

    // The test's own reference still holds the section here, so it is the destruction, not the
    // last reference going, that takes it off the menu.
    DestroyImmediate(section);
    RunFrames(2);
    EXPECT_FALSE(Shows("Sample"));
}

TEST_F(DebugMenuTest, TheLevelSizesDebugPolicyComesAndGoesWithItsSwitch) {
    Node& arena = Stage().CreateChild("Arena", /*active=*/false);
    ServiceHost services(arena, ServiceControllerIds::SceneGameplay, ServiceLayers::Scene);
    const auto standard = MakeRef<DefaultLevelSizeController>();
    const auto debug = MakeRef<DebugLevelSizeController>();
    services.Assign(standard);
    services.Assign(debug);
    services.Assign(MakeRef<LevelSizeProvider>());
    arena.SetActive(true);
    // Both policies are registered under the abstract type's provider, which answers with the
    // standard one until the switch is turned on.
    EXPECT_TRUE(ServiceController::Get<AbstractLevelSizeController>() == standard);

    Press(Key::F1);
    Type("Search/Input", "Level Size");
    EXPECT_TRUE(Finger::Tap("Enable Debug/Switch"));
    RunFrames(2);
    EXPECT_TRUE(ServiceController::Get<AbstractLevelSizeController>() == debug);
    EXPECT_TRUE(Shows("Apply Scale Factor"));

    // The policies go before their provider as the arena is torn down: a lookup between the two finds none in force.
    DestroyImmediate(debug);
    EXPECT_FALSE(ServiceController::TryGet<AbstractLevelSizeController>());
    RunFrames(2);
    DestroyImmediate(arena);
}

TEST_F(DebugMenuTest, ListPadsOnlyItsFirstPagesAndClampsThePage) {
    const ListField::Page items(7, {"Bot", ""});
    const auto list = MakeRef<ListField>("Bots", items, 3, nullptr, [&items] { return items; });
    // Seven items in threes leave one for the last page, which is filled up to 3 when the list is
    // built.
    EXPECT_EQ(list->Values().back().size(), 3u);
    list->SelectPage(5);
    // Page 5 does not exist, so the last one is chosen. It now holds its single real item, 7 - 6 =
    // 1, without padding.
    EXPECT_EQ(list->CurrentPage().size(), 1u);
}

TEST(OptionDropdownTest, OpensWhereMoreOfItFits) {
    // The anchor spans y 0 to 90, and the bounds reach the given distances below and above it. The
    // result is the panel's bottom edge and its height.
    const auto place = [](float below, float above, std::size_t options) {
        const Rect panel = OptionDropdownOverlay::PlacePanel({0.f, -below, 900.f, below + 90.f + above},
                                                             {0.f, 0.f, 400.f, 90.f}, options);
        return std::pair(panel.y, panel.height);
    };
    // Three options need 264, or 88 apiece. The 100 below is too little, so the panel opens upward
    // from the anchor's top at 90.
    EXPECT_EQ(place(100.f, 500.f, 3), std::pair(90.f, 264.f));
    // Neither side holds 264, so the larger one wins and the height is cut to its 200.
    EXPECT_EQ(place(150.f, 200.f, 3), std::pair(90.f, 200.f));
    // Ten options would need 880, but the height stops at 528, six rows. With equal room on both
    // sides the panel opens downward.
    EXPECT_EQ(place(900.f, 900.f, 10), std::pair(-528.f, 528.f));
    // Below wins with 50 against 40, but the height does not shrink under one row of 88, even past
    // the bounds.
    EXPECT_EQ(place(50.f, 40.f, 3), std::pair(-88.f, 88.f));
}

} // namespace

} // namespace Corvel
