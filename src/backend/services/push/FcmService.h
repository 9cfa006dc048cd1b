#pragma once

#include "backend/client/package/BackendEvent.h"
#include "backend/services/push/FcmTokenLifecycle.h"
#include "backend/services/push/IPushMessaging.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/services/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

enum class FcmError { Success, Disabled, NotReady, TokenUnavailable, InvalidArgument, Cancelled, RequestFailed };

using FcmResult = Sdk::Result<FcmError>;

/// Connects the platform's push messaging, once that is up, to the backend and to the game. Nothing here throws.
class FcmService final : public Object, public Sdk::IDisposable {
public:
    FcmService(Ref<GrpcFcmClient> client, Handle<NakamaApiService> api, bool enabled, bool deferUntilOptIn);

    GuardedEvent<FcmStatus> StatusChanged{"StatusChanged"};
    /// Opened notifications included.
    GuardedEvent<FcmMessage> MessageReceived{"MessageReceived"};

    /// The first subscriber is handed the latest one that was opened before it came.
    void SubscribeToNotificationOpened(Object* owner, const std::function<void(const FcmMessage&)>& handler);

    bool IsReady() const { return _client->IsReady() && _hooked; }
    FcmStatus Status() const;
    // For diagnostics.

    /// Callers share one attempt. After a failure the next call makes another.
    Task<FcmResult> EnablePushAsync();
    Task<FcmResult> RequestPermissionAsync();
    Task<FcmResult> NotificationConsumed(std::string messageId, std::int64_t openedUnix,
                                         FcmConsumptionType consumptionType, CancellationToken token = {});
    void Dispose() override;

private:
    Task<> EnableInBackgroundAsync();
    Task<FcmResult> HookWhenPlatformReadyAsync();
    Task<> WaitForPlatformAsync();
    Task<> FetchInitialTokenAsync();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const FcmMessage& message);
    void RaiseStatusChanged();

    Ref<GrpcFcmClient> _client;
    Ref<FcmTokenLifecycle> _lifecycle;
    std::shared_ptr<IPushMessaging> _platform;
    CancellationSource _lifetime;
    bool _enabled;
    bool _hooked = false;
    std::optional<Task<FcmResult>> _hookTask;
    GuardedEvent<FcmMessage> _notificationOpened{"NotificationOpened"};
    bool _hasOpenedSubscriber = false;
    std::optional<FcmMessage> _pendingNotificationOpened;
    FcmStatus _lastStatus;
    std::string _lastError = "none";
    std::string _hookStage = "not started";
    int _probeCount = 0;
};

} // namespace Corvel::Backend
