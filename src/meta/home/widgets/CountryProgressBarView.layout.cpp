/*
 * Builds the node tree that the view animates and fills: a root carrying the component, a body
 * inside it, and under the body the title and the bar, with the tilted flag frame attached to the
 * bar.
 */
#include "meta/home/widgets/CountryProgressBarView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<CountryProgressBarView> CountryProgressBarView::Build(Node& parent) {
    Draft root(parent, "CountryProgress");
    auto& view = Place(root).Size(680.f, 200.f).Add<CountryProgressBarView>();
    const auto body = Group(root, "Body");
    view._body = body;
    // Narrower than the bar's row: the meta buttons beside it (and their badges) stay clear of a long name.
    view._countryName = Title(body, {}, 100.f).Named("Country").Dock(Anchor::Top, 124.f, 0.f, 60.f);

    const auto bar = Bar(body, Tones::Danger, Ground::Color, 64.f).Width(500.f).At(Anchor::Bottom, 30.f, 4.f);
    view._progressFill = bar.fill;
    view._progressText = bar.label;

    const auto frame = Box(bar, Theme::Ink, 16.f).Named("Flag").Size(104.f, 82.f).On(Anchor::Left, -42.f).Tilt(6.f);
    view._flagFrame = frame;
    view._flagImage = Icon(Group(frame).Fill(8.f).Clip(9.f), {}).Fill();
    // Comes last, once all six node and widget handles that the view's methods use have been
    // assigned.
    return root.Wake(view);
}

} // namespace Corvel
