/*
 * Drives simulated fingers, keys and the wheel through the canvas and checks which control
 * answers: clicks, refused drags, scrolling, paging, recycled cells, the joystick and queries for
 * what can be reached. Buttons made by the fixture write their names to one shared string, so the
 * order and number of clicks can be read from it. Tests of hit order change one thing at a time
 * and tap the same spot after each change; the changes pile up, so their order matters.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Joystick.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "support/Finger.h"

namespace Corvel {
namespace {

class CanvasPointer : public CanvasFixture<EngineTest> {
protected:
    /// Each click adds the button's name to `_clicks`.
    Button& AddButton(Node& parent, const Rect& area, const std::string& name) {
        // The image on the button's own node is what the pointer hits; with its raycast target
        // off, a tap goes through to whatever lies behind.
        auto& button = AddImage(parent, area, Colors::White, name).Owner().Add<Button>();
        // The name is captured by value because the subscription outlives this call's argument.
        button.Clicked.Subscribe([this, name] { _clicks += name; });
        return button;
    }

    /// A view of 400 x 400 in the parent's lower left corner.
    static ScrollView& AddScrollView(Node& parent, LayoutAxis axis, float length) {
        Node& viewport = AddRect(parent, {0.f, 0.f, 400.f, 400.f}, "View").Owner();
        viewport.Add<NonDrawingGraphic>();
        viewport.Add<RectMask>();
        auto& content = RectTransform::Create(viewport, "Content");
        content.SetPivot({0.f, 1.f});
        // Stretching sets both axes, so it has to come before the placing, which then replaces the
        // scrolled axis with a fixed length from the start. The other order would lose the length.
        content.Stretch();
        content.PlaceFromStart(axis, 0.f, length);
        return viewport.Add<ScrollView>(content, axis);
    }

    /// What a tap near the lower left corner clicks after the change.
    std::string TapAfter(const Action& change) {
        change();
        // Cleared after the change and before the tap, so the answer holds this tap's clicks
        // alone. An empty answer means that the tap hit nothing, or hit something that stopped it
        // without clicking.
        _clicks.clear();
        Finger::Tap(Vector2{20.f, 20.f});
        return _clicks;
    }

    // Names in the order of their clicks. Outside `TapAfter` it grows through a test unless the
    // test clears it, so later checks there include the earlier clicks.
    std::string _clicks;
};

TEST_F(CanvasPointer, AClickGoesToTheFrontmostControlThatTakesThePointer) {
    AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "A");
    Node& front = AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "B").Owner();
    auto& group = front.Add<CanvasGroup>();
    auto& nested = front.Add<Canvas>();

    // Transparent is not absent: at alpha 0 the group still takes the tap. Not interactable, it
    // still stops the tap but clicks nothing, so A behind it stays silent too; letting raycasts
    // through is what hands the tap to A.
    EXPECT_EQ(TapAfter([&] { group.SetAlpha(0.f); }), "B");
    EXPECT_EQ(TapAfter([&] { group.SetInteractable(false); }), "");
    EXPECT_EQ(TapAfter([&] { group.SetBlocksRaycasts(false); }), "A");
    EXPECT_EQ(TapAfter([&] { group.SetEnabled(false); }), "B");
    EXPECT_EQ(TapAfter([&] { nested.SetEnabled(false); }), "A");
    nested.SetEnabled(true);
    nested.SetOverrideSorting(true);
    EXPECT_EQ(TapAfter([&] { nested.SetSortingOrder(-1); }), "A");
    EXPECT_EQ(TapAfter([&] { nested.SetSortingOrder(1); }), "B");
    EXPECT_EQ(TapAfter([&] { nested.SetReceivesPointer(false); }), "A");
    EXPECT_EQ(TapAfter([&] { nested.SetReceivesPointer(true); }), "B");
    // The tap at (20, 20) is 80 x 1.414 = 113 from the centre at (100, 100). Turned by 45 degrees,
    // the square has a side facing that way at a distance of 100, so the tap now falls outside it.
    EXPECT_EQ(TapAfter([&] { front.SetLocalEulerAngles({0.f, 0.f, 45.f}); }), "A");
    EXPECT_EQ(TapAfter([&] { front.SetLocalScale(0.f); }), "A");
}

TEST_F(CanvasPointer, AGroupThatIgnoresTheGroupsAboveItStopsThePointerUnderOneThatLetsItThrough) {
    AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "A");
    Node& panel = AddRect(_root, {0.f, 0.f, 200.f, 200.f}, "Panel").Owner();
    panel.Add<CanvasGroup>().SetBlocksRaycasts(false);
    Node& front = AddButton(panel, {0.f, 0.f, 200.f, 200.f}, "B").Owner();
    auto& own = front.Add<CanvasGroup>();

    EXPECT_EQ(TapAfter([] {}), "A");
    EXPECT_EQ(TapAfter([&] { own.SetIgnoreParentGroups(true); }), "B");
    EXPECT_EQ(TapAfter([&] { own.SetEnabled(false); }), "A");
    EXPECT_EQ(TapAfter([&] { own.SetEnabled(true); }), "B");
    EXPECT_EQ(TapAfter([&] { front.SetActive(false); }), "A");
    EXPECT_EQ(TapAfter([&] { front.SetActive(true); }), "B");
    EXPECT_EQ(TapAfter([&] { own.SetIgnoreParentGroups(false); }), "A");
    // Ignoring is switched on again first, so that destroying the group changes the answer: B
    // falls back under the panel's group, which lets the pointer through.
    EXPECT_EQ(TapAfter([&] { own.SetIgnoreParentGroups(true); }), "B");
    EXPECT_EQ(TapAfter([&] { DestroyImmediate(own); }), "A");
}

TEST_F(CanvasPointer, WhatStopsThePointerFollowsItsGraphicAndTheCanvasOnItsNode) {
    AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "A");
    Node& front = AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "B").Owner();
    Image& image = *front.Get<Image>();

    EXPECT_EQ(TapAfter([&] { image.SetRaycastTarget(false); }), "A");
    EXPECT_EQ(TapAfter([&] { image.SetRaycastTarget(true); }), "B");
    EXPECT_EQ(TapAfter([&] { image.SetEnabled(false); }), "A");
    // Changed while disabled, it stops the pointer as it then stands.
    EXPECT_EQ(TapAfter([&] {
                  image.SetRaycastTarget(false);
                  image.SetEnabled(true);
              }),
              "A");
    EXPECT_EQ(TapAfter([&] { image.SetRaycastTarget(true); }), "B");
    // Moved 300 to the right, B covers 300 to 500 and leaves the tap to A. The node is moved
    // directly, not through its rectangle, and the hit has to follow.
    EXPECT_EQ(TapAfter([&] { front.SetLocalPosition(front.LocalPosition() + Vector3{300.f, 0.f, 0.f}); }), "A");
    EXPECT_EQ(TapAfter([&] { front.SetLocalPosition(front.LocalPosition() - Vector3{300.f, 0.f, 0.f}); }), "B");

    // A canvas hides its node's controls while it is disabled, though it was disabled while the node was hidden, or was
    // added so to a node that had never been shown.
    auto& nested = front.Add<Canvas>();
    EXPECT_EQ(TapAfter([&] {
                  front.SetActive(false);
                  nested.SetEnabled(false);
                  front.SetActive(true);
              }),
              "A");
    EXPECT_EQ(TapAfter([&] { DestroyImmediate(nested); }), "B");
    Node& unseen = AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "C").Owner();
    EXPECT_EQ(TapAfter([] {}), "C");
    // D's node is created under a hidden parent, and its canvas is disabled before the node is
    // ever active. Once shown, D lies in front of C but must not take the tap.
    EXPECT_EQ(TapAfter([&] {
                  unseen.SetActive(false);
                  Node& child = AddButton(unseen, {0.f, 0.f, 200.f, 200.f}, "D").Owner();
                  child.Add<Canvas>().SetEnabled(false);
                  unseen.SetActive(true);
              }),
              "C");
}

// A walk for the pointer passes by what held nothing for it when last walked: whatever brings a control there, deep
// down and under nodes without a rectangle, must reach it again.
TEST_F(CanvasPointer, AControlThatComesWhereNothingStoodBeforeStopsThePointer) {
    const Rect area{0.f, 0.f, 200.f, 200.f};
    // Under a node without a rectangle, a rectangle counts from the node, which stands in the panel's middle.
    const Rect centered{-100.f, -100.f, 200.f, 200.f};
    Node& panel = AddImage(_root, area, Colors::Black, "Panel").Owner();
    Node& bare = panel.CreateChild("Bare");
    Node& inner = AddImage(bare, centered, Colors::Black, "Inner").Owner();
    Node& deep = AddImage(inner, area, Colors::Black, "Deep").Owner();
    Button& button = AddButton(deep, area, "B");
    Image& image = *button.Owner().Get<Image>();

    // The images around the button stop a tap without clicking, hence the empty answers. Those
    // taps are part of the setup as well: each is a walk that finds no button, and the next change
    // must undo whatever that walk concluded.
    EXPECT_EQ(TapAfter([&] { image.SetRaycastTarget(false); }), "");
    EXPECT_EQ(TapAfter([&] { image.SetRaycastTarget(true); }), "B");
    EXPECT_EQ(TapAfter([&] { button.Owner().SetActive(false); }), "");
    EXPECT_EQ(TapAfter([&] { button.Owner().SetActive(true); }), "B");
    EXPECT_EQ(TapAfter([&] { image.SetEnabled(false); }), "");
    EXPECT_EQ(TapAfter([&] { image.SetEnabled(true); }), "B");

    Node& elsewhere = Node::Create("Elsewhere");
    // Reparenting keeps the world pose by default, so the button returns to the same spot on the
    // screen whichever node takes it back.
    EXPECT_EQ(TapAfter([&] { button.Owner().SetParent(elsewhere); }), "");
    EXPECT_EQ(TapAfter([&] { button.Owner().SetParent(inner); }), "B");
    EXPECT_EQ(TapAfter([&] { button.Owner().SetParent(elsewhere); }), "");
    auto& nested = deep.Add<Canvas>();
    // The button arrives while the canvas above it is disabled, so its arrival changes nothing
    // yet. Enabling that canvas later has to reveal it.
    EXPECT_EQ(TapAfter([&] {
                  nested.SetEnabled(false);
                  button.Owner().SetParent(deep);
              }),
              "");
    EXPECT_EQ(TapAfter([&] { nested.SetEnabled(true); }), "B");
    auto& group = panel.Add<CanvasGroup>();
    EXPECT_EQ(TapAfter([&] { group.SetBlocksRaycasts(false); }), "");
    EXPECT_EQ(TapAfter([&] { group.SetBlocksRaycasts(true); }), "B");
    EXPECT_EQ(TapAfter([&] { DestroyImmediate(button.Owner()); }), "");
    EXPECT_EQ(TapAfter([&] { AddButton(bare.CreateChild("Plain"), centered, "C"); }), "C");
}

TEST_F(CanvasPointer, APressSurvivesItsControlAndNeedsItsReleaseOnIt) {
    Button& button = AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "A");
    Finger::Drag({100.f, 100.f}, {400.f, 100.f});
    EXPECT_EQ(_clicks, "");

    // This handler destroys the button from within its own click. It is subscribed after the one
    // that logs the name, so "A" is already written when the button goes, and the rest of the
    // release has to cope without it.
    button.Clicked.Subscribe([&] { DestroyImmediate(button.Owner()); });
    Finger::Drag({100.f, 100.f}, {150.f, 100.f});
    EXPECT_EQ(_clicks, "A");

    Node& doomed = AddButton(_root, {0.f, 0.f, 200.f, 200.f}, "B").Owner();
    Finger::Press({100.f, 100.f});
    // The pressed node goes away between press and release. Moving and releasing must not reach
    // it, and the log stays at the earlier "A".
    Destroy(doomed);
    Finger::MoveTo({120.f, 100.f}, 3);
    Finger::Release();
    EXPECT_EQ(_clicks, "A");
}

TEST_F(CanvasPointer, AFingerLiftedWhereItCameDownTapsWhatItPressedThoughThatMovedOrWasCovered) {
    Button& sliding = AddButton(_root, {0.f, 0.f, 100.f, 100.f}, "A");
    AddButton(_root, {150.f, 0.f, 100.f, 100.f}, "B");
    AddButton(_root, {300.f, 0.f, 100.f, 100.f}, "C");
    // A control that slides on under a resting finger, as a banner coming in does.
    Finger::Press({50.f, 50.f});
    RunFrames();
    // The button now covers 200 to 300 in height while the finger rests at 50. The finger itself
    // has not moved, so the release still counts as a click.
    sliding.Owner().SetLocalPosition(sliding.Owner().LocalPosition() + Vector3{0.f, 200.f, 0.f});
    RunFrames(2);
    Finger::Release();
    EXPECT_EQ(_clicks, "A");
    // One that comes over the pressed control meanwhile takes nothing.
    Finger::Press({200.f, 50.f});
    RunFrames();
    AddButton(_root, {150.f, 0.f, 100.f, 100.f}, "Cover");
    RunFrames(2);
    Finger::Release();
    EXPECT_EQ(_clicks, "AB");
    // A finger that moves off the control lets it go.
    Finger::Press({350.f, 50.f});
    // Here the finger moves, not the control: it ends at a height of 300, above C's 0 to 100, so
    // the press is dropped.
    Finger::MoveTo({350.f, 300.f}, 3);
    Finger::Release();
    EXPECT_EQ(_clicks, "AB");
}

/// A card that may be dragged upwards only, and not at all while it is held still.
class UpwardDrag final : public Component, public IDragHandler {
public:
    // Read when a drag begins and at no other time, so a change made later counts only if the
    // handler is asked again.
    bool Allowed = true;
    int Drags = 0;

    void OnBeginDrag(PointerEvent& event) override {
        // Clearing `isDragging` is how the handler refuses the drag. A level slide is refused too,
        // because the height has to be strictly greater than at the press.
        if (!Allowed || event.position.y <= event.pressPosition.y) {
            event.isDragging = false;
            return;
        }
        ++Drags;
    }
};

// A drag handler around a button that will not be dragged leaves the press to the button: a hand that slides a little
// as it clicks still clicks. One that takes the drag ends the press without a click, and one refused stays refused
// until the next press.
TEST_F(CanvasPointer, ADragThatItsHandlerRefusesLeavesTheClickToWhatWasPressed) {
    Node& card = AddImage(_root, {0.f, 0.f, 300.f, 200.f}, Colors::White, "Card").Owner();
    auto& drag = card.Add<UpwardDrag>();
    AddButton(card, {100.f, 50.f, 100.f, 100.f}, "T");
    const Vector2 middle{150.f, 100.f};
    struct Case {
        const char* hand;
        Vector2 slide;
        bool allowed;
        const char* clicks;
        int drags;
    };
    for (const Case& c :
         {Case{"aside", {30.f, 0.f}, true, "T", 0}, Case{"down", {0.f, -30.f}, true, "T", 0},
          Case{"up while held still", {0.f, 30.f}, false, "T", 0}, Case{"up", {0.f, 30.f}, true, "", 1}}) {
        _clicks.clear();
        drag.Drags = 0;
        drag.Allowed = c.allowed;
        Finger::Press(middle);
        Finger::MoveTo(middle + c.slide, 3);
        // Allowed again in the middle of the press, and then moved 10 further up: "up while held
        // still" now stands at 140, above its press at 100, and would be accepted if the handler
        // were asked a second time. Its count of 0 shows that it is not.
        drag.Allowed = true;
        Finger::MoveTo(middle + c.slide + Vector2{0.f, 10.f}, 2);
        Finger::Release();
        EXPECT_EQ(_clicks, c.clicks) << c.hand;
        EXPECT_EQ(drag.Drags, c.drags) << c.hand;
    }
}

TEST_F(CanvasPointer, AWorldCanvasIsHitThroughTheMainCamera) {
    auto& camera = Node::Create("Camera").Add<Camera>();
    camera.Owner().SetTag("MainCamera");
    camera.Owner().SetPosition({0.f, 0.f, -10.f});
    Node& sign = Node::Create("Sign");
    sign.Add<Canvas>(CanvasSpace::World);
    sign.SetPosition({1.f, 2.f, 3.f});
    sign.SetLocalScale(0.01f);
    sign.SetEulerAngles({0.f, 40.f, 0.f});
    AddButton(sign, {0.f, 0.f, 100.f, 100.f}, "W");

    // The middle of the screen looks along x = 0, y = 0, while the button is 100 x 0.01 = 1 unit
    // wide and stands near (1, 2), so this tap misses. The second is aimed by projecting the
    // sign's position, and a single "W" shows that just one of them hit.
    Finger::Tap(Vector2{270.f, 480.f});
    Finger::Tap(Vector2{camera.WorldToScreenPoint(sign.Position())});
    EXPECT_EQ(_clicks, "W");
}

TEST_F(CanvasPointer, DraggingAButtonScrollsCoastsAndSpringsBackWithoutAClick) {
    ScrollView& view = AddScrollView(_root, VerticalAxis, 1000.f);
    AddButton(view.Content().Owner(), {0.f, 0.f, 400.f, 1000.f}, "A");
    Finger::Drag({100.f, 100.f}, {100.f, 200.f});
    const float released = view.Offset().y;
    // The finger travels 100, but the content may lag by up to 21, which leaves room for the
    // distance a press covers before it turns into a drag.
    EXPECT_NEAR(released, 90.f, 11.f);
    RunSeconds(3.f);
    EXPECT_GT(view.Offset().y, released + 100.f);
    EXPECT_EQ(view.Velocity(), Vector2(0.f));

    // Position 1 is the start of the content, where the offset is 0. Pulling down by 380 from
    // there goes past the end; the content follows by less than 250 and then springs back.
    view.SetNormalizedPosition(VerticalAxis, 1.f);
    Finger::Drag({100.f, 390.f}, {100.f, 10.f});
    EXPECT_LT(view.Offset().y, -50.f);
    EXPECT_GT(view.Offset().y, -250.f);
    RunSeconds(1.f);
    EXPECT_NEAR(view.Offset().y, 0.f, 0.02f);
    EXPECT_EQ(_clicks, "");

    Input::PostWheel({0.f, -50.f});
    RunSeconds(1.f);
    EXPECT_NEAR(view.NormalizedPosition().y, 0.f, 0.001f);
}

TEST_F(CanvasPointer, PagesSnapAndPassADragAcrossThemToTheViewAround) {
    ScrollView& outer = AddScrollView(_root, VerticalAxis, 1000.f);
    ScrollView& inner = AddScrollView(outer.Content().Owner(), HorizontalAxis, 1200.f);
    // The outer view shows the top 400 of its 1000, and the inner view was made at the bottom of
    // that content. Pinning it to the top brings it under the finger.
    inner.GetRectTransform().Pin(Anchor::Top);
    auto& pages = inner.Owner().Add<PageSnap>(inner);

    // The content of 1200 makes three pages of 400. A drag of 100, a quarter of a page, is enough
    // to turn to page 1, which rests at an offset of 400.
    Finger::Drag({300.f, 200.f}, {200.f, 200.f}, 4);
    RunSeconds(1.f);
    EXPECT_EQ(pages.CurrentPage(), 1);
    EXPECT_NEAR(inner.Offset().x, 400.f, 0.3f);

    // This drag goes 10 across and 100 up, so the outer view takes it although it starts on the
    // inner one, and the page stays where it was.
    Finger::Drag({200.f, 100.f}, {210.f, 200.f});
    EXPECT_GT(outer.Offset().y, 50.f);
    EXPECT_NEAR(inner.Offset().x, 400.f, 0.3f);
}

class NumberCell final : public Component {
public:
    static Ref<NumberCell> Build(Node& parent) { return parent.CreateChild("Cell").Add<NumberCell>(); }

    // No index is negative, so a cell that was never given its number cannot pass for a right one.
    int number = -1;
};

class Numbers final : public Component, public IListSource {
public:
    int GetNumberOfCells(RecyclingList&) override { return count; }
    // Sizes alternate, so a place cannot be found by multiplying an index by one size. Two
    // neighbours take 200 together.
    float GetCellViewSize(RecyclingList&, int index) override { return index % 2 == 0 ? 50.f : 150.f; }
    Component& GetCellView(RecyclingList& list, int index) override {
        auto& cell = list.TakeCell<NumberCell>();
        // Set on each call, because a cell taken from the list may have shown another index
        // before.
        cell.number = index;
        return cell;
    }

    int count = 10'000;
};

TEST_F(CanvasPointer, ARecyclingListShowsAnyPlaceWithAFewCells) {
    ScrollView& view = AddScrollView(_root, VerticalAxis, 0.f);
    auto& list = view.Owner().Add<RecyclingList>(view, VerticalAxis);
    auto& numbers = _root.Add<Numbers>();
    list.SetSource(numbers, numbers);
    // The two halves put the middle of cell 5001 at the middle of the window, hence the height of
    // 200 in a view of 400.
    list.JumpTo(5001, 0.5f, 0.5f);
    const auto* middle = static_cast<NumberCell*>(list.CellAt(5001));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->number, 5001);
    EXPECT_NEAR(RectTransform::Of(middle->Owner()).WorldCenter().y, 200.f, 0.1f);

    Finger::Drag({100.f, 390.f}, {100.f, 10.f}, 4);
    RunSeconds(1.f);
    // Cell 4999 is at the top after the jump. Bringing 4989 into view takes about 925 of
    // scrolling, far more than the finger's 380, so the list has to coast on and fill in cells as
    // it goes.
    EXPECT_LT(list.FirstVisibleIndex(), 4990);
    EXPECT_EQ(static_cast<NumberCell*>(list.CellAt(list.FirstVisibleIndex()))->number, list.FirstVisibleIndex());
    // A window of 400 touches at most five of these cells, for example 25 + 150 + 50 + 150 + 25,
    // so the limit leaves room for one more.
    EXPECT_LE(view.Content().Owner().ChildCount(), 6);

    // Two cells take 200, less than the window, so the list must come back from thousands of
    // places down to position 0.
    numbers.count = 2;
    list.Refresh();
    EXPECT_EQ(list.VisibleCount(), 2);
    EXPECT_NEAR(list.ScrollPosition(), 0.f, 0.1f);
}

TEST_F(CanvasPointer, TheJoystickTrailsThePointerYieldsToKeysAndRestsWhileHidden) {
    Node& area = AddRect(_root, {0.f, 0.f, 540.f, 960.f}).Owner();
    area.Add<NonDrawingGraphic>();
    area.Add<Joystick>().SetRadius(100.f);
    Finger::Press({100.f, 100.f});
    Finger::MoveTo({100.f, 150.f});
    EXPECT_NEAR(Joystick::Vertical(), 0.5f, 0.001f);
    // The centre trails at most one radius behind: with the finger at 700 it is drawn up to 600,
    // so coming back to 500 reads (500 - 600) / 100 = -1. A centre left at 100 would still read 1.
    Finger::MoveTo({100.f, 700.f});
    Finger::MoveTo({100.f, 500.f});
    EXPECT_NEAR(Joystick::Vertical(), -1.f, 0.001f);

    // The finger stays down while the canvas is hidden. The axes read zero meanwhile, and the same
    // press steers again once the canvas is back, with no new touch.
    _canvas.SetEnabled(false);
    RunFrames();
    EXPECT_EQ(Joystick::Axes(), Vector2(0.f));
    _canvas.SetEnabled(true);
    RunFrames();
    Finger::MoveTo({300.f, 500.f});
    EXPECT_NEAR(Joystick::Horizontal(), 1.f, 0.001f);

    Input::PostKey(Key::A, true);
    Finger::Release();
    EXPECT_EQ(Joystick::Axes(), Vector2(-1.f, 0.f));
}

TEST_F(CanvasPointer, QueriesListOnlyWhatAPlayerCanReachAndRead) {
    Node& play = AddButton(_root, {0.f, 500.f, 200.f, 100.f}, "Play").Owner();
    AddRect(play, {0.f, 0.f, 200.f, 100.f}, "Label").Owner().Add<Label>().SetText("<b>Go</b>");
    AddButton(_root, {300.f, 500.f, 100.f, 100.f}, "Covered");
    // Covers 50 to 540 across, in front of both buttons. "Covered" disappears under it, while
    // "Play" keeps a free strip from 0 to 50; its middle at 100 is hidden, so a tap by name has to
    // find the strip.
    AddRect(_root, {50.f, 450.f, 490.f, 200.f}).Owner().Add<NonDrawingGraphic>();
    Node& content = AddScrollView(_root, VerticalAxis, 1000.f).Content().Owner();
    AddButton(content, {0.f, 0.f, 400.f, 100.f}, "Row");
    // The content hangs from the view's top at 400 and reaches down to -600. This row therefore
    // stands at -50 to 50 and shows half its height, while the first, at -600 to -500, is out of
    // sight and not listed.
    AddButton(content, {0.f, 550.f, 400.f, 100.f}, "Row");

    const auto buttons = CanvasQuery::Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].path, "Canvas/Play");
    EXPECT_EQ(buttons[0].text, "Go");
    // The index tells apart siblings of the same name and counts from 0, so this is the second row
    // even though the first is not listed.
    EXPECT_EQ(buttons[1].path, "Canvas/View/Content/Row[1]");
    EXPECT_NEAR(buttons[1].rect.height, 50.f, 0.1f);
    EXPECT_TRUE(Finger::Tap("Play"));
    EXPECT_FALSE(Finger::Tap("Covered"));
    EXPECT_EQ(_clicks, "Play");

    EXPECT_EQ(CanvasQuery::Texts().size(), 1u);
    // A transparent group hides its text from the query, though such a group still takes taps.
    play.Add<CanvasGroup>().SetAlpha(0.f);
    EXPECT_TRUE(CanvasQuery::Texts().empty());
}

} // namespace
} // namespace Corvel
