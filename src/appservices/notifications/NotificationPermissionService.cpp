/*
 * Keeps a stored answer to whether notifications are allowed and brings it in line with the
 * system's. SyncWithOsStatus runs at start and whenever the game regains focus, while
 * TryRequestAuthorization starts the prompt when no answer is stored. Both end in Store, which
 * writes the state before it raises the change event. The in-flight flag keeps the two apart, so
 * an open prompt is neither doubled nor overtaken by a sync.
 */
#include "appservices/notifications/NotificationPermissionService.h"

#include "appservices/notifications/NotificationPlatform.h"
#include "core/storage/PreferencesSaver.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Application.h"
#include "sdk/analytics/TrackingHelper.h"

namespace Corvel {

namespace {

// Calling an empty std::function throws, and callers may pass one.
void Call(const NotificationPermissionService::Callback& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

void NotificationPermissionService::OnServiceInitialize() {
    Application::FocusChanged().Subscribe(this, &NotificationPermissionService::OnApplicationFocusChanged);
    SyncWithOsStatus();
}

void NotificationPermissionService::OnDispose() {
    Application::FocusChanged().Unsubscribe(this, &NotificationPermissionService::OnApplicationFocusChanged);
}

NotificationAuthorizationState NotificationPermissionService::AuthorizationState() const {
    // Just the sign counts, which matches the enum values that Store writes; 0 means that no
    // answer is stored.
    const int stored = Preferences::GetInt(NotificationAuthorizationKey);
    return stored > 0   ? NotificationAuthorizationState::Granted
           : stored < 0 ? NotificationAuthorizationState::Denied
                        : NotificationAuthorizationState::Unknown;
}

void NotificationPermissionService::OnApplicationFocusChanged(bool hasFocus) {
    if (hasFocus) {
        SyncWithOsStatus();
    }
}

std::optional<bool> NotificationPermissionService::TryReadOsPermission() {
    switch (NotificationPlatform::Get().PermissionStatus()) {
    case OsNotificationPermission::Allowed:
        return true;
    case OsNotificationPermission::Denied:
    case OsNotificationPermission::DeniedDontAskAgain:
    case OsNotificationPermission::NotificationsBlockedForApp:
        return false;
    // Neither status is an answer yet, so the empty result leaves the stored state alone.
    case OsNotificationPermission::NotRequested:
    case OsNotificationPermission::RequestPending:
        break;
    }
    return std::nullopt;
}

void NotificationPermissionService::SyncWithOsStatus() {
    // Closing the prompt may bring the focus back before the flow sees the answer. A sync at that
    // point would store it without the prompt's tracking event and announce a grant that the flow
    // then announces again.
    if (_requestInFlight) {
        return;
    }
    const std::optional<bool> allowed = TryReadOsPermission();
    if (!allowed) {
        return;
    }
    // A grant in the system's settings overrides a stored refusal, but a system refusal replaces
    // just a stored grant. Unknown stays Unknown, so CanAskForAuthorization still answers true.
    const NotificationAuthorizationState state = AuthorizationState();
    if (*allowed && state != NotificationAuthorizationState::Granted) {
        MarkGranted(/*trackAsPromptAccepted=*/false);
        OnAuthorizationGranted.Raise();
    } else if (!*allowed && state == NotificationAuthorizationState::Granted) {
        MarkDenied(/*trackAsPromptDenied=*/false);
    }
}

void NotificationPermissionService::TryRequestAuthorization(Callback onGranted, Callback onComplete) {
    if (IsDisposed()) {
        return;
    }
    const NotificationAuthorizationState state = AuthorizationState();
    if (state == NotificationAuthorizationState::Granted) {
        Call(onGranted);
        Call(onComplete);
        return;
    }
    // A call made while a prompt is open gets its completion at once, and its onGranted is dropped
    // even if the player then allows. OnAuthorizationGranted is still raised for subscribers.
    if (state == NotificationAuthorizationState::Denied || _requestInFlight) {
        Call(onComplete);
        return;
    }
    RequestAuthorizationFlow(std::move(onGranted), std::move(onComplete), LifetimeToken()).Forget();
}

Task<> NotificationPermissionService::RequestAuthorizationFlow(Callback onGranted, Callback onComplete,
                                                               CancellationToken token) {
    // Set before the first await, so calls and syncs during the prompt see it.
    _requestInFlight = true;
    TrackingHelper::TrackShow("notification_perm_request");
    try {
        const bool allowed = co_await RequestAuthorizationAsync(token);
        // Once the service's lifetime has ended, the answer is neither stored nor announced,
        // though onComplete still runs below.
        if (!token.IsCancelled()) {
            if (allowed) {
                // The state is stored before the callback because callbacks read it:
                // LocalNotificationManager schedules from onGranted and would skip each reminder
                // if HasAuthorization were still false.
                MarkGranted(/*trackAsPromptAccepted=*/true);
                Call(onGranted);
                OnAuthorizationGranted.Raise();
            } else {
                MarkDenied(/*trackAsPromptDenied=*/true);
            }
        }
    } catch (...) {
        // The flag is cleared before onComplete, so that callback may ask again. Left set after a
        // failure, it would block later requests and syncs.
        _requestInFlight = false;
        Call(onComplete);
        throw;
    }
    _requestInFlight = false;
    Call(onComplete);
}

Task<bool> NotificationPermissionService::RequestAuthorizationAsync(CancellationToken token) {
    const auto request = NotificationPlatform::Get().RequestPermission();
    // The lambda holds its own share of the request, which stays alive while it is polled. Any
    // status other than pending ends the wait, and just Allowed counts as a yes.
    co_await WaitUntil([request] { return request->Status() != OsNotificationPermission::RequestPending; }, token);
    co_return request->Status() == OsNotificationPermission::Allowed;
}

Task<> NotificationPermissionService::TryRequestAuthorizationDelayed(float delaySeconds, Callback onGranted) {
    if (IsDisposed()) {
        co_return;
    }
    const CancellationToken token = InitMainTokenSource();
    co_await Delay(delaySeconds, token);
    TryRequestAuthorization(std::move(onGranted), {});
}

void NotificationPermissionService::MarkGranted(bool trackAsPromptAccepted) {
    // The empty event name keeps changes found by a sync out of the prompt's statistics.
    Store(NotificationAuthorizationState::Granted, trackAsPromptAccepted ? "notification_perm_accepted" : "");
}

void NotificationPermissionService::MarkDenied(bool trackAsPromptDenied) {
    Store(NotificationAuthorizationState::Denied, trackAsPromptDenied ? "notification_perm_denied" : "");
}

void NotificationPermissionService::Store(NotificationAuthorizationState state, std::string_view trackedEvent) {
    Preferences::SetInt(NotificationAuthorizationKey, static_cast<int>(state));
    if (!trackedEvent.empty()) {
        TrackingHelper::TrackCustom(trackedEvent);
    }
    PreferencesSaver::Save();
    OnAuthorizationStateChanged.Raise();
}

} // namespace Corvel
