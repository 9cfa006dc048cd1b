#include "ui/toasts/GeneralToastView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

using namespace Kit;

Ref<GeneralToastView> GeneralToastView::Build(Node& parent) {
    // It stays inactive until it has something to say.
    Draft root(parent, "Toast");
    auto& view = Place(root).Fill().Add<GeneralToastView>();
    view._from = Group(root, "From").Size(0.f).On(Anchor::Center, 0.f, -60.f);
    view._to = Group(root, "To").Size(0.f).On(Anchor::Center, 0.f, 120.f);

    auto body = Box(root, Theme::Ink.WithAlpha(0.94f), Theme::Corner).Named("Body").Width(1000.f).On(Anchor::Center);
    AsColumn(body, 12.f, Insets::Sides(48.f, 36.f));
    body.HugHeight();
    Frame(body, Colors::White.WithAlpha(0.35f), Theme::Corner, 5.f);
    view._content = body.Add<CanvasGroup>();
    // Its lines even out, so that no word or half a quoted name is left alone under the rest.
    view._text = Paragraph(body, {}, 50.f).Tint(Colors::White);
    view._text->SetBalancedLines(true);
    const auto stars = Amount(body, "star", {}, 60.f);
    view._starGroup = stars;
    view._starLabel = stars.label;
    return view;
}

Ref<ToastController> ToastController::Build(Node& parent) {
    const auto root = Group(parent, "Toasts").Lift(DefaultOrderInLayer);
    auto& controller = root.Add<ToastController>();
    controller._canvas = root;
    controller._generalToastView = GeneralToastView::Build(root);
    return controller;
}

} // namespace Corvel
