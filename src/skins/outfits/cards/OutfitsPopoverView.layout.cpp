#include "skins/outfits/cards/OutfitsPopoverView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "skins/outfits/cards/OutfitsCardView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<OutfitsPopoverView> OutfitsPopoverView::Build(Node& parent) {
    Draft root(parent, "OutfitsPopover");
    // Over the navigation bar, which the panel slides up across.
    Place(root).Fill().Lift(UISortingOrder::NavBar + 1);
    const auto panel = Panel(root).Dock(Anchor::Bottom, PanelHeight);
    auto& view = panel.Add<OutfitsPopoverView>();
    view._panelRectTransform = &panel.GetRect();
    Box(panel, Theme::Groove, 6.f).Size(140.f, 12.f).At(Anchor::Top, 0.f, 18.f);

    // The sheet runs the window's width; what it holds keeps to a phone's width in the middle.
    const auto page = Page(panel);
    const auto heading = Row(page).At(Anchor::Top, 0.f, 50.f).Width(Theme::ScreenWidth - 2.f * Theme::Margin);
    view._outfitsTitle = Kit::Text(heading, {}, Theme::BodyText).Align(Anchor::Left).Grow();
    const auto count = Pill(heading, "shirt", {}, 70.f);
    view._countText = count.label;

    const auto scroll = ScrollRow(page, 30.f, Insets::Sides(Theme::Margin, 20.f)).Fill({.bottom = 40.f, .top = 150.f});
    view._outfitsScrollRect = scroll;
    view._outfitsCardContainer = scroll.content;
    return root.Wake(view);
}

} // namespace Corvel
