#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "ui/kit/Theme.h"
#include "ui/kit/Widget.h"

// Containers draw nothing, and fill their parent until they are placed.
namespace Corvel::Kit {

/// A root canvas that is never smaller than 1080 x 1920. Without a camera it lies over everything else.
Widget<Canvas> ScreenCanvas(Node& parent, std::string name, Handle<Camera> camera = {});

Widget<> Group(Node& parent, std::string name = "Group");
/// As wide as a phone, in the middle of its parent, however wide the window: the rows, grids, bars and corner buttons
/// of a screen keep to it, while its backdrop may span the window.
Widget<> Page(Node& parent, std::string name = "Page");
/// A group that can be faded as one.
Widget<CanvasGroup> FadeGroup(Node& parent, std::string name = "Group");
/// Stops the pointer.
Widget<NonDrawingGraphic> Blocker(Node& parent, std::string name = "Blocker");

/// Children side by side, centred.
Widget<LinearLayout> Row(Node& parent, float gap = Theme::Gap);
/// Children from the top down, gathered in the middle unless aligned. Those that were given no width are as wide as the
/// column.
Widget<LinearLayout> Column(Node& parent, float gap = Theme::Gap);
Widget<GridLayout> Grid(Node& parent, int columns, Vector2 cellSize, float gap = Theme::Gap);

/// These two make an existing node, such as a card, lay out its own children.
LinearLayout& AsRow(Node& node, float gap = Theme::Gap, const Insets& padding = {});
LinearLayout& AsColumn(Node& node, float gap = Theme::Gap, const Insets& padding = {});

/// Takes the room that is left in a row or a column.
Widget<> Spacer(Node& parent);
/// A fixed distance in a row or a column.
Widget<> Space(Node& parent, float size);

} // namespace Corvel::Kit
