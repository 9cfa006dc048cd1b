/*
 * Fills a popup with three steps that explain the season and ties their animation to the popup's
 * life. Build stores the parts, OnWake connects the cross and the dimmer to one handler, and the
 * steps play once the popup has opened and stop once it has closed.
 */
#include "meta/chapters/season/ChaptersExplanationPopupView.h"

#include "engine/scene/Template.h"
#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<ChaptersExplanationPopupView> ChaptersExplanationPopupView::Build(Node& parent) {
    Draft root(parent, "ChaptersExplanation");
    auto& view = root->Add<ChaptersExplanationPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Chapters/explanation_title");
    // The parts have to be stored before the view wakes, because OnWake subscribes to their
    // buttons.
    view._parts =
        ChaptersExplanationSequence::BuildInPopup(popup, {{{"PNT", "Chapters/explanation_paint", Tones::Pink},
                                                           {"map", "Chapters/explanation_road", Tones::Mint},
                                                           {"gift", "Chapters/explanation_rewards", Tones::Reward}}});
    return root.Wake(view);
}

void ChaptersExplanationPopupView::OnWake() {
    ChaptersExplanationSequence::OnEitherClose(_parts, this, &ChaptersExplanationPopupView::OnCloseClicked);
}

void ChaptersExplanationPopupView::OnOpen() {
    TrackingHelper::TrackShow("chapters_explanation");
}

void ChaptersExplanationPopupView::OnOpened() {
    _parts.sequence->Replay();
}

void ChaptersExplanationPopupView::OnClosed() {
    // Stops a sequence the player cut short, so its callbacks do not go on in a closed popup.
    _parts.sequence->Kill();
}

void ChaptersExplanationPopupView::OnCloseClicked() {
    Close();
}

} // namespace Corvel
