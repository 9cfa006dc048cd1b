#include "backend/services/push/FcmService.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/services/push/FcmVerboseLoggingPrefs.h"
#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

using PushError = Sdk::Error<FcmError>;
using Prefs = FcmVerboseLoggingPrefs;

constexpr float ProbeIntervalSeconds = 0.5f;
constexpr int ProbesPerWarning = 20;

bool Probe(const IPushMessaging& platform) {
    try {
        return platform.IsInitialized();
    } catch (const std::exception&) {
        return false;
    }
}

PushError RequestFailed(const std::exception_ptr& thrown) {
    NakamaLogger::Fcm().Warn("FCM request failed (best effort): " + Log::Describe(thrown));
    return {FcmError::RequestFailed, thrown};
}

std::string Describe(const FcmMessage& message) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : message.Data) {
        pairs.push_back(fmt::format("{}={}", key, value));
    }
    return fmt::format("id={} opened={} data=[{}]", message.MessageId, Strings::FromBool(message.NotificationOpened),
                       pairs.empty() ? "none" : Strings::Join(pairs, ","));
}

} // namespace

FcmService::FcmService(Ref<GrpcFcmClient> client, Handle<NakamaApiService> api, bool enabled, bool deferUntilOptIn)
    : _client(std::move(client)),
      _lifecycle(MakeRef<FcmTokenLifecycle>(_client, std::move(api), WirePlatform)),
      _enabled(enabled) {
    _lifecycle->StateChanged.Subscribe(this, &FcmService::RaiseStatusChanged);
    Prefs::Trace(fmt::format("FCM service created (enabled={}, deferUntilOptIn={}, verboseLogging={}, clientReady={})",
                             Strings::FromBool(enabled), Strings::FromBool(deferUntilOptIn),
                             Strings::FromBool(Prefs::Enabled()), Strings::FromBool(_client->IsReady())));
    if (!enabled) {
        // No warning: on a desktop this is how the game ships.
        _hookStage = "disabled in settings";
        Prefs::Trace("FCM is disabled in NakamaSettings (Features > Enable FCM); Firebase events will not be hooked "
                     "and the service stays not ready");
    } else if (deferUntilOptIn) {
        _hookStage = "waiting for opt-in";
        Prefs::Trace("FCM is deferred until opt-in (Features > Defer FCM until opt-in); call "
                     "IFcmService.EnablePushAsync() or RequestPermissionAsync() from the game's consent flow");
    } else {
        EnableInBackgroundAsync().Forget();
    }
}

void FcmService::SubscribeToNotificationOpened(Object* owner, const std::function<void(const FcmMessage&)>& handler) {
    _notificationOpened.Subscribe(owner, handler);
    _hasOpenedSubscriber = true;
    if (const auto pending = std::exchange(_pendingNotificationOpened, std::nullopt)) {
        _notificationOpened.Raise(*pending);
    }
}

FcmStatus FcmService::Status() const {
    return {IsReady(), _lifecycle->HasToken(), _lifecycle->IsTokenRegistered(), _lifecycle->LastToken()};
}

Task<FcmResult> FcmService::EnablePushAsync() {
    if (!_enabled) {
        co_return PushError(FcmError::Disabled, "FCM is disabled in NakamaSettings (Features > Enable FCM).");
    }
    if (_lifetime.IsCancelled()) {
        co_return PushError(FcmError::NotReady, "FCM service is disposed.");
    }
    if (!_hookTask || (_hookTask->IsCompleted() && !_hooked)) {
        Prefs::Trace("FCM push opt-in requested; waiting for Firebase to hook the messaging events");
        _hookTask = HookWhenPlatformReadyAsync();
    }
    co_return co_await *_hookTask;
}

Task<FcmResult> FcmService::RequestPermissionAsync() {
    if (const FcmResult enabled = co_await EnablePushAsync(); enabled.IsFailure()) {
        co_return enabled;
    }
    try {
        co_await _platform->RequestPermissionAsync();
        Prefs::Trace("FCM notification permission requested");
        co_return FcmResult::Success();
    } catch (...) {
        _lastError = "permission request failed: " + Log::Describe();
        co_return RequestFailed(std::current_exception());
    }
}

Task<FcmResult> FcmService::NotificationConsumed(std::string messageId, std::int64_t openedUnix,
                                                 FcmConsumptionType consumptionType, CancellationToken token) {
    if (messageId.empty()) {
        co_return PushError(FcmError::InvalidArgument, "Message id cannot be null or empty.");
    }
    if (!_client->IsReady()) {
        co_return PushError(FcmError::NotReady,
                            "IFcmClient is not initialized. Call NakamaPackage.InitializeServerAsync() first.");
    }
    try {
        co_await _client->NotificationConsumed(std::move(messageId), openedUnix, consumptionType, token);
        co_return FcmResult::Success();
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        co_return token.IsCancelled() ? PushError(FcmError::Cancelled, thrown) : RequestFailed(thrown);
    }
}

void FcmService::Dispose() {
    _lifecycle->StateChanged.UnsubscribeAll(this);
    _lifetime.Cancel();
    if (_platform) {
        _platform->TokenReceived.UnsubscribeAll(this);
        _platform->MessageReceived.UnsubscribeAll(this);
    }
    _lifecycle->Dispose();
}

Task<> FcmService::EnableInBackgroundAsync() {
    if (const FcmResult result = co_await EnablePushAsync(); result.IsFailure()) {
        _lastError = "event hook failed: " + result.GetError().ToString();
        NakamaLogger::Fcm().Warn("FCM " + _lastError);
    }
}

Task<FcmResult> FcmService::HookWhenPlatformReadyAsync() {
    _hookStage = "waiting for Firebase initialization";
    try {
        co_await WaitForPlatformAsync();
    } catch (const OperationCancelled&) {
        _hookStage = "cancelled (service disposed)";
        co_return PushError(FcmError::Cancelled, std::current_exception());
    } catch (const std::exception& error) {
        _hookStage = "failed";
        _lastError = fmt::format("Firebase readiness wait failed: {}", error.what());
        NakamaLogger::Fcm().Warn(fmt::format(
            "Firebase readiness wait failed; push notifications are unavailable this session: {}", error.what()));
        co_return RequestFailed(std::current_exception());
    }
    _platform->TokenReceived.Subscribe(this, &FcmService::OnTokenReceived);
    _platform->MessageReceived.Subscribe(this, &FcmService::OnMessageReceived);
    _hookStage = "hooked";
    _hooked = true;
    Prefs::Trace(
        fmt::format("Firebase ready; FCM events hooked (clientReady={})", Strings::FromBool(_client->IsReady())));
    RaiseStatusChanged();
    FetchInitialTokenAsync().Forget();
    co_return FcmResult::Success();
}

Task<> FcmService::WaitForPlatformAsync() {
    _platform = Sdk::QuorvinTallixServices::TryGet<IPushMessaging>();
    if (!_platform) {
        throw std::runtime_error("This platform has no push messaging.");
    }
    while (!Probe(*_platform)) {
        if (++_probeCount % ProbesPerWarning == 0) {
            NakamaLogger::Fcm().Warn(fmt::format("FCM still waiting for Firebase to initialize after {:.0f}s; push "
                                                 "stays unavailable until the default FirebaseApp exists",
                                                 static_cast<float>(_probeCount) * ProbeIntervalSeconds));
        }
        co_await Wait::UnscaledSeconds(ProbeIntervalSeconds, _lifetime.Token());
    }
}

Task<> FcmService::FetchInitialTokenAsync() {
    try {
        const std::string token = co_await _platform->GetTokenAsync();
        Prefs::Trace("Initial FCM token fetched");
        OnTokenReceived(token);
    } catch (const std::exception& error) {
        _lastError = fmt::format("initial token fetch failed: {}", error.what());
        Prefs::Trace(fmt::format("Initial FCM token fetch failed ({}); waiting for TokenReceived", error.what()));
    }
}

void FcmService::OnTokenReceived(const std::string& token) {
    if (!token.empty()) {
        _lastError = "none";
    }
    _lifecycle->TokenReceived(token);
}

void FcmService::OnMessageReceived(const FcmMessage& message) {
    const std::string description = Describe(message);
    Prefs::Trace("FCM MessageReceived " + description);
    if (message.NotificationOpened && _hasOpenedSubscriber) {
        Prefs::Trace("FCM NotificationOpened delivered live " + description);
        _notificationOpened.Raise(message);
    } else if (message.NotificationOpened) {
        _pendingNotificationOpened = message;
        Prefs::Trace("FCM NotificationOpened buffered until first subscriber " + description);
    }
    MessageReceived.Raise(message);
}

void FcmService::RaiseStatusChanged() {
    const FcmStatus status = Status();
    if (std::exchange(_lastStatus, status) != status) {
        StatusChanged.Raise(status);
    }
}

} // namespace Corvel::Backend
