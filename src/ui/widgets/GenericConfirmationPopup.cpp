/*
 * Fills the popup from its data and reports the player's answer at most once per Initialize. Both
 * buttons lead to Answer, which calls back before it closes the popup.
 */
#include "ui/widgets/GenericConfirmationPopup.h"

#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/capture/UIPopupBackgroundBlit.h"
#include "ui/kit/parts/KeyShortcut.h"

namespace Corvel {

void GenericConfirmationPopup::OnWake() {
    _confirmButton->Click.Subscribe(this, [this] { Answer(true); });
    _cancelButton->Click.Subscribe(this, [this] { Answer(false); });
}

void GenericConfirmationPopup::Initialize(const GenericConfirmationPopupData& data) {
    // Lets the same popup report again when it is given a new question.
    _resultReported = false;
    const auto show = [&](Label& label, const std::string& text) {
        label.SetText(data.LocalizeText ? Localization::Translate(text) : text);
    };
    show(*_title, data.Title);
    show(*_body, data.Body);
    show(*_confirmText, data.ConfirmText);
    show(*_cancelText, data.CancelText);
    // Exactly one of the two Escape shortcuts is on at a time.
    _escapeConfirms->SetEnabled(data.EscapeConfirms);
    _escapeCancels->SetEnabled(!data.EscapeConfirms);
    // Set before the popup opens, when the picture would be taken.
    _stillPicture->SetEnabled(!data.ShowsLiveGame);
}

void GenericConfirmationPopup::Answer(bool confirmed) {
    // The flag is set by the first answer even without a callback; a second click only reaches
    // Close.
    if (!std::exchange(_resultReported, true) && Data().ResultCallback) {
        Data().ResultCallback(confirmed);
    }
    Close();
}

} // namespace Corvel
