/*
 * Builds the loading overlay as one node with a screen canvas and stores a view on it for each
 * LoadingViewType used here. The views are siblings on that canvas, so LoadingViewBase::Show can
 * bring the one it shows in front of the others by moving it last.
 */
#include "utils/loading/LoadingView.h"

#include "engine/art/Art.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "utils/loading/CloudsLoadingView.h"
#include "utils/loading/FadingLoadingViews.h"
#include "utils/loading/MaskedLoadingView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int SortingOrder = 29000;

} // namespace

Ref<LoadingView> LoadingView::Build(Node& parent) {
    using enum LoadingViewType;
    Draft root(parent, "LoadingView");
    auto& view = root->Add<LoadingView>();
    const auto canvas = ScreenCanvas(root, "Loading");
    canvas->SetSortingOrder(SortingOrder);

    view.ViewOf(Default) = DefaultLoadingView::Build(canvas, "Default", "Loading/Loading");
    view.ViewOf(ReconnectionOverlay) = DefaultLoadingView::Build(canvas, "Reconnection", "Loading/Reconnecting");
    view.ViewOf(CloudTransition) = CloudsLoadingView::Build(canvas);
    view.ViewOf(ImageTransition) = ImageLoadingView::Build(canvas);
    // The masked views share one class and differ only in name, mask and colour.
    view.ViewOf(MaskedTransition) = MaskedLoadingView::Build(canvas, "Masked", Art::Get("paint"), Tones::Neutral.shade);
    view.ViewOf(CustomMaskedTransition) =
        MaskedLoadingView::Build(canvas, "CustomMasked", Art::Get("star"), Theme::Ink);
    // With no sprite the curtain draws a round hole.
    view.ViewOf(CircularMaskedTransition) = MaskedLoadingView::Build(canvas, "Circular", nullptr, Theme::Ink);
    return root.Wake(view);
}

} // namespace Corvel
