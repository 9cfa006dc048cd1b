#pragma once

#include "backend/client/records/NakamaEnvironment.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "sdk/core/async/BackOff.h"
#include "social/session/FreshInstallSessionResetPolicy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvel {

class FlightModeController;

enum class NakamaSessionState { NotStarted, Initializing, Unavailable, Ready };

/// The game's one owner of the backend session. It signs in at the start, never gives up trying, keeps the session
/// fresh, and tells the online features when they can use it. The game never waits for it.
class NakamaService final : public AsyncBehaviour, public IService {
public:
    NakamaService();

    /// Once, when the state leaves Initializing. A late subscriber looks at `State`.
    Event<> OnInitialized;
    /// True after each sign-in; false once, if the start ends without one.
    Event<bool> OnUserAuthenticated;
    /// Now and then also when nothing has changed: read `IsAvailable`.
    Event<> OnAvailabilityChanged;

    static bool IsDebugBuild();
    static bool IsServerConfigured();
    // A forced environment takes effect at the next start.
    static std::string ForcedEnvironment();
    static void SetForcedEnvironment(Backend::NakamaEnvironment environment);
    static void ResetForcedEnvironment();
    static Backend::NakamaEnvironment GetPendingEnvironment();

    void OnServiceInitialize() override;

    NakamaSessionState State() const { return _state; }
    Backend::NakamaEnvironment EnvironmentType() const { return _environmentType; }
    void SetEnvironmentType(Backend::NakamaEnvironment environment) { _environmentType = environment; }
    bool IsReady() const { return _state == NakamaSessionState::Ready; }
    bool IsUserAuthenticated() const { return IsReady(); }
    /// Ready, and online.
    bool IsAvailable() const;
    /// Ready, with a token that lasts more than another minute.
    bool HasValidSession() const;
    // Empty without a session.
    std::string UserId() const;
    std::string AuthToken() const;
    std::string DeviceId() const;

    /// Refreshes the session if it must, and answers `HasValidSession`.
    Task<bool> EnsureSessionAsync(CancellationToken token = {}, bool forceRefresh = false);
    /// Callers share one refresh. A failure is only logged.
    Task<> RefreshSessionAsync(CancellationToken token = {});
    /// For when the account has been deleted. Nothing is retried.
    void MarkSessionStopped();
    /// Offline, and waiting to try the server again: tries it now, and the waits after that start short again.
    void TryServerNow();

private:
    void OnApplicationFocus(bool focused) override;
    void OnDispose() override;

    Task<> StartNakama();
    /// False when there is no server to talk to.
    bool FindClient();
    Task<> InitializePreparedSdkAsync();
    bool IsClientAuthenticated() const;
    void SettleUnavailable();
    void OnSdkAuthenticationCompleted();
    void OnSdkInitFinished();
    void OnSessionRecoveryFailed(const std::string& reason);

    void TryScheduleAuthRetry();
    Task<> RetryAfterAsync(Task<> delay);
    void RetryInitialize();
    Task<> RetryAsync();

    Task<> PollAvailabilityAsync();
    void WatchFlightMode();
    void OnReconnected();
    void AnnounceAvailability();
    /// Nothing when the token does not say.
    std::optional<std::int64_t> SecondsUntilExpiry() const;

    NakamaSessionState _state = NakamaSessionState::NotStarted;
    Backend::NakamaEnvironment _environmentType = Backend::NakamaEnvironment::Development;
    std::shared_ptr<Backend::NakamaApiService> _client;
    std::optional<FreshInstallSessionResetPolicy> _installResetPolicy;
    Handle<FlightModeController> _flightMode;
    Sdk::BackOff _authRetryBackOff;
    /// Present while a retry is scheduled.
    std::optional<CancellationSource> _scheduledRetry;
    bool _isAuthRetryInFlight = false;
    bool _isRefreshInFlight = false;
    bool _lastKnownAvailability = false;
};

} // namespace Corvel
