/*
 * Builds the kit's widgets on a canvas, drives them with posted input and checks the layout, text,
 * events and focus that come out. The shared fixture holds the canvas and turns a node into a
 * rectangle that can be compared; its helpers post text or keys and then run frames, so that a
 * test reads its result after the input was handled. Tests of the keyboard ring build the focus
 * object first and follow the ring from press to press, so each step depends on the ones before
 * it. A derived fixture repeats two of them in both reading directions.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"
#include "support/Finger.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"

namespace Corvel::Kit {
namespace {

// The test framework makes a new fixture for each test, and so a new canvas. The rectangles
// expected below fit a canvas of 1080 x 1920 units.
class KitTest : public EngineTest {
protected:
    /// In canvas units from the lower left.
    Rect AreaOf(Node& node) const {
        // The canvas's own corner is taken off, as its rectangle need not start at zero. Rounding
        // to whole units lets tests compare rectangles with == in spite of float error.
        const Rect area = RectTransform::Of(node).ExtentIn(_screen);
        return Rect::FromMinSize(glm::round(area.Min() - _screen->GetRect().Min()), glm::round(area.Size()));
    }

    // Posts text and not key presses. It names no target, so a test taps the field that is to get
    // it first.
    static void Type(std::string text) {
        Input::PostText(std::move(text));
        RunFrames();
    }

    // Press and release are both posted before a frame runs. A modifier that the test posted
    // earlier stays down throughout, which is how the Control and Shift combinations are made.
    static void Strike(Key key) {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        RunFrames(2);
    }

    Widget<Canvas> _screen = ScreenCanvas(Node::Create("Scene"), "Screen");
};

TEST_F(KitTest, PlacingGivesTheSameResultInAnyOrderAndInADraft) {
    const Draft draft(_screen, "View");
    const auto view = Place(draft).Fill();
    // Size before At and At before Size must agree: x = 1080 - 30 - 200 = 850 and y = 1920 - 20 -
    // 100 = 1800.
    const Handle<Node> sizedFirst = Tray(view).Size(200.f, 100.f).At(Anchor::TopRight, 30.f, 20.f);
    const Handle<Image> placedFirst = Tray(view).At(Anchor::TopRight, 30.f, 20.f).Size(200.f, 100.f);
    Handle<RectTransform> docked;
    // Docking leaves 40 free at both sides and 50 above: the width is 1080 - 2 * 40 = 1000, and y
    // = 1920 - 50 - 100 = 1770.
    docked = Tray(view).Dock(Anchor::Top, 100.f, 50.f, 40.f);
    const auto row = Row(view, 10.f).At(Anchor::BottomRight, 30.f, 20.f);
    Icon(row, "coin", 100.f);
    // The disc takes no room in the row, though it is added between two icons: the width stays 100
    // + 10 + 50 = 160. Its middle sits on the row's corner at (890, 120), so its own rectangle
    // starts at (880, 110).
    const auto corner = Disc(row, Theme::Ink, 20.f).On(Anchor::TopLeft);
    Icon(row, "gem", 50.f);
    draft->SetActive(true);
    RunFrames();

    EXPECT_EQ(AreaOf(*sizedFirst), (Rect{850.f, 1800.f, 200.f, 100.f}));
    EXPECT_EQ(AreaOf(placedFirst->Owner()), AreaOf(*sizedFirst));
    EXPECT_EQ(AreaOf(docked->Owner()), (Rect{40.f, 1770.f, 1000.f, 100.f}));
    EXPECT_EQ(AreaOf(row), (Rect{890.f, 20.f, 160.f, 100.f}));
    EXPECT_EQ(AreaOf(corner), (Rect{880.f, 110.f, 20.f, 20.f}));
}

TEST_F(KitTest, APopupGrowsWithItsTextAndShieldsWhatIsBehind) {
    TextButton(_screen, "Behind", Literal("Play")).At(Anchor::Bottom);
    const auto popup = Popup(_screen, Literal("Title"));
    const auto message = Paragraph(popup, Literal("Short"));
    RunFrames();
    const float shortHeight = popup.GetRect().Size().y;
    message->SetText(
        "A much longer message, which needs three lines or more to be told at its full size on this panel.");
    RunFrames();

    // The panel has to gain more than one line's height while the font keeps its full size, so
    // that shrinking the text cannot pass for growing.
    EXPECT_GT(popup.GetRect().Size().y, shortHeight + Theme::BodyText);
    EXPECT_EQ(message->Layout().FontSize(), Theme::BodyText);
    EXPECT_FALSE(Finger::Tap("Behind"));
}

TEST_F(KitTest, TabsKeepOneSelectedAndOtherControlsFollowTheFinger) {
    const auto column = Column(_screen);
    const auto tabs = Tabs(column);
    const auto first = Tab(tabs, "First", Literal("1"));
    const auto second = Tab(tabs, "Second", Literal("2"));
    const auto sound = Switch(column, "Sound");
    const auto volume = SliderBar(column, "Volume");
    volume->SetRange(0.f, 10.f);
    volume->SetWholeNumbers(true);

    Finger::Tap("Second");
    // A second tap on the selected tab must not switch it off.
    Finger::Tap("Second");
    Finger::Tap("Sound");
    // The tap lands in the middle of the slider, and the middle of 0 to 10 is 5.
    Finger::Tap("Volume");
    EXPECT_TRUE(second->IsOn() && !first->IsOn() && sound->IsOn());
    EXPECT_EQ(volume->Value(), 5.f);
    // The drag runs far past the slider's end, so the value has to stop at the top of its range.
    Finger::Drag(CanvasQuery::FindButton("Volume")->reach, {2000.f, 0.f});
    EXPECT_EQ(volume->Value(), 10.f);

    // A switch that takes no clicks fades, where it would look like one that is merely off.
    const auto& whole = *sound.GetNode().Get<CanvasGroup>();
    EXPECT_EQ(whole.Alpha(), 1.f);
    sound->SetInteractable(false);
    EXPECT_LT(whole.Alpha(), 0.5f);
    sound->SetInteractable(true);
    EXPECT_EQ(whole.Alpha(), 1.f);
}

TEST_F(KitTest, ATextFieldEditsByCharacterWithinItsRules) {
    const auto field = TextField(Column(_screen), "Name", Literal("Name"));
    std::vector<std::string> ended;
    field->EditEnded.Subscribe([&](const std::string& text) { ended.push_back(text); });
    field->SetCharacterLimit(5);
    // A validator returns the character to keep, or 0 to drop it.
    field->SetValidator([](const std::string&, int, char32_t typed) { return typed == U'!' ? 0 : typed; });

    // No field has been tapped yet, so this text must not turn up in the one below.
    Type("unfocused");
    Finger::Tap("Name");
    // The exclamation mark and the line break are dropped, so Z, o, é, 한 and < fill the limit of 5
    // and the rest is cut off. The limit counts characters, not bytes: in UTF-8, é takes two and 한
    // three.
    Type("Zo!é\n한<b>");
    EXPECT_EQ(field->Text(), "Zoé한<");
    EXPECT_FALSE(field->Placeholder()->IsEnabled());
    // The caret steps from behind < to before it, so Backspace takes 한 as a whole and leaves
    // "Zoé<", the text that Enter reports.
    Strike(Key::Left);
    Strike(Key::Backspace);
    Strike(Key::Enter);
    EXPECT_FALSE(Input::IsTextEntryActive());

    field->SetContent(InputContent::Decimal);
    Finger::Tap("Name");
    // Control stays down through both strikes below: with Backspace it clears the old text, with V
    // it pastes.
    Input::PostKey(Key::Control, true);
    Strike(Key::Backspace);
    // Pasted text obeys the same rules as typed text: the x, the second point and the second minus
    // are dropped, which leaves "-1.25", exactly the 5 characters allowed.
    Clipboard::SetText("-1x.2.-5");
    Strike(Key::V);
    // A tap away from the field ends the edit as Enter did, which adds the second entry to the
    // list.
    Finger::Tap(Vector2{5.f, 5.f});
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoé<", "-1.25"}));
}

TEST_F(KitTest, ATextFieldSelectsCopiesAndPastesAsOnTheDesktopAndKeepsUpWithAHeldKey) {
    const auto field = TextField(Column(_screen), "Name", Literal("Name"));
    Finger::Tap("Name");
    Type("Corvel");
    // Control is released and a frame run before returning, so that the next key or text is not
    // taken for another command.
    const auto command = [](Key key) {
        Input::PostKey(Key::Control, true);
        Strike(key);
        Input::PostKey(Key::Control, false);
        RunFrames();
    };
    command(Key::A);
    command(Key::C);
    EXPECT_EQ(Clipboard::Text(), "Corvel");
    Type("Paint");
    EXPECT_EQ(field->Text(), "Paint") << "typing replaces the selection";
    command(Key::A);
    command(Key::V);
    EXPECT_EQ(field->Text(), "Corvel") << "pasting replaces it too";
    command(Key::A);
    Strike(Key::Right);
    Strike(Key::Backspace);
    EXPECT_EQ(field->Text(), "Corve") << "a moved caret ends the selection";

    // A held key repeats faster than a slow frame: every repeat counts in the frame it comes in, none after.
    Input::PostKey(Key::Backspace, true);
    // Together with the press above, this makes four deletions in one frame: "Corve" has five
    // letters, so only the C is left.
    for (int repeat = 0; repeat < 3; ++repeat) {
        Input::PostKey(Key::Backspace, true);
    }
    RunFrames();
    EXPECT_EQ(field->Text(), "C");
    Input::PostKey(Key::Backspace, false);
    RunFrames(3);
    EXPECT_EQ(field->Text(), "C");
}

TEST_F(KitTest, TheArrowsMoveARingBetweenControlsAndEnterPressesTheOneInIt) {
    KeyboardFocus& focus = KeyboardFocus::Build(Node::Create("Focus"));
    bool steers = false;
    // The flag is captured by reference, so the test can turn steering on near its end without
    // setting the callback again.
    focus.IsSteering = [&steers] { return steers; };
    std::vector<std::string> clicked;
    const auto grid = Grid(_screen, 2, Vector2(300.f, 150.f), 40.f).At(Anchor::Center);
    for (const char* name : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}) {
        // The name is captured by value, as the loop variable is gone by the time a click comes.
        TextButton(grid, name, Literal(name))->Clicked.Subscribe([&clicked, name] { clicked.emplace_back(name); });
    }
    const auto main = TextButton(_screen, "Main", Literal("Main")).At(Anchor::Bottom, 0.f, 40.f);
    PressOnEnter(main);
    main->Clicked.Subscribe([&clicked] { clicked.emplace_back("Main"); });
    RunFrames();

    // Without a ring Enter takes the main action, and the ring then rests on it to show where the keys are: the
    // first arrow goes on from there.
    Strike(Key::Enter);
    Strike(Key::Up);
    ASSERT_TRUE(KeyboardFocus::Focused());
    EXPECT_EQ(KeyboardFocus::Focused()->Name(), "BottomLeft");
    Strike(Key::Right);
    Strike(Key::Enter);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Main", "BottomRight"}))
        << "with a ring, Enter takes the control in it";

    // The point lies clear of the buttons, so the tap clicks none of them and only takes the ring
    // away.
    Finger::Tap(Vector2{5.f, 5.f});
    Strike(Key::Up);
    ASSERT_TRUE(KeyboardFocus::Focused());
    EXPECT_EQ(KeyboardFocus::Focused()->Name(), "Main") << "with no ring out, the first arrow lands on the main action";
    Finger::Tap(Vector2{5.f, 5.f});
    Strike(Key::Enter);
    EXPECT_EQ(clicked.back(), "Main") << "the pointer takes the ring away";

    steers = true;
    Strike(Key::Left);
    Strike(Key::Enter);
    EXPECT_EQ(clicked.back(), "Main") << "where the arrows steer they move no ring";
}

/// A row longer than its view, stepped with the arrows: each press goes to the next card that way on the screen, and
/// the row scrolls on to it, to its far end and back. The cards run from the reading side.
class KitRowTest : public KitTest, public testing::WithParamInterface<bool> {
protected:
    // The base class has already made the canvas here, but the test body builds its rows
    // afterwards, under the chosen direction.
    KitRowTest() { ReadingDirection::SetRightToLeft(GetParam()); }
    // The direction is a shared setting that outlives the fixture, so it is put back for the tests
    // that follow.
    ~KitRowTest() override { ReadingDirection::SetRightToLeft(false); }
};

TEST_P(KitRowTest, TheArrowsStepALongRowTheWayTheyPoint) {
    KeyboardFocus::Build(Node::Create("Focus"));
    // Eight cards of 200 with seven gaps of 20 take 1740 units in a view of 700, so the far cards
    // can only be shown by scrolling.
    const auto row = ScrollRow(_screen, 20.f).Size(700.f, 200.f).At(Anchor::Center);
    constexpr int Cards = 8;
    for (int card = 0; card < Cards; ++card) {
        TextButton(row.content, "Card" + std::to_string(card), Literal(std::to_string(card))).Width(200.f);
    }
    RunFrames();
    const auto focused = [] {
        // The number stands behind the four letters of "Card"; -1 means that no control is
        // focused.
        const Handle<Node> ring = KeyboardFocus::Focused();
        return ring ? std::stoi(ring->Name().substr(4)) : -1;
    };
    const auto middleX = [&row](int card) {
        return RectTransform::Of(row.content.GetNode().Child(card)).WorldCenter().x;
    };
    // The first arrow only brings the ring out. Any card will do, as the loop walks on from
    // wherever it lands.
    Strike(Key::Up);
    ASSERT_GE(focused(), 0);
    const Key onward = GetParam() ? Key::Left : Key::Right;
    const Key back = GetParam() ? Key::Right : Key::Left;
    // First to card 7, then back to card 0. The longest way is 7 steps and one more press to see
    // that the end holds, so 10 presses are enough and still bound the loop.
    for (const auto& [key, step, end] : {std::tuple{onward, 1, Cards - 1}, std::tuple{back, -1, 0}}) {
        for (int press = 0; press < Cards + 2; ++press) {
            const int from = focused();
            Strike(key);
            RunFrames(30);
            if (from == end) {
                EXPECT_EQ(focused(), end) << "nothing lies past the row's end";
                break;
            }
            ASSERT_EQ(focused(), from + step);
            // Both cards are measured after the scroll and move with the same content, so the
            // scroll cancels out and only their order on the screen counts.
            EXPECT_EQ(middleX(focused()) > middleX(from), key == Key::Right) << "card " << focused();
        }
        EXPECT_EQ(focused(), end);
    }
}

/// A page of four controls over a bar of three, as on a screen of the navigation bar, whose chosen tab stands taller,
/// up beside the page's last row: Tab reads the page first, as the page reads, and the bar after it, and a press of a
/// tab that opens a page sends the next Tab into the page.
TEST_P(KitRowTest, TabReadsThePageBeforeTheBarAroundItAndGoesIntoThePageThatATabOpened) {
    KeyboardFocus::Build(Node::Create("Focus"));
    const auto grid = Grid(_screen, 2, Vector2(300.f, 150.f), 40.f).At(Anchor::Bottom, 0.f, 200.f);
    for (const char* name : {"First", "Second", "Third", "Fourth"}) {
        TextButton(grid, name, Literal(name));
    }
    const auto bar = Row(_screen, 20.f).Named("Bar").At(Anchor::Bottom).Align(Anchor::Bottom);
    bar.Add<ReadAfterPage>();
    int opened = 0;
    for (const char* name : {"Shop", "Heroes", "Home"}) {
        // Comparing through a string_view compares the letters; == on two char pointers would
        // compare addresses.
        const auto tab =
            TextButton(bar, name, Literal(name)).Size(200.f, name == std::string_view("Shop") ? 440.f : 120.f);
        tab.Add<OpensPage>();
        tab->Clicked.Subscribe([&opened] { ++opened; });
    }
    RunFrames();
    const auto ring = [] {
        const Handle<Node> focused = KeyboardFocus::Focused();
        return focused ? focused->Name() : std::string{};
    };
    std::vector<std::string> read;
    // There are seven controls, so the eighth press shows that Tab wraps round to the first.
    for (int press = 0; press < 8; ++press) {
        Strike(Key::Tab);
        read.push_back(ring());
    }
    // The grid and the bar are mirrored where the interface reads from the right, and so is the reading.
    EXPECT_EQ(read,
              (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Shop", "Heroes", "Home", "First"}));

    // Shift is held over both strikes, so Tab goes back from First, round to Home and on to
    // Heroes.
    Input::PostKey(Key::Shift, true);
    Strike(Key::Tab);
    Strike(Key::Tab);
    Input::PostKey(Key::Shift, false);
    ASSERT_EQ(ring(), "Heroes");
    Strike(Key::Tab);
    EXPECT_EQ(ring(), "Home") << "Tab alone goes along the bar";
    Strike(GetParam() ? Key::Right : Key::Left);
    ASSERT_EQ(ring(), "Heroes");
    Strike(Key::Enter);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ring(), "Heroes") << "the ring stays on the tab that Enter pressed";
    Strike(Key::Tab);
    EXPECT_EQ(ring(), "First") << "and the next Tab goes into the page that it opened";
}

INSTANTIATE_TEST_SUITE_P(Reading, KitRowTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "FromTheRight" : "FromTheLeft";
});

TEST_F(KitTest, TheRingHugsWhatAButtonShowsAndNotTheRowThatAPressReachesItIn) {
    KeyboardFocus::Build(Node::Create("Focus"));
    const auto plate = TextButton(_screen, "Next", Literal("Next game")).At(Anchor::Center, 0.f, 60.f);
    const auto words =
        LinkButton(_screen, "Back", Literal("Back")).Size(1080.f, Theme::TouchTarget).At(Anchor::Center, 0.f, -150.f);
    RunFrames();
    // Measured anew at each call, because the ring moves between presses.
    const auto ring = [this] { return AreaOf(*KeyboardFocus::Current()->Owner().Find("Ring")); };

    Strike(Key::Tab);
    RunFrames(2);
    ASSERT_TRUE(KeyboardFocus::Focused());
    EXPECT_EQ(KeyboardFocus::Focused()->Name(), "Next");
    const Rect face = AreaOf(plate.GetNode());
    EXPECT_TRUE(ring().Contains(face.Min()) && ring().Contains(face.Max())) << "a plate has the ring around it all";

    Strike(Key::Tab);
    RunFrames(2);
    ASSERT_TRUE(KeyboardFocus::Focused());
    EXPECT_EQ(KeyboardFocus::Focused()->Name(), "Back");
    const Rect around = ring();
    const Rect row = AreaOf(words.GetNode());
    // The link's press area is 1080 wide, so a ring that followed it and not the words could not
    // stay under 540.
    EXPECT_LT(around.width, row.width / 2.f) << "around the words alone";
    EXPECT_NEAR(around.Center().x, row.Center().x, 4.f);
    EXPECT_FALSE(around.Overlaps(AreaOf(plate.GetNode()))) << "clear of the button beside it";
}

TEST_F(KitTest, APressAnywhereShowsTheRingAroundItsWordsWhichNameTheKeyOnceTheKeysOrAPadWereUsed) {
    KeyboardFocus::Build(Node::Create("Focus"));
    int presses = 0;
    // The button fills the screen, so a tap in the corner presses it as well as one on the words.
    const auto area = AsButton(Group(_screen, "Anywhere").Fill());
    area->Clicked.Subscribe([&presses] { ++presses; });
    PressOnEnter(area);
    const auto words = Title(area, "TapToContinue", 64.f).Size(900.f, 100.f).At(Anchor::Bottom, 0.f, 120.f);
    RingAroundWords(area, words);
    const auto ringShows = [] { return KeyboardFocus::Current()->Owner().Find("Ring")->ActiveInHierarchy(); };
    Finger::Tap(Vector2{5.f, 5.f});
    RunFrames(12);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(ringShows()) << "a player who taps is shown no ring";
    EXPECT_EQ(words->Term(), "TapToContinue");

    // Tab finds nothing else to go to: the ring rests on what Enter does.
    Strike(Key::Tab);
    RunFrames(12);
    ASSERT_TRUE(ringShows());
    EXPECT_FALSE(KeyboardFocus::Focused()) << "it rests there, and holds no control";
    const Rect ring = AreaOf(*KeyboardFocus::Current()->Owner().Find("Ring"));
    const Rect label = AreaOf(words.GetNode());
    EXPECT_NEAR(ring.Center().x, label.Center().x, 4.f);
    EXPECT_NEAR(ring.Center().y, label.Center().y, 4.f);
    EXPECT_LT(ring.width, label.width) << "around the words, not their whole box";
    EXPECT_EQ(words->Term(), "TapToContinue/Keys");
    Strike(Key::Enter);
    EXPECT_EQ(presses, 2);

    // A pad key changes the ending of the words' term from /Keys to /Pad, and the touch after it
    // takes the ending off.
    Input::PostPadKey(Key::Down, true);
    Input::PostPadKey(Key::Down, false);
    RunFrames(2);
    EXPECT_EQ(words->Term(), "TapToContinue/Pad");
    Finger::Tap(Vector2{5.f, 5.f});
    RunFrames(12);
    EXPECT_EQ(words->Term(), "TapToContinue");
    EXPECT_FALSE(ringShows());
}

TEST_F(KitTest, EscapePressesTheFrontmostWayOutWhereverAClickCouldReachIt) {
    int besides = 0;
    int crosses = 0;
    const auto beside = Group(_screen, "Beside").Fill();
    Dimmer(beside);
    AsButton(beside)->Clicked.Subscribe([&] { ++besides; });
    PressOnEscape(beside);
    // Centred on 1080 x 1920, the panel leaves 140 free at each side and 360 above and below,
    // where the dimmer can still be clicked.
    const auto panel = Panel(_screen).Size(800.f, 1200.f).At(Anchor::Center);
    RunFrames();
    Strike(Key::Escape);
    EXPECT_EQ(besides, 1) << "a panel over its middle leaves the rest of a dimmer to press";

    CloseButton(panel)->Clicked.Subscribe([&] { ++crosses; });
    RunFrames();
    Strike(Key::Escape);
    EXPECT_EQ(crosses, 1);
    EXPECT_EQ(besides, 1) << "one press goes to the frontmost way out alone";

    // The cover lies over both ways out, so the sum must stay at the 2 presses already counted.
    Blocker(_screen, "Cover").Fill();
    RunFrames();
    Strike(Key::Escape);
    EXPECT_EQ(crosses + besides, 2) << "nothing that a click cannot reach takes the key";
}

TEST_F(KitTest, PagesAreEachAsWideAsTheirView) {
    const auto pages = Pages(_screen).Size(600.f, 400.f);
    pages.AddPage();
    pages.AddPage();
    const auto last = pages.AddPage();
    // Three pages have the indices 0 to 2, so 7 is brought down to 2. With no animation, one frame
    // is enough to put the last page in the view.
    pages->GoToPage(7, /*animated=*/false);
    RunFrames();

    EXPECT_EQ(pages->CurrentPage(), 2);
    EXPECT_EQ(AreaOf(last), AreaOf(pages));
}

} // namespace
} // namespace Corvel::Kit
