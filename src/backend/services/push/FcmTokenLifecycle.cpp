#include "backend/services/push/FcmTokenLifecycle.h"

#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/services/push/FcmVerboseLoggingPrefs.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "utils/ScopeExit.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr float SendTimeoutSeconds = 30.f;

} // namespace

FcmTokenLifecycle::FcmTokenLifecycle(Ref<GrpcFcmClient> client, Handle<NakamaApiService> api, MobilePlatform platform)
    : _client(std::move(client)), _api(std::move(api)), _platform(platform) {
    _client->OnIsReady(this, [this] { AnnounceAndTrySend(); });
    NakamaApiEvents& events = _api->Events();
    events.OnAuthenticationCompleted.Subscribe(this, &FcmTokenLifecycle::OnAuthenticationCompleted);
    events.OnPreLogout.Subscribe(this, &FcmTokenLifecycle::OnPreLogout);
    events.OnLogout.Subscribe(this, &FcmTokenLifecycle::OnLogout);
}

void FcmTokenLifecycle::TokenReceived(const std::string& token) {
    if (_disposed || token.empty() || (token == _lastToken && _pendingToken.empty())) {
        return;
    }
    _lastToken = token;
    _pendingToken = token;
    FcmVerboseLoggingPrefs::Trace(fmt::format("FCM registration token received (authenticated={}, clientReady={})",
                                              Strings::FromBool(_isAuthenticated),
                                              Strings::FromBool(_client->IsReady())));
    AnnounceAndTrySend();
}

void FcmTokenLifecycle::Dispose() {
    if (!std::exchange(_disposed, true) && _api) {
        _api->Events().OnAuthenticationCompleted.UnsubscribeAll(this);
        _api->Events().OnPreLogout.UnsubscribeAll(this);
        _api->Events().OnLogout.UnsubscribeAll(this);
    }
}

void FcmTokenLifecycle::AnnounceAndTrySend() {
    StateChanged.Raise();
    if (_disposed || !CanCallBackend() || !_client->IsReady() || _pendingToken.empty()) {
        return;
    }
    _sendRequested = true;
    if (!_isSending) {
        SendLoopAsync().Forget();
    }
}

Task<> FcmTokenLifecycle::SendLoopAsync() {
    _isSending = true;
    const ScopeExit ended([this] { _isSending = false; });
    while (std::exchange(_sendRequested, false) && !_disposed && CanCallBackend() && !_pendingToken.empty()) {
        co_await SendAsync(_pendingToken);
    }
}

Task<> FcmTokenLifecycle::SendAsync(std::string token) {
    const CancellationSource timeout;
    timeout.CancelAfter(SendTimeoutSeconds);
    try {
        co_await _client->UpdateToken(token, _platform, timeout.Token());
        if (_pendingToken == token && !_sendRequested) {
            _pendingToken.clear();
        }
        FcmVerboseLoggingPrefs::Trace("FCM token updated on server");
        StateChanged.Raise();
    } catch (...) {
        OnSendFailed(std::current_exception());
    }
}

void FcmTokenLifecycle::OnSendFailed(const std::exception_ptr& thrown) {
    const Sdk::LogCategory& log = NakamaLogger::Fcm();
    if (IsCancellation(thrown)) {
        log.Info(fmt::format("FCM token update timed out after {}s; will retry on next trigger", SendTimeoutSeconds));
    } else if (_disposed) {
        log.Info("FCM token update failed during shutdown: " + Log::Describe(thrown));
    } else if (HasStatus(thrown, RpcStatus::Unimplemented)) {
        _pendingToken.clear();
        _serverFcmUnsupported = true;
        log.Info("FCM token update returned Unimplemented; server has no FCM service. Disabling token sync for this "
                 "process.");
        StateChanged.Raise();
    } else {
        log.Exception(thrown, "Failed to update FCM token on server: " + Log::Describe(thrown));
    }
}

void FcmTokenLifecycle::OnDeleteFailed(const std::exception_ptr& thrown) {
    const Sdk::LogCategory& log = NakamaLogger::Fcm();
    if (IsCancellation(thrown)) {
        log.Info("FCM token delete cancelled during logout");
    } else if (HasStatus(thrown, RpcStatus::Unimplemented)) {
        _serverFcmUnsupported = true;
        log.Info(
            "FCM token delete returned Unimplemented; server has no FCM service. Disabling FCM RPCs for this process.");
    } else if (HasStatus(thrown, RpcStatus::Unauthenticated)) {
        const RpcError& refusal = *ErrorAs<RpcError>(thrown);
        log.Warn(fmt::format("FCM token delete rejected as {} during logout ({}); the session is no longer valid, "
                             "expected when the account was deleted first.",
                             refusal.StatusName(), refusal.Detail()));
    } else {
        log.Exception(thrown, "Failed to delete FCM token on server: " + Log::Describe(thrown));
    }
}

void FcmTokenLifecycle::OnAuthenticationCompleted(const std::string& /*userId*/, bool /*recovered*/) {
    _isAuthenticated = true;
    _pendingToken = _lastToken;
    AnnounceAndTrySend();
}

Task<> FcmTokenLifecycle::OnPreLogout(CancellationToken token) {
    const bool mayBeRegistered = CanCallBackend() && _client->IsReady() && HasToken();
    co_await OnLogout();
    if (!mayBeRegistered || _disposed) {
        co_return;
    }
    try {
        co_await _client->DeleteToken(token);
        FcmVerboseLoggingPrefs::Trace("FCM token deleted on server");
    } catch (...) {
        OnDeleteFailed(std::current_exception());
    }
}

Task<> FcmTokenLifecycle::OnLogout() {
    _sendRequested = false;
    _isAuthenticated = false;
    StateChanged.Raise();
    return {};
}

} // namespace Corvel::Backend
