/*
 * Builds the node trees of the two fading views, each on a root that fills its parent. The default
 * view takes its node name and caption from the caller, so one layout can serve several slots.
 */
#include "utils/loading/FadingLoadingViews.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "utils/loading/LoadingMotion.h"
#include "utils/loading/LoadingScreen.h"

namespace Corvel {

using namespace Kit;

Ref<DefaultLoadingView> DefaultLoadingView::Build(Node& parent, std::string name, std::string term) {
    Draft root(parent, std::move(name));
    auto& view = Place(root).Fill().Add<DefaultLoadingView>();
    Dimmer(root);
    const auto card = Panel(root).Size(560.f, 600.f).At(Anchor::Center);
    Place(HoppingMascot::Build(card, 240.f)->Owner()).At(Anchor::Top, 0.f, 130.f);
    Kit::Text(card, std::move(term), 58.f).Dock(Anchor::Bottom, 80.f, 112.f, Theme::Margin);
    Place(PaintDots::Build(card)->Owner()).At(Anchor::Bottom, 0.f, 52.f);
    return view;
}

Ref<ImageLoadingView> ImageLoadingView::Build(Node& parent) {
    Draft root(parent, "Image");
    auto& view = Place(root).Fill().Add<ImageLoadingView>();
    // Built before the picture, which has to lie over the title.
    LoadingScreen::Build(root);
    view._transitionImage = Make<Image>(root, "Picture").Fill();
    // Off until SetImage brings a sprite, so that the title shows at first.
    view._transitionImage->SetEnabled(false);
    return view;
}

} // namespace Corvel
