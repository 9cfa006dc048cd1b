#pragma once

#include "backend/client/adapters/GrpcPresenceClient.h"
#include "engine/async/AsyncSemaphore.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/services/Result.h"

#include <cstdint>
#include <string>

namespace Corvel::Backend {

class IdentityService;
class NakamaApiService;
struct NakamaSettingsAsset;

enum class PresenceError { Success, NotReady, Cancelled, RequestFailed };

using PresenceResult = Sdk::Result<PresencePingResult, PresenceError>;

struct PresenceSnapshot {
    PresenceStatus Status = PresenceStatus::Online;
    PresenceMetadata Metadata;
};

/// Reports the player's presence, one ping at a time. With automatic presence it also repeats the last report from
/// sign-in to logout, as often as the backend asks.
class PresenceService final : public Object, public Sdk::IDisposable {
public:
    PresenceService(Ref<GrpcPresenceClient> client, Handle<IdentityService> identityService,
                    const NakamaSettingsAsset& settings, Handle<NakamaApiService> api);

    /// A little sooner than the backend's hint, so that the presence never lapses.
    static float NextDelaySeconds(std::int64_t hintSeconds);

    bool IsReady() const { return _client->IsReady(); }
    std::string InstallationId() const;
    std::int64_t NextPingHintSeconds() const { return _nextPingHintSeconds; }

    /// Also restarts the heartbeat's countdown. It does not throw.
    Task<PresenceResult> PingNowAsync(PresenceStatus status, PresenceMetadata metadata, CancellationToken token = {});
    void Dispose() override;

private:
    Task<PresenceResult> SendAsync(PresenceSnapshot snapshot, CancellationToken token);
    Task<PresenceResult> SendUnderGateAsync(PresenceSnapshot snapshot, CancellationToken token);
    Task<> RunHeartbeatAsync(Task<> previous, CancellationToken token);
    Task<> TickAsync(CancellationToken token);
    Task<> WaitForNextTickAsync(CancellationToken token);

    void OnAuthenticationCompleted(const std::string& userId, bool recovered);
    Task<> OnPreLogout(CancellationToken token);
    Task<> OnLogout();

    Ref<GrpcPresenceClient> _client;
    Handle<IdentityService> _identityService;
    Handle<NakamaApiService> _api;
    AsyncSemaphore _sendGate;
    PresenceSnapshot _snapshot;
    std::int64_t _nextPingHintSeconds = 0;
    CancellationSource _heartbeat;
    /// Cancelled by every explicit send.
    CancellationSource _tickReset;
    Task<> _heartbeatLoopTask;
    bool _isAuthenticated = false;
};

} // namespace Corvel::Backend
