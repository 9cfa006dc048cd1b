/*
 * Gates the start of a game on the device's connection and polls that connection while tracking
 * runs. TryStartGame and the polling loop both end up in ShowPopup, which picks between the system
 * dialog and the game's own popup; HideInGamePopup takes down either. Two flags carry the state
 * between looks: whether the last look found a connection, and whether a popup is up. Listeners
 * hear of changes through the events, while the registered callbacks run only where playCallback
 * is true.
 */
#include "meta/home/flightmode/FlightModeController.h"

#include "engine/net/Reachability.h"
#include "features/FeatureManager.h"
#include "meta/home/config/FlightModeConfig.h"
#include "meta/home/config/FlightModeNativePopupConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/widgets/ModalDialog.h"

#include <utility>

namespace Corvel {

namespace {

// Seconds between two looks at the connection.
constexpr float InGameOnlineCheck = 3.f;
constexpr float InGameOfflineCheck = 1.f;

const FlightModeConfig& Config() {
    return FeatureManager::Configuration().PlaneModeBlocker.Config();
}

/// By value, since a callback may replace itself.
void Run(Action callback) {
    if (callback) {
        callback();
    }
}

} // namespace

// The device's connection, as on a phone: a server of a friend's that has gone away stops nobody playing.
bool FlightModeController::HasInternet() {
    return Reachability::HasNetwork();
}

bool FlightModeController::IsNative() {
    return FeatureManager::Configuration().FlightModeNativePopup.IsEnabled();
}

bool FlightModeController::IsNativeV2() {
    return IsNative() && FeatureManager::Configuration().FlightModeNativePopup.Config().UseV2;
}

// Initialization is tested first, so the configuration is not read before it is there. With
// AllowedGames at 3, a game count of 0 to 2 leaves the feature inactive, and CanStartGame then
// answers true even offline.
bool FlightModeController::IsFeatureActive() const {
    return FeatureManager::IsInitialized() && Config().FlightModeEnabled && Config().InGamePopupEnabled &&
           AnalyticsHelper::GetGameCount() >= Config().AllowedGames;
}

bool FlightModeController::TryStartGame(const Action& onStart) {
    if (!CanStartGame()) {
        ShowInGamePopup();
        return false;
    }
    Run(onStart);
    return true;
}

void FlightModeController::ShowPopup(bool playCallback) {
    // While offline the tracker calls this again after each look, so the flag turns the repeats
    // into no-ops: no second popup, event or tracking call.
    if (std::exchange(_isInGamePopupOpen, true)) {
        return;
    }
    if (IsNativeV2()) {
        _nativePopupsV2.ShowBlocker(WhileAlive(this, [this] { OnClickClose(); }));
    } else {
        ShowOwnPopup();
    }
    if (playCallback) {
        Run(_onInGameDisconnection);
    }
    PopupUpdated.Raise(true);
    TrackingHelper::TrackShow("plane_mode_blocker");
}

void FlightModeController::ShowOwnPopup() {
    ModalDialogSpec spec = NativePopupsV2::Describe(WhileAlive(this, [this] { OnClickClose(); }));
    if (!IsNative()) {
        spec.Art = "signal";
    }
    _activePopup = ModalDialog::Build(Owner(), spec);
}

void FlightModeController::HideInGamePopup(bool playCallback) {
    if (!std::exchange(_isInGamePopupOpen, false) && IsNative()) {
        return;
    }
    // Both kinds are taken down without asking which was shown; the one that is not up is simply
    // empty.
    _nativePopupsV2.HideBlocker();
    if (const Handle<ModalDialog> popup = std::exchange(_activePopup, nullptr)) {
        popup->Dismiss();
    }
    if (playCallback) {
        Run(_onInGameReconnection);
    }
    PopupUpdated.Raise(false);
}

void FlightModeController::OnClickClose() {
    HideInGamePopup(/*playCallback=*/true);
    // So that a connection which is still missing is noticed afresh.
    _isCurrentlyOnline = true;
    if (!IsNative()) {
        StartConnectionTracking();
    }
}

void FlightModeController::StartConnectionTracking() {
    InGameDisconnectionTracker(InitMainTokenSource()).Forget();
}

void FlightModeController::RegisterToInGameDisconnection(Action onDisconnected, Action onReconnected) {
    if (!IsFeatureActive()) {
        return;
    }
    _onInGameDisconnection = std::move(onDisconnected);
    _onInGameReconnection = std::move(onReconnected);
    StartConnectionTracking();
}

void FlightModeController::UnregisterFromInGameDisconnection() {
    if (!FeatureManager::IsInitialized() || !Config().InGamePopupEnabled) {
        return;
    }
    // The popup goes while the callbacks are still set, but without running them, since the
    // listener is leaving.
    HideInGamePopup(/*playCallback=*/false);
    StopConnectionTracking();
    _onInGameDisconnection = nullptr;
    _onInGameReconnection = nullptr;
}

Task<> FlightModeController::InGameDisconnectionTracker(CancellationToken token) {
    // The loop has no exit of its own: it runs until its token is cancelled.
    while (true) {
        const bool isUrgent = co_await CheckConnection(token);
        co_await Delay(isUrgent ? InGameOfflineCheck : InGameOnlineCheck, token);
    }
}

/// True when the connection is known to be lost. The first look that misses it only tells the listeners.
Task<bool> FlightModeController::CheckConnection(CancellationToken token) {
    // The exchange stores the new look and tests the previous one. Losing the connection at 0 s
    // raises the event and returns false, so the next look comes at 3 s and shows the popup; with
    // V2, two more tries of 1 s each come first, putting it at 5 s. From then on looks are 1 s
    // apart until the connection is back.
    if (std::exchange(_isCurrentlyOnline, HasInternet())) {
        if (!_isCurrentlyOnline) {
            OnInGameDisconnection.Raise();
        }
        co_return false;
    }
    if (!_isCurrentlyOnline && !_isInGamePopupOpen && IsNativeV2()) {
        _isCurrentlyOnline = co_await GameDisconnectionRetry(token);
    }
    if (!_isCurrentlyOnline) {
        ShowPopup(/*playCallback=*/false);
        co_return true;
    }
    OnInGameReconnection.Raise();
    if (_isInGamePopupOpen) {
        HideInGamePopup(/*playCallback=*/true);
    }
    co_return false;
}

Task<bool> FlightModeController::GameDisconnectionRetry(CancellationToken token) {
    for (int attempt = 0; attempt < NativePopupsV2::DisconnectRetryCount; ++attempt) {
        co_await Delay(InGameOfflineCheck, token);
        if (HasInternet()) {
            co_return true;
        }
    }
    co_return false;
}

} // namespace Corvel
