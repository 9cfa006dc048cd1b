#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/ReadingMirror.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/input/Input.h"
#include "engine/text/Label.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "support/Finger.h"

#include <cmath>
#include <functional>

namespace Corvel {
namespace {

using Fixture = CanvasFixture<EngineTest>;

/// A rectangle at a place in its parent's, from the lower left.
RectTransform& Box(Node& parent, const Rect& area, std::string name) {
    RectTransform& rect = RectTransform::Create(parent, std::move(name));
    rect.SetAnchors({}, {});
    rect.SetOffsets(area.Min(), area.Max());
    return rect;
}

/// Shows which part of its rectangle a fill covers.
class FillProbe final : public Image {
public:
    Rect Filled() const { return FilledPart(GetRect()); }
};

/// The interface reads from the right for one test, and from the left again after it.
class CanvasDirection : public Fixture {
protected:
    ~CanvasDirection() override { ReadingDirection::SetRightToLeft(false); }

    /// On the screen, from the bottom left.
    Rect Shown(const RectTransform& rect) const {
        const Vector2 min = _canvas.WorldToScreen(rect.WorldCorners()[0]);
        const Vector2 max = _canvas.WorldToScreen(rect.WorldCorners()[2]);
        return Rect::FromMinMax(glm::min(min, max), glm::max(min, max));
    }

    Rect Mirrored(const Rect& rect) const {
        return {_canvas.GetRect().width - rect.x - rect.width, rect.y, rect.width, rect.height};
    }

    static testing::AssertionResult Near(const Rect& shown, const Rect& expected) {
        const float distance = Distance(shown.Min(), expected.Min()) + Distance(shown.Max(), expected.Max());
        return testing::AssertionResult(distance < 0.1f)
               << "at " << shown.x << ", " << shown.y << " size " << shown.width << " x " << shown.height << ", not "
               << expected.x << ", " << expected.y << " size " << expected.width << " x " << expected.height;
    }

    /// Lays its rectangles out from the left and then from the right, and answers where each was.
    std::pair<Rect, Rect> BothWays(const RectTransform& rect) {
        RunFrames();
        const Rect fromTheLeft = Shown(rect);
        ReadingDirection::SetRightToLeft(true);
        RunFrames();
        const Rect fromTheRight = Shown(rect);
        return {fromTheLeft, fromTheRight};
    }
};

struct Placing {
    const char* name;
    std::function<RectTransform&(Node& root)> build;
};

class EachPlacing : public CanvasDirection, public testing::WithParamInterface<Placing> {};

// Whatever put a rectangle in its place, reading from the right puts it in the mirror image of that place.
TEST_P(EachPlacing, TakesTheMirrorImageOfItsPlace) {
    RectTransform& rect = GetParam().build(_root);
    const auto [fromTheLeft, fromTheRight] = BothWays(rect);
    EXPECT_TRUE(Near(fromTheRight, Mirrored(fromTheLeft)));
    EXPECT_NE(fromTheLeft.x, fromTheRight.x) << "a placing that does not show the turn";

    ReadingDirection::SetRightToLeft(false);
    RunFrames();
    EXPECT_TRUE(Near(Shown(rect), fromTheLeft));
}

INSTANTIATE_TEST_SUITE_P(CanvasDirection, EachPlacing,
                         testing::Values(Placing{"PinnedToACorner",
                                                 [](Node& root) -> RectTransform& {
                                                     auto& rect = RectTransform::Create(root, "Corner");
                                                     rect.SetSize({80.f, 40.f});
                                                     rect.Pin(Anchor::TopLeft, {30.f, -10.f});
                                                     return rect;
                                                 }},
                                         Placing{"StretchedWithUnevenInsets",
                                                 [](Node& root) -> RectTransform& {
                                                     auto& rect = RectTransform::Create(root, "Band");
                                                     rect.Stretch({10.f, 100.f, 200.f, 300.f});
                                                     return rect;
                                                 }},
                                         Placing{"WithAnOffPivot",
                                                 [](Node& root) -> RectTransform& {
                                                     auto& rect = RectTransform::Create(root, "Off");
                                                     rect.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
                                                     rect.SetPivot({0.f, 0.5f});
                                                     rect.SetAnchoredPosition({12.f, 0.f});
                                                     return rect;
                                                 }},
                                         Placing{"InsideAPinnedParent",
                                                 [](Node& root) -> RectTransform& {
                                                     auto& parent = Box(root, {20.f, 20.f, 300.f, 200.f}, "Parent");
                                                     auto& rect = RectTransform::Create(parent.Owner(), "Child");
                                                     rect.SetSize({50.f, 50.f});
                                                     rect.Pin(Anchor::Right, {-5.f, 0.f});
                                                     return rect;
                                                 }},
                                         Placing{"SecondInARow",
                                                 [](Node& root) -> RectTransform& {
                                                     Node& row = Box(root, {0.f, 0.f, 500.f, 100.f}, "Row").Owner();
                                                     row.Add<LinearLayout>(HorizontalAxis).SetAlignment(Anchor::Left);
                                                     Box(row, {0.f, 0.f, 100.f, 100.f}, "First");
                                                     return Box(row, {0.f, 0.f, 60.f, 100.f}, "Second");
                                                 }},
                                         Placing{"SixthInAGrid",
                                                 [](Node& root) -> RectTransform& {
                                                     Node& grid = Box(root, {0.f, 0.f, 540.f, 400.f}, "Grid").Owner();
                                                     auto& cells = grid.Add<GridLayout>();
                                                     cells.SetColumns(4);
                                                     cells.SetAlignment(Anchor::TopLeft);
                                                     for (int i = 0; i < 5; ++i) {
                                                         RectTransform::Create(grid, "Cell");
                                                     }
                                                     return RectTransform::Create(grid, "Sixth");
                                                 }},
                                         Placing{"InsideANodeWithoutARectangle",
                                                 [](Node& root) -> RectTransform& {
                                                     Node& plain = root.CreateChild("Plain");
                                                     auto& card = Box(plain, {-150.f, -50.f, 300.f, 100.f}, "Card");
                                                     auto& rect = RectTransform::Create(card.Owner(), "Face");
                                                     rect.SetSize({60.f, 60.f});
                                                     rect.Pin(Anchor::Left, {10.f, 0.f});
                                                     return rect;
                                                 }},
                                         Placing{"MovedByOtherCode",
                                                 [](Node& root) -> RectTransform& {
                                                     auto& rect = Box(root, {0.f, 0.f, 100.f, 100.f}, "Moved");
                                                     rect.Owner().SetPosition2D({120.f, 300.f});
                                                     return rect;
                                                 }}),
                         [](const testing::TestParamInfo<Placing>& info) { return std::string(info.param.name); });

// A map, a joystick or a scale keeps its own arrangement, down to the last rectangle inside it; a row of keys keeps
// its order while the row itself moves.
TEST_F(CanvasDirection, WhatKeepsLeftToRightDoesNotTurnNorDoesAnythingInsideIt) {
    auto& map = AddRect(_root, {10.f, 500.f, 200.f, 200.f}, "Map");
    map.SetKeepsLeftToRight(true);
    auto& mark = AddRect(map.Owner(), {10.f, 10.f, 20.f, 20.f}, "Mark");
    Node& keys = AddRect(_root, {0.f, 0.f, 300.f, 100.f}, "Keys").Owner();
    auto& keyRow = keys.Add<LinearLayout>(HorizontalAxis);
    keyRow.SetKeepsOrder(true);
    keyRow.SetAlignment(Anchor::Left);
    auto& one = AddRect(keys, {0.f, 0.f, 100.f, 100.f}, "One");
    AddRect(keys, {0.f, 0.f, 100.f, 100.f}, "Two");
    RunFrames();
    const Rect mapFromTheLeft = Shown(map);
    const Rect markFromTheLeft = Shown(mark);

    const auto [oneFromTheLeft, oneFromTheRight] = BothWays(one);
    EXPECT_TRUE(Near(Shown(map), mapFromTheLeft));
    EXPECT_TRUE(Near(Shown(mark), markFromTheLeft));
    EXPECT_FALSE(mark.IsMirrored());
    // The row moved to the right side of the screen, its first key still at its left.
    EXPECT_TRUE(Near(oneFromTheRight, {_canvas.GetRect().width - 300.f, 0.f, 100.f, 100.f}));
    EXPECT_TRUE(Near(oneFromTheLeft, {0.f, 0.f, 100.f, 100.f}));
}

// "Left" in a text's alignment is where reading starts, whatever the script of the text: a name or a number in a
// mirrored row keeps to the row's start.
TEST_F(CanvasDirection, TextsAlignToTheStartOfTheirRowWhateverTheirScript) {
    const auto label = [this](const char* text, TextAlign alignment, float y) -> Label& {
        auto& made = AddRect(_root, {0.f, y, 500.f, 100.f}).Owner().Add<Label>();
        made.SetText(text);
        made.SetAlignment(alignment);
        return made;
    };
    Label& name = label("Ines", TextAlign::Left, 0.f);
    Label& number = label("1 250", TextAlign::Right, 100.f);
    Label& sentence = label("مرحبا Hi", TextAlign::Left, 200.f);
    Label& title = label("Title", TextAlign::Center, 300.f);
    RunFrames();
    const float titleCentre = title.Layout().Extent().Center().x;
    EXPECT_LT(name.Layout().Extent().Min().x, -200.f);
    EXPECT_GT(number.Layout().Extent().Max().x, 200.f);
    // A sentence that reads from the right starts at the right even in an interface that reads from the left.
    EXPECT_GT(sentence.Layout().Extent().Max().x, 200.f);

    ReadingDirection::SetRightToLeft(true);
    RunFrames();
    EXPECT_GT(name.Layout().Extent().Max().x, 200.f);
    EXPECT_LT(number.Layout().Extent().Min().x, -200.f);
    EXPECT_GT(sentence.Layout().Extent().Max().x, 200.f);
    EXPECT_NEAR(title.Layout().Extent().Center().x, titleCentre, 0.1f);
}

// Bars and sliders fill from where reading starts, and a press near the start of a slider's track is a low value.
TEST_F(CanvasDirection, BarsAndSlidersFillFromWhereReadingStarts) {
    Image& track = AddImage(_root, {20.f, 500.f, 500.f, 40.f}, Colors::White, "Track");
    auto& slider = track.Owner().Add<Slider>();
    auto& fill = RectTransform::Create(track.Owner(), "Fill").Owner().Add<FillProbe>();
    fill.GetRectTransform().Stretch();
    fill.SetFillMethod(FillMethod::FromLeft);
    slider.SetFill(fill);
    RunFrames();
    Finger::Tap({120.f, 520.f});
    EXPECT_NEAR(slider.Value(), 0.2f, 0.01f);
    EXPECT_NEAR(fill.Filled().Min().x, -250.f, 0.1f);

    ReadingDirection::SetRightToLeft(true);
    RunFrames();
    // The start of the bar is now at its right.
    EXPECT_NEAR(fill.Filled().Max().x, 250.f, 0.1f);
    EXPECT_NEAR(fill.Filled().width, 100.f, 0.1f);
    Finger::Tap({120.f, 520.f});
    EXPECT_NEAR(slider.Value(), 0.8f, 0.01f);
}

// A row of cards that reads from the right starts scrolled to its right end, and a finger drags it the way it moves.
TEST_F(CanvasDirection, AHorizontalListStartsAtItsRightEndAndFollowsTheFinger) {
    ReadingDirection::SetRightToLeft(true);
    Node& viewport = Box(_root, {0.f, 0.f, 400.f, 200.f}, "View").Owner();
    viewport.Add<NonDrawingGraphic>();
    viewport.Add<RectMask>();
    auto& content = RectTransform::Create(viewport, "Content");
    content.SetPivot({0.f, 1.f});
    content.Stretch();
    content.PlaceFromStart(HorizontalAxis, 0.f, 1200.f);
    auto& scroll = viewport.Add<ScrollView>(content, HorizontalAxis);
    RunFrames();
    const float viewRight = Shown(RectTransform::Of(viewport)).XMax();
    EXPECT_NEAR(Shown(content).XMax(), viewRight, 0.5f) << "the first card is at the right";
    EXPECT_NEAR(scroll.NormalizedPosition().x, 1.f, 0.01f);

    // The view stands at the right of the screen.
    Finger::Drag({450.f, 100.f}, {250.f, 100.f}, 20);
    RunFrames(120);
    // Dragged to the left past its end, the row springs back to where it started.
    EXPECT_NEAR(Shown(content).XMax(), viewRight, 0.5f);
    Finger::Drag({250.f, 100.f}, {450.f, 100.f}, 20);
    RunFrames(5);
    EXPECT_GT(Shown(content).XMax(), viewRight + 100.f) << "the row follows the finger to the right";

    scroll.SetNormalizedPosition(HorizontalAxis, 0.f);
    EXPECT_NEAR(Shown(content).x, Shown(RectTransform::Of(viewport)).x, 0.5f) << "shares count from the window's left";
}

// A text typed past the end of its field slides so that its caret stays in sight, whichever way the field reads.
TEST_F(CanvasDirection, ALongTypedTextKeepsItsCaretInSight) {
    auto& field = Box(_root, {100.f, 400.f, 200.f, 60.f}, "Field");
    auto& label = RectTransform::Create(field.Owner(), "Text").Owner().Add<Label>();
    label.GetRectTransform().Stretch();
    label.SetAlignment(TextAlign::Left);
    label.SetFontSize(30.f);
    auto& caret = RectTransform::Create(label.Owner(), "Caret");
    caret.SetSize({4.f, 40.f});
    auto& input = field.Owner().Add<TextInput>(label, caret);
    input.Focus();
    const auto expectInSight = [&](const char* when) {
        RunFrames(2);
        const Rect shown = Shown(caret);
        const Rect box = Shown(field);
        EXPECT_TRUE(shown.Center().x >= box.x - 1.f && shown.Center().x <= box.XMax() + 1.f)
            << when << ": the caret is at " << shown.x << " to " << shown.XMax() << ", the field " << box.x << " to "
            << box.XMax();
    };
    input.Type("a long line of words that runs far past the end of its field");
    expectInSight("from the left");
    ReadingDirection::SetRightToLeft(true);
    input.Type(" and then some more");
    expectInSight("from the right");
    input.Type(" وكلمات أخرى كثيرة");
    expectInSight("in words that read from the right");
}

// The arrows move the caret the way they point on the screen: through words that read from the right, Left goes on to
// the next letter, and neither arrow runs past the end of the line that it points to.
TEST_F(CanvasDirection, TheArrowsMoveTheCaretTheWayTheyPoint) {
    auto& field = Box(_root, {100.f, 400.f, 300.f, 60.f}, "Field");
    auto& label = RectTransform::Create(field.Owner(), "Text").Owner().Add<Label>();
    label.GetRectTransform().Stretch();
    label.SetFontSize(30.f);
    auto& caret = RectTransform::Create(label.Owner(), "Caret");
    caret.SetSize({4.f, 40.f});
    auto& input = field.Owner().Add<TextInput>(label, caret);
    input.Focus();
    const auto strike = [&](Key key) {
        const float before = Shown(caret).Center().x;
        Input::PostKey(key, true);
        RunFrames();
        Input::PostKey(key, false);
        RunFrames(2);
        return Shown(caret).Center().x - before;
    };
    for (const char* typed : {"paint", "لون"}) {
        SCOPED_TRACE(typed);
        input.SetText(typed);
        RunFrames(2);
        // The caret stands after the last letter typed.
        const bool fromTheRight = std::string_view(typed).starts_with("ل");
        const Key onward = fromTheRight ? Key::Left : Key::Right;
        const Key back = fromTheRight ? Key::Right : Key::Left;
        EXPECT_NEAR(strike(onward), 0.f, 0.5f) << "past the end of the line";
        const float stepBack = strike(back);
        EXPECT_EQ(stepBack > 0.5f, back == Key::Right) << stepBack;
        EXPECT_EQ(stepBack < -0.5f, back == Key::Left) << stepBack;
        const float stepOn = strike(onward);
        EXPECT_NEAR(stepOn, -stepBack, 0.5f) << "and back again";
    }
}

// A sign that points along a row turns over with it, and one that leans leans the other way; a screen that was hidden
// while the direction turned catches up when it is shown.
TEST_F(CanvasDirection, SignsTurnOverAndHiddenScreensCatchUp) {
    Node& arrow = AddRect(_root, {0.f, 200.f, 100.f, 100.f}, "Arrow").Owner();
    arrow.SetLocalEulerAngles({0.f, 0.f, 20.f});
    arrow.Add<ReadingMirror>();
    Node& hidden = AddRect(_root, {0.f, 0.f, 540.f, 960.f}, "Hidden").Owner();
    auto& corner = RectTransform::Create(hidden, "Corner");
    corner.Pin(Anchor::TopLeft);
    hidden.SetActive(false);
    RunFrames();
    const auto roll = [&arrow] { return std::remainder(arrow.LocalEulerAngles().z, 360.f); };

    ReadingDirection::SetRightToLeft(true);
    RunFrames();
    EXPECT_EQ(arrow.LocalScale().x, -1.f);
    EXPECT_NEAR(roll(), -20.f, 1e-3f);
    hidden.SetActive(true);
    RunFrames();
    EXPECT_TRUE(Near(Shown(corner), {_canvas.GetRect().width - 100.f, 860.f, 100.f, 100.f}));

    ReadingDirection::SetRightToLeft(false);
    RunFrames();
    EXPECT_EQ(arrow.LocalScale().x, 1.f);
    EXPECT_NEAR(roll(), 20.f, 1e-3f);
    EXPECT_TRUE(Near(Shown(corner), {0.f, 860.f, 100.f, 100.f}));
}

} // namespace
} // namespace Corvel
