/*
 * Builds sample pages from the interface kit, renders them and judges the pictures by draw count,
 * by the room each text has and by the colour of single pixels. A page is a plain function that
 * fills the node it is given with fixed texts and values, so it needs no game state. One
 * parameterised test takes the pages from a table and shoots each at two screen sizes. Two further
 * tests cover widgets in use and the exact falloff of a glow. Checks on a picture come after the
 * shot they refer to.
 */
#include "engine/canvas/CanvasQuery.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "support/Finger.h"
#include "support/Gallery.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>

namespace Corvel::Kit {
namespace {

// Gives each tab an equal share of the width through Grow. Home is the exception: it gets a raised
// box with a title instead of a bare icon.
void NavigationBar(Node& screen) {
    const auto bar = Box(screen, Theme::Ink, 0.f).Named("Navigation").Dock(Anchor::Bottom, 190.f);
    AsRow(bar, 0.f);
    for (const std::string art : {"shop", "characters", "home", "missions", "world"}) {
        const auto tab = AsButton(Group(bar, art).Grow().Tall());
        if (art != "home") {
            Icon(tab, art, 116.f);
            continue;
        }
        // The negative inset lets the box rise 50 units above the bar. Only its top corners are
        // rounded, as the lower edge stays flush with the bar.
        const auto raised = Box(tab, Tones::Neutral.face).Fill({.top = -50.f});
        raised->SetBox(RoundedBox{.topRadius = Theme::Corner});
        Icon(raised, art, 144.f).At(Anchor::Top, 0.f, 18.f);
        Title(raised, Literal("Home"), 46.f).At(Anchor::Bottom, 0.f, 16.f);
    }
}

void Home(Node& screen) {
    Sea(screen);
    SymbolButton(screen, "Settings", "gear").At(Anchor::TopLeft, Theme::Margin, Theme::Margin);
    const auto wallet = Row(screen, 44.f).At(Anchor::TopRight, Theme::Margin, 50.f);
    Pill(wallet, "coin", Literal("1.5K"));
    Pill(wallet, "gem", Literal("40"));

    const auto heading = Column(screen, 12.f).Width(540.f).At(Anchor::Top, 0.f, 210.f);
    Title(heading, Literal("FRANCE"), Theme::DisplayText);
    const auto progress = Bar(heading, Tones::Danger);
    // The fill and the label are set separately, so 0.42 and 42% have to be changed together.
    progress.fill->SetFillAmount(0.42f);
    progress.label->SetText("42%");

    const auto island = Icon(screen, "island", 900.f).At(Anchor::Center, 0.f, 20.f);
    GroundShadow(island, 280.f).On(Anchor::Center, 0.f, -50.f);
    Icon(island, "mascot", 330.f).On(Anchor::Center, 0.f, 100.f);

    Badge(IconButton(screen, "Gift", "gift", Tones::Special).At(Anchor::TopLeft, Theme::Margin, 500.f));
    IconButton(screen, "League", "trophy", Tones::Mint).At(Anchor::TopRight, Theme::Margin, 500.f);
    TextButton(screen, "Play", Literal("PLAY"), Tones::Go, ButtonSize::Large).At(Anchor::Bottom, 0.f, 305.f).Shine();
    NavigationBar(screen);
}

void SecondChance(Node& screen) {
    Sea(screen);
    Icon(screen, "island", 2000.f);
    const auto popup = Popup(screen, Literal("Second chance"));
    const auto tray = Tray(popup).Height(450.f);
    // Ten units smaller than the ring that follows, so the ring frames it. The shadow and the
    // mascot come later and lie on top of both.
    Disc(tray, Colors::White, 370.f);
    Ring(tray, 380.f).fill->SetFillAmount(0.75f);
    GroundShadow(tray, 196.f).On(Anchor::Center, 0.f, -105.f);
    Icon(tray, "mascot", 240.f).On(Anchor::Center, 0.f, 5.f);
    Paragraph(popup, Literal("Keep your 18.6% and play on"), 54.f);
    const auto choices = Row(popup, 30.f);
    TextButton(choices, "Video", Literal("Free"), Tones::Reward).WithIcon("video").Grow();
    TextButton(choices, "Gems", Literal("15")).WithIcon("gem").Grow();
    DeclineButton(popup, Literal("No, thanks"));
}

// Returns the row, so that the caller can add the control itself. The text takes all the spare
// width, which pushes that control to the right end and lines up the controls of all the rows.
Widget<LinearLayout> Setting(Node& parent, std::string_view art, const std::string& name) {
    const auto row = Row(parent);
    Icon(row, art, 80.f);
    Text(row, Literal(name)).Align(Anchor::Left).Grow();
    return row;
}

void Settings(Node& screen) {
    Sea(screen);
    const auto popup = Popup(screen, Literal("Settings"), Tones::Neutral);
    CloseButton(popup);
    const auto tabs = Tabs(popup, Ground::Panel);
    Tab(tabs, "Game", Literal("Game"));
    Tab(tabs, "Account", Literal("Account"));
    TextField(popup, "Name", Literal("Your name"));
    Switch(Setting(popup, "sound", "Sound"), "Sound")->SetOn(true);
    // Left as it is built, while the switch above is turned on.
    Switch(Setting(popup, "vibration", "Vibration"), "Vibration");
    Checkbox(Setting(popup, "bell", "Reminders"), "Reminders")->SetOn(true);
    SliderBar(Setting(popup, "music", "Music"), "Music").Width(400.f)->SetValue(0.6f);
    Divider(popup);
    Note(popup, Literal("Your progress is kept on this computer, and in the cloud once you have signed in."));
    const auto actions = Row(popup);
    TextButton(actions, "Save", Literal("Save"), Tones::Go, ButtonSize::Small)->SetInteractable(false);
    TextButton(actions, "Delete", Literal("Erase all"), Tones::Danger, ButtonSize::Small);
    SymbolButton(actions, "Share", "share", Tones::Pink);
}

// Takes progress as a fraction from 0 to 1 and shows it out of a fixed 100: 0.64 fills the bar to
// 64% and reads "64/100". The claim button can be pressed only from 1 upwards, so of the missions
// on this page only the first one offers it.
void Mission(Node& list, std::string_view art, const std::string& goal, float progress) {
    const auto card = Card(list);
    AsRow(card, Theme::Gap, {28.f, 38.f, 28.f, 28.f});
    Icon(Tray(card).Size(150.f), art, 110.f);
    const auto middle = Column(card, 12.f).Grow();
    Paragraph(middle, Literal(goal), 46.f).Align(Anchor::Left);
    const auto bar = Bar(middle, Tones::Reward, Ground::Panel, 50.f);
    bar.fill->SetFillAmount(progress);
    bar.label->SetText(fmt::format("{:.0f}/100", progress * 100.f));
    const auto claim = TextButton(card, "Claim", Literal("450"), Tones::Go, ButtonSize::Small).WithIcon("coin");
    claim->SetInteractable(progress >= 1.f);
}

void Missions(Node& screen) {
    Sea(screen);
    BackButton(screen);
    Ribbon(screen, Literal("Missions")).At(Anchor::Top, 0.f, 24.f);
    const auto tabs = Tabs(screen).Dock(Anchor::Top, 124.f, 210.f, Theme::Margin);
    Tab(tabs, "Daily", Literal("Daily"));
    Badge(Tab(tabs, "Weekly", Literal("Weekly")), Literal("3"));
    Badge(Tab(tabs, "Lifetime", Literal("Lifetime")), Literal("99+"));

    // Keeps clear of what is docked around it: 190 is the height of the navigation bar, and the
    // tabs take up 124 + 210 = 334 from the top, just short of 340.
    const auto scroll =
        ScrollColumn(screen, Theme::Gap, Insets::All(Theme::Margin)).Fill({.bottom = 190.f, .top = 340.f});
    const auto chests = Grid(scroll.content, 3, {320.f, 360.f});
    // Only the first pair spells out its type. The list takes its element type from it, and the
    // short forms after it rely on that.
    for (const auto& [art, tone] :
         {std::pair{"rare", Tones::Mint}, {"epic", Tones::Special}, {"legendary", Tones::Pink}}) {
        const auto card = Card(chests, tone);
        Glow(card, Colors::White.WithAlpha(0.5f), 180.f).On(Anchor::Center, 0.f, 36.f);
        Icon(card, fmt::format("chests/{}", art), 220.f).On(Anchor::Center, 0.f, 36.f);
        Amount(card, "gem", Literal("120")).At(Anchor::Bottom, 0.f, 36.f);
        Tag(card, Literal("NEW"), Tones::Reward).On(Anchor::TopLeft, 64.f, -20.f).Tilt(8.f);
    }
    Mission(scroll.content, "swords", "Defeat 100 rivals", 1.f);
    Mission(scroll.content, "paint", "Paint a whole country without dying once", 0.64f);
    Mission(scroll.content, "crown", "Win 100 crowns", 0.03f);
    for (const char* art : {"rocket", "world", "fire", "magnet"}) {
        Mission(scroll.content, art, "Play 100 matches", 0.3f);
    }
    NavigationBar(screen);
}

// One row of the table of pages. The name goes into both the picture's file name and the test's
// name, and the main button is looked up by its node name, not by the text it shows.
struct Page {
    const char* name;
    void (*build)(Node&);
    const char* mainButton;
};

class KitGallery : public Gallery, public testing::WithParamInterface<Page> {
protected:
    // Compares the size of the laid out text with the label's own rectangle and allows less than
    // one unit of overflow: a text 401.5 wide in a label of 400 spills 1.5 and fails. Empty labels
    // pass. The layout has to be up to date, so call it after a shot.
    static void ExpectEveryTextFits(const Node& screen) {
        for (const Handle<Label>& label : screen.GetAllInChildren<Label>()) {
            const Vector2 spill = label->Layout().Extent().Size() - label->GetRect().Size();
            EXPECT_TRUE(label->Text().empty() || std::max(spill.x, spill.y) < 1.f) << label->Owner().Path();
        }
    }
};

TEST_P(KitGallery, TakesAFewDrawsWithEveryTextInItsPlace) {
    const auto screen = ScreenCanvas(Stage(), "Screen", View());
    GetParam().build(screen);
    // The page is built once and laid out again for each size, so it also has to survive a resize.
    // The two shapes differ, with width to height at 0.5625 and 0.45.
    for (const Vector2Int size : {Vector2Int{540, 960}, {1080, 2400}}) {
        Screen::SetSize(size.x, size.y);
        Shoot(fmt::format("kit-{}-{}", GetParam().name, size.y));
        // A few for the layers, and on each canvas up to four more that spare a software renderer's pixel work.
        EXPECT_LE(Rendering::Stats().draws, 10);
        ExpectEveryTextFits(screen);
        EXPECT_TRUE(CanvasQuery::FindButton(GetParam().mainButton));
    }
}

// The last argument turns page names into test names, so they must be unique and hold only
// characters that GoogleTest accepts there, which excludes spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Pages, KitGallery,
                         testing::Values(Page{"home", Home, "Play"}, Page{"popup", SecondChance, "Decline"},
                                         Page{"settings", Settings, "Close"}, Page{"missions", Missions, "Claim"}),
                         [](const auto& page) { return page.param.name; });

TEST_F(Gallery, TheStickAndTheCaretShowWhereTheyAreInUse) {
    const auto screen = ScreenCanvas(Stage(), "Screen", View());
    Stick(screen);
    const auto field = TextField(screen, "Name").Width(500.f).At(Anchor::Top, 0.f, 300.f);
    Finger::Press({270.f, 480.f});
    // Moves 50 pixels to the right of the press, so that the stick is drawn while it is being
    // pushed.
    Finger::MoveTo({320.f, 480.f});
    field->SetText("A name much longer than its field");
    field->Focus();
    Shoot("kit-in-use");

    EXPECT_TRUE(Matches(PixelAt(0.5f, 0.f), Colors::White, 30));
    // The text is longer than its field, so the caret's place is read from its node instead of
    // being worked out from the text.
    const Node& caret = *field.GetNode().Find("Window/Text/Caret");
    EXPECT_TRUE(Matches(PixelAt(caret.Position()), Tones::Neutral.face, 30));
}

TEST_F(Gallery, AnEdgeGlowIsFullAtTheEdgesAndFadesAwayInward) {
    const auto screen = ScreenCanvas(Stage(), "Screen", View());
    // 100 pixels deep on a screen of 540 x 960.
    EdgeGlow(screen, Colors::White, 200.f);
    Shoot("kit-edge-glow");

    // Tests below think in screen pixels, while the picture is sampled at a point in the world, so
    // each pixel goes through the camera first.
    const auto at = [&](Vector2 pixel) { return PixelAt(View().ScreenToWorldPoint({pixel, 1.f})); };
    const auto brightness = [&](float x) {
        const Color32 pixel = at({x, 480.f});
        return pixel.r + pixel.g + pixel.b;
    };
    // Half pixels hit the centres of the outermost ones: 539.5 is the last column of 540, and
    // 959.5 the last row of 960.
    for (const Vector2 edge : {Vector2{0.5f, 480.f}, {539.5f, 480.f}, {270.f, 0.5f}, {270.f, 959.5f}}) {
        EXPECT_TRUE(Matches(at(edge), Colors::White)) << edge.x << ", " << edge.y;
    }
    EXPECT_TRUE(Matches(at({0.5f, 0.5f}), Colors::White, 12)) << "a corner";
    // About half of the 100 pixel depth, so the colour is an even mix of backdrop and glow, within
    // a tolerance of 12.
    EXPECT_TRUE(Matches(at({50.5f, 480.f}), Lerp(Backdrop, Colors::White, 0.5f), 12));
    EXPECT_GT(brightness(20.5f), brightness(50.5f));
    EXPECT_GT(brightness(50.5f), brightness(80.5f));
    // The first point lies just past the glow at 101. The last two are 102 pixels from the far
    // edges, 960 - 858 and 540 - 438, so the glow has to end on those sides as well.
    for (const Vector2 inside : {Vector2{101.f, 480.f}, {270.f, 480.f}, {270.f, 858.f}, {438.f, 480.f}}) {
        EXPECT_TRUE(Matches(at(inside), Backdrop)) << inside.x << ", " << inside.y;
    }
}

} // namespace
} // namespace Corvel::Kit
