#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Event.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Corvel {

enum class NotificationAuthorizationState { Denied = -1, Unknown = 0, Granted = 1 };

/// The one place that knows whether the player lets the game post notifications. It asks the system only when a
/// caller wants it to, never again after a refusal, and follows what the player changes in the system's settings.
class NotificationPermissionService final : public AsyncService {
public:
    using Callback = std::function<void()>;

    /// Kept in the preference store itself, outside the save store's index.
    static constexpr std::string_view NotificationAuthorizationKey = "Local_Notification_Authorization";

    Event<> OnAuthorizationGranted;
    /// After every change of the stored state.
    Event<> OnAuthorizationStateChanged;

    void OnServiceInitialize() override;

    NotificationAuthorizationState AuthorizationState() const;
    bool HasAuthorization() const { return AuthorizationState() == NotificationAuthorizationState::Granted; }
    bool CanAskForAuthorization() const { return AuthorizationState() != NotificationAuthorizationState::Denied; }

    /// Either callback may be empty. A disposed service calls neither.
    void TryRequestAuthorization(Callback onGranted, Callback onComplete);
    /// Only the latest delayed request survives its wait, which counts real time.
    Task<> TryRequestAuthorizationDelayed(float delaySeconds, Callback onGranted);

private:
    void OnDispose() override;
    void OnApplicationFocusChanged(bool hasFocus);
    void SyncWithOsStatus();
    static std::optional<bool> TryReadOsPermission();
    Task<> RequestAuthorizationFlow(Callback onGranted, Callback onComplete, CancellationToken token);
    static Task<bool> RequestAuthorizationAsync(CancellationToken token);
    void MarkGranted(bool trackAsPromptAccepted);
    void MarkDenied(bool trackAsPromptDenied);
    /// Sends the event, unless it is empty, and tells the subscribers.
    void Store(NotificationAuthorizationState state, std::string_view trackedEvent);

    bool _requestInFlight = false;
};

} // namespace Corvel
