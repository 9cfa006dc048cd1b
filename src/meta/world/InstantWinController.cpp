/*
 * Opens the instant win popup, waits out its time and calls back, keeping the handle so that the
 * popup can be closed from outside.
 */
#include "meta/world/InstantWinController.h"

#include "core/services/ServiceController.h"
#include "meta/world/map/CountryInstantWinView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void InstantWinController::ShowCountryInstantWin(Action callback, CancellationToken token) {
    PlayAsync(std::move(callback), std::move(token)).Forget();
}

Task<> InstantWinController::PlayAsync(Action callback, CancellationToken token) {
    _view = co_await ServiceController::Get<UIController>()->OpenPopup<CountryInstantWinView>(token);
    // Without a view there is nothing to wait for, so the callback follows at once.
    if (_view) {
        co_await Delay(CountryInstantWinView::Seconds, token);
    }
    callback();
}

void InstantWinController::HideCountryInstantWin() {
    // Emptying the handle first makes a repeated call harmless.
    if (const auto view = std::exchange(_view, {}); view && view->IsOpen() && !view->IsClosing()) {
        view->Close();
    }
}

} // namespace Corvel
