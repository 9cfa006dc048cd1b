#include "meta/chapters/season/ChaptersExplanationPopupView.h"

#include "engine/data/Enum.h"
#include "engine/scene/Template.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// The dimmed space around the panel closes it too.
Handle<UIButtonView> OverlayButton(const PopupFrame& popup) {
    const Handle<UIButtonView> overlay = AsButton(popup.dimmer);
    overlay->SetIsScaled(false);
    return overlay;
}

} // namespace

// The season

Ref<ChaptersExplanationPopupView> ChaptersExplanationPopupView::Build(Node& parent) {
    Draft root(parent, "ChaptersExplanation");
    auto& view = root->Add<ChaptersExplanationPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Chapters/explanation_title");
    view._overlayButton = OverlayButton(popup);
    view._sequence =
        ChaptersExplanationSequence::Build(popup, {{{"PNT", "Chapters/explanation_paint", Tones::Pink},
                                                    {"map", "Chapters/explanation_road", Tones::Mint},
                                                    {"gift", "Chapters/explanation_rewards", Tones::Reward}}});
    view._closeButton = CloseButton(popup);
    return root.Wake(view);
}

void ChaptersExplanationPopupView::OnWake() {
    _closeButton->Click.Subscribe(this, &ChaptersExplanationPopupView::OnCloseClicked);
    _overlayButton->Click.Subscribe(this, &ChaptersExplanationPopupView::OnCloseClicked);
}

void ChaptersExplanationPopupView::OnOpen() {
    TrackingHelper::TrackShow("chapters_explanation");
}

void ChaptersExplanationPopupView::OnOpened() {
    _sequence->Kill();
    _sequence->WarmupAnimation();
    _sequence->AnimateAppearance();
}

void ChaptersExplanationPopupView::OnClosed() {
    _sequence->Kill();
}

void ChaptersExplanationPopupView::OnCloseClicked() {
    Close();
}

// The stadium's leaderboard

Ref<ChaptersLeaderboardExplanationPopupView> ChaptersLeaderboardExplanationPopupView::Build(Node& parent) {
    Draft root(parent, "ChaptersLeaderboardExplanation");
    auto& view = root->Add<ChaptersLeaderboardExplanationPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Chapters/leaderboard_explanation_title");
    view._overlayButton = OverlayButton(popup);
    view._sequence = ChaptersExplanationSequence::Build(
        popup, {{{"trophy", "Chapters/leaderboard_explanation_play", Tones::Reward},
                 {"PNT", "Chapters/leaderboard_explanation_score", Tones::Pink},
                 {"world", "Chapters/leaderboard_explanation_rank", Tones::Neutral}}});
    view._closeButton = CloseButton(popup);
    return root.Wake(view);
}

void ChaptersLeaderboardExplanationPopupView::OnWake() {
    _closeButton->Click.Subscribe(this, &ChaptersLeaderboardExplanationPopupView::OnCloseClicked);
    _overlayButton->Click.Subscribe(this, &ChaptersLeaderboardExplanationPopupView::OnCloseClicked);
}

void ChaptersLeaderboardExplanationPopupView::Initialize(const ExplanationPopupData& data) {
    TrackingHelper::TrackShow("chapters_leaderboard_explanation", {{"source", Enum::Name(data.Origin)}});
}

void ChaptersLeaderboardExplanationPopupView::OnOpened() {
    _sequence->Kill();
    _sequence->WarmupAnimation();
    _sequence->AnimateAppearance();
}

void ChaptersLeaderboardExplanationPopupView::OnClosed() {
    _sequence->Kill();
}

void ChaptersLeaderboardExplanationPopupView::OnCloseClicked() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MarkInitialExplanationShown();
    }
    Close();
}

} // namespace Corvel
