/*
 * Builds scrolling views on one skeleton from Scroller: a clipped viewport with a graphic for the
 * pointer, a content node inside it, and a ScrollView that ties the two. A scroll line sizes its
 * content by what is built into it, a recycling list is handed the view, and pages widen the
 * content by a whole view as they are added. MoreBelow stands apart and follows a list that was
 * built before it.
 */
#include "ui/kit/Lists.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Fitters.h"
#include "engine/scene/Node.h"
#include "ui/kit/Containers.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/parts/MoreBelowSign.h"

namespace Corvel::Kit {
namespace {

constexpr float MoreBelowSize = 72.f;

/// A viewport that takes the pointer, with content that starts at its top or left and spans it the other way.
Widget<ScrollView> Scroller(Node& parent, std::string name, LayoutAxis axis) {
    const auto viewport = Group(parent, std::move(name)).Clip();
    viewport.Add<NonDrawingGraphic>();
    RectTransform& content = *Group(viewport, "Content");
    content.SetPivot(AnchorPoint(Anchor::TopLeft));
    content.PlaceFromStart(axis, 0.f, 0.f);
    return Widget<ScrollView>(viewport.Add<ScrollView>(content, axis));
}

ScrollWidget ScrollLine(Node& parent, LayoutAxis axis, float gap, const Insets& padding) {
    const auto view = Scroller(parent, "Scroll", axis);
    Node& content = view->Content().Owner();
    // Fits the content along the scrolling axis alone, so it grows with its children; across that
    // axis it keeps the span of the viewport.
    content.Add<ContentFitter>(axis == HorizontalAxis, axis == VerticalAxis);
    LinearLayout& line = axis == VerticalAxis ? AsColumn(content, gap, padding) : AsRow(content, gap, padding);
    return {{*view, view.GetPlacement()}, Widget<LinearLayout>(line)};
}

} // namespace

ScrollWidget ScrollColumn(Node& parent, float gap, const Insets& padding) {
    return ScrollLine(parent, VerticalAxis, gap, padding);
}

ScrollWidget ScrollRow(Node& parent, float gap, const Insets& padding) {
    return ScrollLine(parent, HorizontalAxis, gap, padding);
}

Widget<RecyclingList> List(Node& parent, float gap, const Insets& padding, LayoutAxis axis) {
    const auto view = Scroller(parent, "List", axis);
    auto& list = view.Add<RecyclingList>(*view, axis);
    list.SetSpacing(gap);
    list.SetPadding(padding);
    // Badges and shadows reach beyond their cell.
    list.SetLookAhead(Theme::Margin);
    return Widget<RecyclingList>(list);
}

Widget<Image> MoreBelow(Node& list) {
    // As a sibling of the list the sign is neither cut off by the list's clipping nor scrolled. A
    // list without a parent has to hold the sign itself.
    Node& parent = list.Parent() ? *list.Parent() : list;
    const auto sign = Disc(parent, Tones::Neutral.face, MoreBelowSize).Named("MoreBelow").On(Anchor::Bottom, 0.f, 0.f);
    Symbol(sign, "chevron-down", MoreBelowSize * 0.6f).Tint(Colors::White);
    sign.GetNode().SetActive(false);
    // The follower sits on the list and not on the sign, which starts inactive. The list needs its
    // ScrollView by now, because it is looked up once, here.
    auto& follower = list.Add<MoreBelowSign>();
    follower.scroll = list.Get<ScrollView>();
    follower.sign = sign.GetNode();
    return sign;
}

Widget<> PagesWidget::AddPage(std::string name) const {
    // The anchors make the content as many views wide as it has pages, counting the new one. With
    // two pages present the count is 3, the content spans 0 to 3 views, and three equal shares
    // without a gap are one view each. Any other child of the content would be counted as a page
    // too.
    const auto pageCount = static_cast<float>(content.GetNode().Children().size() + 1);
    content->SetAnchors({0.f, 0.f}, {pageCount, 1.f});
    return Group(content, std::move(name)).Grow().Tall();
}

PagesWidget Pages(Node& parent) {
    const auto view = Scroller(parent, "Pages", HorizontalAxis);
    AsRow(view->Content().Owner(), 0.f);
    return {{view.Add<PageSnap>(*view), view.GetPlacement()}, Widget<>(view->Content())};
}

} // namespace Corvel::Kit
