/*
 * Shows at most one chapter screen when the home opens and returns true if it did. The order is
 * the priority: unpaid road rewards first, then the season's introduction, then the leaderboard
 * explanation. Whatever is passed over can come up on a later check, as its condition is tested
 * afresh each time.
 */
#include "meta/chapters/ChaptersHomeAuthorityChecker.h"

#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

bool ChaptersHomeAuthorityChecker::CheckAndShow() {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    if (!chapters || !ChaptersController::Enabled()) {
        return false;
    }
    const auto ui = ServiceController::Get<UIController>();
    // Pending rewards are celebrated only in chapter mode; in another mode the check goes on to
    // the introduction.
    if (chapters->GetProgressionMode() == ProgressionMode::Chapter && chapters->PendingReward) {
        chapters->TriggerLevelCompletedSequence();
        return true;
    }
    if (chapters->ShouldAutoOpenChapter()) {
        ui->OpenScreen<ChaptersIntroScreenView>(InitMainTokenSource()).Forget();
        ChaptersIntroScreenView::TrackShown(ChaptersIntroScreenView::OpeningType::Automatic);
        return true;
    }
    if (chapters->ShouldShowInitialExplanation()) {
        ExplanationPopupData data;
        data.Origin = ExplanationPopupOrigin::Introduction;
        ui->OpenPopup<ChaptersLeaderboardExplanationPopupView>(InitMainTokenSource(), std::move(data), {.Stack = false})
            .Forget();
        return true;
    }
    return false;
}

} // namespace Corvel
