/*
 * Checks where rectangles end up on the screen after the canvas is scaled, nodes are moved or
 * reparented, and rows, grids and fitters lay out their children. The tests build rectangles under
 * the fixture's root, run frames or force a rebuild where a layout has to settle, and compare
 * screen corners or sizes with figures worked out by hand.
 */
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/layout/Fitters.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/Label.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

class CanvasLayout : public CanvasFixture<EngineTest> {
protected:
    // World corners 0 and 2 are taken as the lower left and upper right, so a rectangle that is
    // turned or flipped does not fit this check. The two corner errors are summed before the
    // comparison with 0.1.
    testing::AssertionResult Covers(const RectTransform& rect, const Rect& expected) const {
        const Vector2 min = _canvas.WorldToScreen(rect.WorldCorners()[0]);
        const Vector2 max = _canvas.WorldToScreen(rect.WorldCorners()[2]);
        return testing::AssertionResult(Distance(min, expected.Min()) + Distance(max, expected.Max()) < 0.1f)
               << "it covers " << min.x << ", " << min.y << " to " << max.x << ", " << max.y;
    }
};

// The first figures are at half scale: the inset of 40 takes 20 pixels, the offset of 20 takes 10
// and the corner is 50 wide, so it spans 460 to 510 across.
TEST_F(CanvasLayout, AnchorsFollowTheScreenThroughAScalerAndAPerspectiveCamera) {
    auto& camera = Node::Create("Camera").Add<Camera>();
    camera.Owner().SetEulerAngles({20.f, 30.f, 0.f});
    _root.Add<CanvasScaler>(Vector2{1080.f, 1920.f});
    _canvas.SetCamera(camera);
    auto& inset = RectTransform::Create(_root, "Inset");
    inset.Stretch(Insets::All(40.f));
    auto& corner = RectTransform::Create(inset.Owner(), "Corner");
    corner.Pin(Anchor::TopRight, {-20.f, 0.f});
    EXPECT_TRUE(Covers(corner, {460.f, 890.f, 50.f, 50.f}));

    // Width sets the scale here, 1080 / 1080 = 1, not height, 2400 / 1920 = 1.25. The corner's
    // right edge is then 1080 - 40 - 20 = 1020.
    Screen::SetSize(1080, 2400);
    RunFrames();
    EXPECT_EQ(_canvas.GetRect().Size(), Vector2(1080.f, 2400.f));
    EXPECT_TRUE(Covers(corner, {920.f, 2260.f, 100.f, 100.f}));
}

TEST_F(CanvasLayout, ARectangleFollowsItsNodeWhenMovedOrReparented) {
    auto& rect = AddRect(_root, {0.f, 0.f, 100.f, 100.f});
    rect.Owner().SetPosition2D({200.f, 300.f});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(200.f, 300.f));
    rect.SetSizeDelta({50.f, 50.f});
    EXPECT_TRUE(Covers(rect, {175.f, 275.f, 50.f, 50.f}));

    auto& shelf = AddRect(_root, {100.f, 100.f, 300.f, 300.f});
    rect.Owner().SetParent(shelf.Owner());
    EXPECT_TRUE(Covers(rect, {175.f, 275.f, 50.f, 50.f}));
    // Without the world pose, the anchored position is what carries over: (100, 200) from the
    // shelf's corner becomes (100, 200) from the root's.
    rect.Owner().SetParent(_root, /*keepWorldPose=*/false);
    EXPECT_TRUE(Covers(rect, {75.f, 175.f, 50.f, 50.f}));
}

// Padding, spacing and the fixed child leave 500 - 40 - 20 - 140 = 300, shared 1 to 2 as 100 and
// 200. The flexible children's own width of 5 does not count.
TEST_F(CanvasLayout, ARowSharesSpareRoomAndClosesUpWhenChildrenChange) {
    Node& row = AddRect(_root, {0.f, 0.f, 500.f, 100.f}).Owner();
    auto& line = row.Add<LinearLayout>(HorizontalAxis);
    line.SetSpacing(10.f);
    line.SetPadding(Insets::All(20.f));
    auto& fixed = AddRect(row, {0.f, 0.f, 140.f, 40.f});
    auto& single = AddRect(row, {0.f, 0.f, 5.f, 60.f});
    auto& twice = AddRect(row, {0.f, 0.f, 5.f, 60.f});
    single.Owner().Add<LayoutElement>().SetFlexible(HorizontalAxis, 1.f);
    twice.Owner().Add<LayoutElement>().SetFlexible(HorizontalAxis, 2.f);
    RunFrames();
    EXPECT_TRUE(Covers(fixed, {20.f, 30.f, 140.f, 40.f}));
    EXPECT_TRUE(Covers(twice, {280.f, 20.f, 200.f, 60.f}));

    twice.Owner().SetActive(false);
    single.Owner().SetAsFirstSibling();
    RunFrames();
    // With one gap and one flexible child left, the share is 460 - 10 - 140 = 310.
    EXPECT_TRUE(Covers(single, {20.f, 20.f, 310.f, 60.f}));

    // A tween may move a child: nothing puts it back until the layout has a reason to run.
    fixed.SetAnchoredPosition(fixed.AnchoredPosition() + Vector2{0.f, 7.f});
    RunFrames();
    EXPECT_TRUE(Covers(fixed, {340.f, 37.f, 140.f, 40.f}));
}

TEST_F(CanvasLayout, NestedFittersSettleInOneForcedRebuildAndFollowWrappingText) {
    auto& column = AddRect(_root, {0.f, 0.f, 300.f, 10.f});
    column.Owner().Add<LinearLayout>(VerticalAxis).SetExpand(HorizontalAxis, true);
    column.Owner().Add<ContentFitter>(false, true);
    auto& grid = RectTransform::Create(column.Owner(), "Grid").Owner().Add<GridLayout>();
    for (int i = 0; i < 4; ++i) {
        RectTransform::Create(grid.Owner(), "Cell");
    }
    auto& label = RectTransform::Create(column.Owner(), "Text").Owner().Add<Label>();
    label.SetWrapping(true);
    label.SetText("One");
    // The column's height depends on its children's heights, and those on the width they are
    // given, so a single call has to settle both axes through all the levels.
    Layout::RebuildNow(column);
    const float lineHeight = label.GetRect().height;
    EXPECT_FLOAT_EQ(column.Size().y, 200.f + lineHeight);

    label.SetText("One line is not enough");
    RunFrames();
    EXPECT_NEAR(column.Size().y, 200.f + 2.f * lineHeight, 0.01f);
}

} // namespace
} // namespace Corvel
