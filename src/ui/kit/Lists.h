#pragma once

#include "engine/canvas/controls/PageSnap.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "ui/kit/Theme.h"
#include "ui/kit/Widget.h"

namespace Corvel {
class Image;
}

// Each of these fills its parent until it is placed, and cuts off what lies outside it.
namespace Corvel::Kit {

struct ScrollWidget : BasicWidget<ScrollWidget, ScrollView> {
    /// The column or row to build into.
    Widget<LinearLayout> content;
};

ScrollWidget ScrollColumn(Node& parent, float gap = Theme::Gap, const Insets& padding = {});
ScrollWidget ScrollRow(Node& parent, float gap = Theme::Gap, const Insets& padding = {});

/// For long lists: only the visible cells exist. Give it a source.
Widget<RecyclingList> List(Node& parent, float gap = Theme::Gap, const Insets& padding = {},
                           LayoutAxis axis = VerticalAxis);

/// A chevron at the foot of a list of rows (a `List` or a `ScrollColumn`), over its bottom edge, while more rows lie
/// below its view than it shows. It takes no pointer. Build it after the list, in the list's parent.
Widget<Image> MoreBelow(Node& list);

struct PagesWidget : BasicWidget<PagesWidget, PageSnap> {
    /// A new page after the others, as large as the view.
    Widget<> AddPage(std::string name = "Page") const;

    Widget<> content;
};

/// A carousel that snaps from page to page.
PagesWidget Pages(Node& parent);

} // namespace Corvel::Kit
