/*
 * Owns the system dialog for a missing connection and supplies the texts that FlightModeController
 * also uses for its own popup.
 */
#include "meta/home/flightmode/NativePopupsV2.h"

#include "engine/text/Localization.h"

#include <utility>

namespace Corvel {

ModalDialogSpec NativePopupsV2::Describe(Action onRetry) {
    return {
        .Title = Localization::TranslateOr("NoInternetConnection", "No internet connection"),
        .Message = Localization::TranslateOr("NoInternetConnectionDescLong",
                                             "An active connection is required to play Corvel. Please check your "
                                             "network settings and try again."),
        .Choices = {{"Retry", Localization::TranslateOr("Retry", "Retry"), std::move(onRetry), /*KeepsOpen=*/true}}};
}

// While a dialog is held, a new onRetry is dropped and the first one stays in use. The retry
// choice keeps the dialog open, so HideBlocker has to take it down.
void NativePopupsV2::ShowBlocker(Action onRetry) {
    if (!_activeAlert) {
        _activeAlert = ModalDialog::Show(Describe(std::move(onRetry)));
    }
}

void NativePopupsV2::HideBlocker() {
    if (const Handle<ModalDialog> alert = std::exchange(_activeAlert, nullptr)) {
        alert->Dismiss();
    }
}

} // namespace Corvel
