/*
 * Offers extra bonus time for a video and reports the player's choice once the popup has closed.
 * Accept and Refuse share one flag, so the first press wins and the other does nothing until the
 * popup reopens or a failed video allows another try. The outcome waits in _accepted from the
 * press until OnClosed hands it to the caller's callback.
 */
#include "meta/bonus/ui/BonusGameRvPopupView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/bonus/BonusGameController.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/widgets/NoThanksButtonView.h"

namespace Corvel {

// For 10 seconds the number stands at full size, with the plus at 80% and the translated unit at
// 60%.
std::string BonusGameRvPopupView::FormatTime(float seconds) {
    return "<size=80%>+</size>" + Numbers::ToString(seconds) + "<size=60%>" +
           Localization::Translate("Abbreviation_seconds") + "</size>";
}

void BonusGameRvPopupView::OnWake() {
    _acceptButtonView = _acceptButton->Owner().Get<UIButtonView>();
}

void BonusGameRvPopupView::Subscribe() {
    // The flag keeps a repeated call from adding the handlers twice.
    if (std::exchange(_subscribed, true)) {
        return;
    }
    _noThanksView->Click.Subscribe(this, &BonusGameRvPopupView::Refuse);
    _acceptButton->Clicked.Subscribe(this, &BonusGameRvPopupView::Accept);
}

void BonusGameRvPopupView::Unsubscribe() {
    // OnClose and OnDispose both come here; the second call finds the flag down and returns.
    if (!std::exchange(_subscribed, false)) {
        return;
    }
    if (_noThanksView) {
        _noThanksView->Click.Unsubscribe(this, &BonusGameRvPopupView::Refuse);
    }
    if (_acceptButton) {
        _acceptButton->Clicked.Unsubscribe(this, &BonusGameRvPopupView::Accept);
    }
}

void BonusGameRvPopupView::OnOpen() {
    _accepted = false;
    _interacted = false;
    Subscribe();
    _noThanksView->SetText(Localization::Translate("NoThanks"));
    _noThanksView->Show(/*instantly=*/true);
    const auto controller = ServiceController::TryGet<BonusGameController>();
    // Without a controller the popup still opens, offering 0 seconds.
    _timeText->SetText(FormatTime(controller ? controller->AdditionalTimeForRV() : 0.f));
    _acceptButton->SetInteractable(true);
    if (const auto audio = _audioManager.TryGet()) {
        audio->Play("IngamePopup");
    }
}

void BonusGameRvPopupView::Accept() {
    if (std::exchange(_interacted, true)) {
        return;
    }
    _acceptButton->SetInteractable(false);
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    // Having no ad service counts as a failed video, so it takes the same path as one.
    if (!ads) {
        OnVideoFinished(false);
        return;
    }
    ads->ShowRv(WhileAlive(this, [this](bool success) { OnVideoFinished(success); }), Placement::bonus_game,
                _acceptButton->Owner());
}

void BonusGameRvPopupView::OnVideoFinished(bool success) {
    // A failed video closes the popup as a refusal unless RvUxImprovements is enabled, in which
    // case the popup stays open.
    if (success || !FeatureManager::Configuration().RvUxImprovements.IsEnabled()) {
        _accepted = success;
        Close();
        return;
    }
    // Another try, or a refusal, is the player's to choose.
    _acceptButton->SetInteractable(true);
    _interacted = false;
}

void BonusGameRvPopupView::Refuse() {
    if (std::exchange(_interacted, true)) {
        return;
    }
    _accepted = false;
    Close();
}

void BonusGameRvPopupView::OnClose() {
    Unsubscribe();
    if (const auto audio = _audioManager.TryGet()) {
        audio->Play("SettingsTab_Close");
    }
}

void BonusGameRvPopupView::OnClosed() {
    // PopupClosed may be empty; a caller that sets none simply hears nothing.
    if (HasData() && Data().PopupClosed) {
        Data().PopupClosed(_accepted);
    }
    UIPopupViewWith<BonusGameRvPopupData>::OnClosed();
}

void BonusGameRvPopupView::OnDispose() {
    UIPopupViewWith<BonusGameRvPopupData>::OnDispose();
    Unsubscribe();
}

} // namespace Corvel
