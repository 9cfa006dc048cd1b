/*
 * Fills a popup with three steps about the leaderboard, reports where it was opened from and
 * records that it was seen. The steps play once the popup has opened and stop once it has closed.
 * The cross and the dimmer share one handler, so either way out leaves the same record.
 */
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"

#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/scene/Template.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<ChaptersLeaderboardExplanationPopupView> ChaptersLeaderboardExplanationPopupView::Build(Node& parent) {
    Draft root(parent, "ChaptersLeaderboardExplanation");
    auto& view = root->Add<ChaptersLeaderboardExplanationPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Chapters/leaderboard_explanation_title");
    // Stored before the view wakes, since OnWake subscribes to these buttons.
    view._parts = ChaptersExplanationSequence::BuildInPopup(
        popup, {{{"trophy", "Chapters/leaderboard_explanation_play", Tones::Reward},
                 {"PNT", "Chapters/leaderboard_explanation_score", Tones::Pink},
                 {"world", "Chapters/leaderboard_explanation_rank", Tones::Neutral}}});
    return root.Wake(view);
}

void ChaptersLeaderboardExplanationPopupView::OnWake() {
    ChaptersExplanationSequence::OnEitherClose(_parts, this, &ChaptersLeaderboardExplanationPopupView::OnCloseClicked);
}

void ChaptersLeaderboardExplanationPopupView::Initialize(const ExplanationPopupData& data) {
    // Reported here because the origin arrives with the popup's data.
    TrackingHelper::TrackShow("chapters_leaderboard_explanation", {{"source", Enum::Name(data.Origin)}});
}

void ChaptersLeaderboardExplanationPopupView::OnOpened() {
    _parts.sequence->Replay();
}

void ChaptersLeaderboardExplanationPopupView::OnClosed() {
    _parts.sequence->Kill();
}

void ChaptersLeaderboardExplanationPopupView::OnCloseClicked() {
    // The popup still closes when the chapters service is not there; only the mark is left out.
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MarkInitialExplanationShown();
    }
    Close();
}

} // namespace Corvel
