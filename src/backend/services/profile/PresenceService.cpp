#include "backend/services/profile/PresenceService.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/transport/RpcError.h"
#include "backend/identity/IdentityService.h"
#include "backend/services/ServiceErrors.h"
#include "engine/async/Waits.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr float DefaultDelaySeconds = 20.f;
constexpr std::int64_t MinDelaySeconds = 1;
constexpr std::int64_t MaxDelaySeconds = 60;
constexpr std::int64_t HintMarginSeconds = 2;

} // namespace

PresenceService::PresenceService(Ref<GrpcPresenceClient> client, Handle<IdentityService> identityService,
                                 const NakamaSettingsAsset& settings, Handle<NakamaApiService> api)
    : _client(std::move(client)), _identityService(std::move(identityService)), _api(std::move(api)) {
    if (settings.EnableAutoPresence) {
        NakamaApiEvents& events = _api->Events();
        events.OnAuthenticationCompleted.Subscribe(this, &PresenceService::OnAuthenticationCompleted);
        events.OnPreLogout.Subscribe(this, &PresenceService::OnPreLogout);
        events.OnLogout.Subscribe(this, &PresenceService::OnLogout);
    }
}

float PresenceService::NextDelaySeconds(std::int64_t hintSeconds) {
    if (hintSeconds < 1) {
        return DefaultDelaySeconds;
    }
    return static_cast<float>(std::clamp(hintSeconds - HintMarginSeconds, MinDelaySeconds, MaxDelaySeconds));
}

std::string PresenceService::InstallationId() const {
    return _identityService->GetInstallationId();
}

Task<PresenceResult> PresenceService::PingNowAsync(PresenceStatus status, PresenceMetadata metadata,
                                                   CancellationToken token) {
    _snapshot = {status, std::move(metadata)};
    return SendAsync(_snapshot, std::move(token));
}

void PresenceService::Dispose() {
    if (const Handle<NakamaApiService> api = std::exchange(_api, {})) {
        api->Events().OnAuthenticationCompleted.UnsubscribeAll(this);
        api->Events().OnPreLogout.UnsubscribeAll(this);
        api->Events().OnLogout.UnsubscribeAll(this);
    }
    _heartbeat.Cancel();
}

Task<PresenceResult> PresenceService::SendAsync(PresenceSnapshot snapshot, CancellationToken token) {
    try {
        const auto permit = co_await _sendGate.Acquire(token);
        const PresenceResult result = co_await SendUnderGateAsync(std::move(snapshot), token);
        // Before the gate opens, so that a tick which waits there sees it.
        _tickReset.Cancel();
        co_return result;
    } catch (const OperationCancelled&) {
        co_return CancelledError<PresenceError>();
    }
}

Task<PresenceResult> PresenceService::SendUnderGateAsync(PresenceSnapshot snapshot, CancellationToken token) {
    using Error = Sdk::Error<PresenceError>;
    if (!IsReady()) {
        co_return Error(PresenceError::NotReady,
                        "IPresenceClient is not initialized. Call NakamaPackage.InitializeServerAsync() first.");
    }
    try {
        const PresencePingResult reply =
            co_await _client->PresencePingAsync(snapshot.Status, std::move(snapshot.Metadata), InstallationId(), token);
        _nextPingHintSeconds = reply.NextPingInSeconds;
        co_return reply;
    } catch (...) {
        if (token.IsCancelled()) {
            co_return Error(PresenceError::Cancelled, std::current_exception());
        }
        const Error error(PresenceError::RequestFailed, std::current_exception());
        if (!FoundNoServer(error.Exception) && !HeardNothing(error.Exception)) {
            NakamaLogger::Presence().Warn("Presence ping failed (best effort): " + error.Message);
        }
        co_return error;
    }
}

Task<> PresenceService::RunHeartbeatAsync(Task<> previous, CancellationToken token) {
    co_await BackendWaits::Ended(std::move(previous));
    _tickReset = {};
    while (!token.IsCancelled()) {
        co_await TickAsync(token);
        co_await WaitForNextTickAsync(token);
    }
}

Task<> PresenceService::TickAsync(CancellationToken token) {
    const auto permit = co_await _sendGate.Acquire(token);
    if (!_tickReset.IsCancelled()) {
        co_await SendUnderGateAsync(_snapshot, token);
    }
}

Task<> PresenceService::WaitForNextTickAsync(CancellationToken token) {
    for (bool wasReset = true; wasReset && !token.IsCancelled();) {
        _tickReset = CancellationSource::Linked({token});
        wasReset = co_await Wait::UnscaledSeconds(NextDelaySeconds(_nextPingHintSeconds), _tickReset.Token())
                       .SuppressCancellation();
    }
}

void PresenceService::OnAuthenticationCompleted(const std::string& /*userId*/, bool /*recovered*/) {
    _isAuthenticated = true;
    _snapshot = {};
    _nextPingHintSeconds = 0;
    _heartbeatLoopTask = RunHeartbeatAsync(_heartbeatLoopTask, _heartbeat.Restart());
}

Task<> PresenceService::OnPreLogout(CancellationToken token) {
    if (!std::exchange(_isAuthenticated, false)) {
        co_return;
    }
    _heartbeat.Cancel();
    co_await BackendWaits::Ended(_heartbeatLoopTask);
    co_await SendAsync({.Status = PresenceStatus::Offline}, token);
}

Task<> PresenceService::OnLogout() {
    _isAuthenticated = false;
    _heartbeat.Cancel();
    return {};
}

} // namespace Corvel::Backend
