/*
 * Builds a tap area over the whole parent with the decline link above it. Both lead to one
 * handler, so a tap beside the words declines too.
 */
#include "ui/widgets/NoThanksView.h"

#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<NoThanksView> NoThanksView::Build(Node& parent) {
    Draft root(parent, "NoThanks");
    auto& view = Place(root).Fill().Add<NoThanksView>();

    view._backgroundButton = Blocker(root, "Background").Add<Button>();
    view._backgroundButton->Clicked.Subscribe(&view, &NoThanksView::OnNoThanksPressed);

    const auto words = LinkButton(root, "Decline", "NoThanks").At(Anchor::Bottom, 0.f, 200.f);
    words->Clicked.Subscribe(&view, &NoThanksView::OnNoThanksPressed);
    // OnNoThanksPressed plays the tap feedback itself when PlayFeedbacks is set.
    words.GetNode().Get<UIButtonView>()->SetPlayAudioOnClick(false);
    view._noThanksButton = words.GetNode().GetOrAdd<CanvasGroup>();
    view._text = words.label;

    // Locked before waking, as the delay begun in OnEnable is what unlocks them.
    view.SetInteractive(false);
    return root.Wake(view);
}

} // namespace Corvel
