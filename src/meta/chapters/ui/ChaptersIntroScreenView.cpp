#include "meta/chapters/ui/ChaptersIntroScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "economy/header/HeaderView.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/home/HomeController.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

constexpr float HeaderSlideSeconds = 0.2f;
constexpr float VibrationSeconds = 0.7f;

} // namespace

void ChaptersIntroScreenView::TrackShown(OpeningType trigger) {
    TrackingHelper::TrackChapterIntroOpened(trigger == OpeningType::Automatic ? "Automatic" : "Manual");
}

void ChaptersIntroScreenView::OnOpen() {
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSlideSeconds);
    }
    _closeButton->Click.Subscribe(this, &ChaptersIntroScreenView::OnCloseButtonClick);
    _infoButton->Click.Subscribe(this, &ChaptersIntroScreenView::OnInfoButtonClick);
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play("ConfettiBig");
    }
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->PlayDuration(VibrationSeconds);
    }
}

void ChaptersIntroScreenView::OnClose() {
    _closeButton->Click.UnsubscribeAll(this);
    _infoButton->Click.UnsubscribeAll(this);
}

void ChaptersIntroScreenView::OnCloseButtonClick() {
    const auto chapters = ServiceController::Get<ChaptersController>();
    chapters->MarkChapterModeEntered();
    TrackingHelper::TrackChapterIntroClosed();
    chapters->SwapToMode(ProgressionMode::Chapter);
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::IntroScreen);
}

void ChaptersIntroScreenView::OnInfoButtonClick() {
    UiController->OpenPopup<ChaptersExplanationPopupView>(OpenToken()).Forget();
}

} // namespace Corvel
