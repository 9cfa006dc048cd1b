/*
 * Passes a message to the shared ToastController and adds a shake and haptic feedback if the
 * button was given a lock icon. A localized message falls back on the text from the constructor
 * and then takes the same path.
 */
#include "ui/toasts/ToasterButtonView.h"

#include "core/services/ServiceController.h"
#include "engine/text/Localization.h"
#include "ui/components/UIFeedback.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

ToasterButtonView::ToasterButtonView(Handle<Node> lockIcon, std::string toastMessageFallback, HapticGroups hapticGroup)
    : _toastMessageFallback(std::move(toastMessageFallback)), _hapticGroup(hapticGroup) {
    if (lockIcon) {
        _lock.SetIcon(*lockIcon);
    }
}

void ToasterButtonView::ShowToast(std::string_view message) {
    ServiceController::Get<ToastController>()->Show(message);
    // Without an icon the toast is the whole answer.
    if (_lock.HasIcon()) {
        _lock.Play();
        UIFeedback::Play(_hapticGroup, "Tap_Locked");
    }
}

void ToasterButtonView::ShowLocalizedToast(std::string_view localizationKey) {
    ShowToast(Localization::TranslateOr(localizationKey, _toastMessageFallback));
}

} // namespace Corvel
