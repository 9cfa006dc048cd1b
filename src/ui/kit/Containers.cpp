/*
 * Builds the nodes that hold other widgets and hands them back as widgets or layouts. Several
 * builders go through Group, which makes a stretched node, and then add one component to it; AsRow
 * and AsColumn put a line layout on a node that exists already. A line has to be on its node
 * before Space or Spacer is called under it, because the parent's direction is read at that
 * moment.
 */
#include "ui/kit/Containers.h"

#include "engine/canvas/CanvasScaler.h"

namespace Corvel::Kit {
namespace {

LinearLayout& AddLine(Node& node, LayoutAxis direction, float gap, const Insets& padding) {
    auto& line = node.Add<LinearLayout>(direction);
    line.SetSpacing(gap);
    line.SetPadding(padding);
    // A column expands its children to its own width. In a row this is off, so spare width goes to
    // the children that ask for it with Grow.
    line.SetExpand(HorizontalAxis, direction == VerticalAxis);
    return line;
}

} // namespace

Widget<Canvas> ScreenCanvas(Node& parent, std::string name, Handle<Camera> camera) {
    Node& node = RectTransform::Create(parent, std::move(name)).Owner();
    node.Add<CanvasScaler>(Vector2{Theme::ScreenWidth, Theme::ScreenHeight}, ScreenMatch::Expand);
    return Widget<Canvas>(node.Add<Canvas>(std::move(camera)));
}

Widget<> Group(Node& parent, std::string name) {
    RectTransform& rect = RectTransform::Create(parent, std::move(name));
    rect.Stretch();
    return Widget<>(rect);
}

Widget<> Page(Node& parent, std::string name) {
    // The order counts: Fill stretches both axes, then Width draws the horizontal anchors together
    // at their middle, while the height goes on following the parent. Fill called last would undo
    // the width.
    return Group(parent, std::move(name)).Fill().Width(Theme::ScreenWidth);
}

Widget<CanvasGroup> FadeGroup(Node& parent, std::string name) {
    return Widget<CanvasGroup>(Group(parent, std::move(name)).Add<CanvasGroup>());
}

Widget<NonDrawingGraphic> Blocker(Node& parent, std::string name) {
    return Make<NonDrawingGraphic>(parent, std::move(name)).Fill();
}

Widget<LinearLayout> Row(Node& parent, float gap) {
    return Widget<LinearLayout>(AsRow(Group(parent, "Row"), gap));
}

Widget<LinearLayout> Column(Node& parent, float gap) {
    return Widget<LinearLayout>(AsColumn(Group(parent, "Column"), gap));
}

Widget<GridLayout> Grid(Node& parent, int columns, Vector2 cellSize, float gap) {
    auto& grid = Group(parent, "Grid").Add<GridLayout>();
    grid.SetColumns(columns);
    grid.SetCellSize(cellSize);
    grid.SetSpacing(Vector2{gap});
    return Widget<GridLayout>(grid);
}

LinearLayout& AsRow(Node& node, float gap, const Insets& padding) {
    return AddLine(node, HorizontalAxis, gap, padding);
}

LinearLayout& AsColumn(Node& node, float gap, const Insets& padding) {
    return AddLine(node, VerticalAxis, gap, padding);
}

Widget<> Spacer(Node& parent) {
    return Space(parent, 0.f).Grow();
}

Widget<> Space(Node& parent, float size) {
    const auto line = parent.Get<LinearLayout>();
    // A parent without a line counts as horizontal. In a column a size of 40 gives 0 x 40,
    // elsewhere 40 x 0.
    const bool isVertical = line && line->Direction() == VerticalAxis;
    return Group(parent, "Space").Size(isVertical ? 0.f : size, isVertical ? size : 0.f);
}

} // namespace Corvel::Kit
