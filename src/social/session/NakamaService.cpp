/*
 * Keeps the backend session alive, from the first sign-in through retries and refreshes, and
 * announces when it can be used. OnServiceInitialize starts two coroutines: StartNakama signs in,
 * and PollAvailabilityAsync watches for changes in availability. OnSdkAuthenticationCompleted is
 * the one place that sets Ready. A failed attempt goes to TryScheduleAuthRetry, whose delay leads
 * through RetryInitialize and RetryAsync back to it, so the loop runs until the client is signed
 * in or needs an update. _scheduledRetry, _isAuthRetryInFlight and _isRefreshInFlight keep these
 * paths from overlapping.
 */
#include "social/session/NakamaService.h"

#include "backend/client/auth/JwtTokenExpiry.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/client/package/NakamaApiService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/net/Reachability.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "sdk/core/storage/IKeychainService.h"
#include "social/session/NakamaDeviceId.h"
#include "social/session/NakamaErrorReporting.h"
#include "utils/ScopeExit.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {
namespace {

using Backend::NakamaEnvironment;
using Services = Sdk::QuorvinTallixServices;

constexpr float AvailabilityCheckInterval = 0.5f;
constexpr int SessionRefreshBufferSeconds = 60;
// Wider than the buffer above: returning to the game renews a token well before HasValidSession
// would reject it.
constexpr int ResumeRefreshMarginSeconds = 3'600;
constexpr int AuthRetryBaseDelayMs = 2'000;
constexpr int AuthRetryMaxDelayMs = 120'000;
constexpr std::string_view NakamaForceEnvironment = "Nakama_ForceEnv";

// Assigning a new one to _authRetryBackOff is how the code goes back to short waits.
Sdk::BackOff NewBackOff() {
    return {std::numeric_limits<int>::max(), AuthRetryBaseDelayMs, AuthRetryMaxDelayMs};
}

void Warn(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

} // namespace

NakamaService::NakamaService() : _authRetryBackOff(NewBackOff()) {}

bool NakamaService::IsDebugBuild() {
#ifdef __OPTIMIZE__
    return false;
#else
    return true;
#endif
}

bool NakamaService::IsServerConfigured() {
    const Backend::NakamaSettingsAsset* settings = Backend::NakamaSettingsAsset::Load();
    // A missing settings asset and an empty host both count as no server.
    return settings && !settings->EnvironmentDefinition().host.empty();
}

std::string NakamaService::ForcedEnvironment() {
    return VandorStorage::GetString(NakamaForceEnvironment);
}

void NakamaService::SetForcedEnvironment(NakamaEnvironment environment) {
    VandorStorage::SetString(NakamaForceEnvironment, Enum::Name(environment));
}

void NakamaService::ResetForcedEnvironment() {
    VandorStorage::DeleteKey(NakamaForceEnvironment);
}

NakamaEnvironment NakamaService::GetPendingEnvironment() {
    const std::string forced = ForcedEnvironment();
    // The comparison is exact: "Prod" gives Production, while "prod" or any other non-empty text
    // gives Development, even in an optimised build. Only an empty value leaves the choice to the
    // build type.
    const bool isProduction = forced.empty() ? !IsDebugBuild() : forced == "Production" || forced == "Prod";
    return isProduction ? NakamaEnvironment::Production : NakamaEnvironment::Development;
}

void NakamaService::OnServiceInitialize() {
    _state = NakamaSessionState::Initializing;
    // Must be chosen before StartNakama, because FindClient writes it into the settings.
    _environmentType = GetPendingEnvironment();
    StartNakama().Forget();
    PollAvailabilityAsync().Forget();
}

void NakamaService::OnDispose() {
    if (_flightMode) {
        _flightMode->OnInGameReconnection.UnsubscribeAll(this);
        _flightMode->PopupUpdated.UnsubscribeAll(this);
    }
    // The field is emptied first, so retry code that still runs finds no client and stops.
    if (const auto client = std::exchange(_client, nullptr)) {
        client->Events().OnAuthenticationCompleted.UnsubscribeAll(this);
        client->Events().OnInitFinished.UnsubscribeAll(this);
        client->Events().OnSessionRecoveryFailed.UnsubscribeAll(this);
    }
}

bool NakamaService::IsAvailable() const {
    return IsReady() && Reachability::IsOnline();
}

bool NakamaService::HasValidSession() const {
    const auto seconds = SecondsUntilExpiry();
    // With 61 seconds left the session is valid, with 60 it is not. A token whose expiry can't be
    // read counts as valid, since there is nothing to measure.
    return IsReady() && !AuthToken().empty() && (!seconds || *seconds > SessionRefreshBufferSeconds);
}

std::string NakamaService::UserId() const {
    return _client ? _client->UserId() : "";
}

std::string NakamaService::AuthToken() const {
    return _client ? _client->AuthToken() : "";
}

std::string NakamaService::DeviceId() const {
    return NakamaDeviceId::Current();
}

bool NakamaService::IsClientAuthenticated() const {
    return _client && _client->IsUserAuthenticated();
}

std::optional<std::int64_t> NakamaService::SecondsUntilExpiry() const {
    // Read each time, since a recovery replaces the token without announcing it.
    const auto claims = Backend::JwtTokenExpiry::TryGetClaims(AuthToken());
    // An unreadable token and one without an expiry both become 0 and so give no answer. An
    // expired token does give one, below zero: expiry 1,000 at time 1,300 yields -300.
    const std::int64_t expiry = claims ? claims->ExpirationUnixTimeSeconds.value_or(0) : 0;
    return expiry > 0 ? std::optional(expiry - DateTime::UtcNow().ToUnixSeconds()) : std::nullopt;
}

Task<> NakamaService::StartNakama() {
    // Without a client the state settles and no retry is scheduled.
    if (!FindClient()) {
        SettleUnavailable();
        co_return;
    }
    Backend::NakamaApiEvents& events = _client->Events();
    events.OnAuthenticationCompleted.Subscribe(this,
                                               [this](const std::string&, bool) { OnSdkAuthenticationCompleted(); });
    events.OnInitFinished.Subscribe(this, &NakamaService::OnSdkInitFinished);
    events.OnSessionRecoveryFailed.Subscribe(this, &NakamaService::OnSessionRecoveryFailed);
    // The client outlives a restart of the game, and then announces nothing anew.
    const bool wasAuthenticated = _client->IsUserAuthenticated();

    try {
        co_await InitializePreparedSdkAsync();
    } catch (const std::exception& error) {
        // Either way the error stops here, so that the steps below still settle the state and
        // schedule a retry.
        if (NakamaErrorReporting::IsTransientOrNetworkError(std::current_exception())) {
            Warn(fmt::format("initial auth failed: {}", error.what()));
        } else {
            VandorLogger::LogException(error, LogCategory::Nakama);
        }
    }
    // For a client that was signed in already, the handler is run by hand. Otherwise the state
    // would still be Initializing, and the next step would turn it into Unavailable.
    if (wasAuthenticated && IsClientAuthenticated()) {
        OnSdkAuthenticationCompleted();
    }
    SettleUnavailable();
    TryScheduleAuthRetry();
    AnnounceAvailability();
}

bool NakamaService::FindClient() {
    Backend::NakamaSettingsAsset* settings = Backend::NakamaSettingsAsset::Load();
    if (!settings) {
        VandorLogger::LogError("NakamaSettings asset missing, environment not synced", LogCategory::Nakama);
        return false;
    }
    // Comes before the server check, which reads the host from these same settings.
    if (settings->Environment != _environmentType) {
        settings->SetEnvironment(_environmentType);
    }
    if (!IsServerConfigured()) {
        VandorLogger::Log("no server is configured; playing offline", LogCategory::Nakama);
        return false;
    }
    _client = Services::TryGet<Backend::NakamaApiService>();
    if (!_client) {
        VandorLogger::LogError("api service is not registered, session cannot start", LogCategory::Nakama);
    }
    return _client != nullptr;
}

Task<> NakamaService::InitializePreparedSdkAsync() {
    _isAuthRetryInFlight = true;
    // Lowers the flag on each way out, exceptions included; left up, it would block
    // RetryInitialize for good.
    const ScopeExit landed([this] { _isAuthRetryInFlight = false; });
    // Built on the first attempt and kept for later ones.
    if (!_installResetPolicy) {
        _installResetPolicy.emplace(_client, Services::Get<Sdk::IKeychainService>(),
                                    Services::Get<Backend::IdentityService>(), _environmentType);
    }
    if (!_installResetPolicy->Prepare()) {
        Warn("install preparation pending; keeping Nakama offline");
        // Ends the attempt without an error. The client is still not signed in, so the caller's
        // TryScheduleAuthRetry arranges another.
        co_return;
    }
    co_await _client->InitializeAsync(LifetimeToken());
    // The service may have ended during the wait above.
    LifetimeToken().ThrowIfCancelled();
}

void NakamaService::SettleUnavailable() {
    // The check makes repeated calls harmless and keeps OnInitialized to a single raise. The state
    // changes before the events, because handlers such as NakamaFeaturesService::TryFetch read it.
    if (_state == NakamaSessionState::Initializing) {
        _state = NakamaSessionState::Unavailable;
        OnInitialized.Raise();
        OnUserAuthenticated.Raise(false);
    }
}

void NakamaService::MarkSessionStopped() {
    // Listeners hear only OnAvailabilityChanged from this, and nothing if the state was
    // Unavailable already.
    if (std::exchange(_state, NakamaSessionState::Unavailable) != NakamaSessionState::Unavailable) {
        AnnounceAvailability();
    }
}

void NakamaService::TryServerNow() {
    if (_state != NakamaSessionState::Unavailable || !_client || IsClientAuthenticated() || _isAuthRetryInFlight) {
        return;
    }
    // The pending wait has to go first, since RetryInitialize does nothing while _scheduledRetry
    // holds a value.
    if (const auto retry = std::exchange(_scheduledRetry, std::nullopt)) {
        retry->Cancel();
    }
    _authRetryBackOff = NewBackOff();
    RetryInitialize();
}

void NakamaService::OnSdkAuthenticationCompleted() {
    _authRetryBackOff = NewBackOff();
    if (const auto retry = std::exchange(_scheduledRetry, std::nullopt)) {
        retry->Cancel();
    }
    // Only a warning: HasValidSession accepts a token without a known expiry.
    if (!SecondsUntilExpiry()) {
        Warn("could not parse token expiry");
    }
    const NakamaSessionState previous = std::exchange(_state, NakamaSessionState::Ready);
    OnUserAuthenticated.Raise(true);
    // A sign-in that comes after the state was Unavailable raises only OnUserAuthenticated,
    // because SettleUnavailable has raised OnInitialized already.
    if (previous == NakamaSessionState::Initializing) {
        OnInitialized.Raise();
    }
}

void NakamaService::OnSdkInitFinished() {
    // Initialization can finish without a sign-in.
    if (!IsClientAuthenticated()) {
        SettleUnavailable();
    }
    TryScheduleAuthRetry();
}

void NakamaService::OnSessionRecoveryFailed(const std::string& reason) {
    if (reason == Backend::SessionRecovery::AutoAuthSuppressedFailureReason ||
        reason == Backend::SessionRecovery::LegacyMigrationPendingFailureReason ||
        reason == Backend::SessionRecovery::UpdateRequiredFailureReason) {
        Warn("session recovery failed, not retryable: " + reason);
        return;
    }
    Warn("session recovery failed, re-authenticating: " + reason);
    // RetryInitialize turns away a client that is signed in, so such a client has to renew through
    // a refresh.
    if (IsClientAuthenticated()) {
        RefreshSessionAsync(LifetimeToken()).Forget();
    } else {
        RetryInitialize();
    }
}

void NakamaService::TryScheduleAuthRetry() {
    if (!_client || IsClientAuthenticated()) {
        return;
    }
    if (_client->IsUpdateRequired()) {
        VandorLogger::Log("the server requires a newer version; no more sign-in tries", LogCategory::Nakama);
        return;
    }
    // One failed attempt can lead here twice, from OnSdkInitFinished and again from RetryAsync.
    // Cancelling the earlier wait leaves just the newest.
    if (_scheduledRetry) {
        _scheduledRetry->Cancel();
    }
    // Offline, the waits stay short, so that the first try after reconnecting comes soon.
    if (!Reachability::IsOnline()) {
        _authRetryBackOff = NewBackOff();
    }
    // Linked to the lifetime token, so the end of the service cancels the wait too.
    _scheduledRetry = CancellationSource::Linked({LifetimeToken()});
    const Sdk::BackOffDelay delay = _authRetryBackOff.TryDelay(_scheduledRetry->Token()).value();
    // A chosen server that is silent leaves the network as it is: say which of the two is out of reach.
    const char* reach = Reachability::IsOnline()     ? "the server answers"
                        : Reachability::HasNetwork() ? "the server does not answer"
                                                     : "the network is not reachable";
    Warn(fmt::format("auth failed ({}), retry in {}ms", reach, delay.Milliseconds));
    RetryAfterAsync(delay.Elapsed).Forget();
}

Task<> NakamaService::RetryAfterAsync(Task<> delay) {
    co_await delay;
    // Cleared before the call, which would otherwise take the retry for one still scheduled and do
    // nothing.
    _scheduledRetry.reset();
    RetryInitialize();
}

void NakamaService::RetryInitialize() {
    // Callers need not check anything beforehand: if one of these conditions fails, the call has
    // no effect.
    if (_client && !IsClientAuthenticated() && !_client->IsUpdateRequired() && !_isAuthRetryInFlight &&
        !_scheduledRetry) {
        RetryAsync().Forget();
    }
}

Task<> NakamaService::RetryAsync() {
    try {
        co_await InitializePreparedSdkAsync();
    } catch (const std::exception& error) {
        Warn(fmt::format("auth retry failed: {}", error.what()));
    }
    // Closes the retry loop after a failure; after a sign-in it returns at once.
    TryScheduleAuthRetry();
}

void NakamaService::OnApplicationFocus(bool focused) {
    // A token with 3,500 seconds left is refreshed, one with 4,000 is not. An expired one is below
    // zero and is refreshed too; without a known expiry nothing happens.
    if (const auto seconds = SecondsUntilExpiry(); focused && seconds && *seconds <= ResumeRefreshMarginSeconds) {
        RefreshSessionAsync(LifetimeToken()).Forget();
    }
}

Task<> NakamaService::RefreshSessionAsync(CancellationToken token) {
    if (!_client) {
        co_return;
    }
    // The exchange tests and sets the flag in one step. The first caller gets false and does the
    // work; later ones get true and wait, each on its own token.
    if (std::exchange(_isRefreshInFlight, true)) {
        co_await Wait::While([this] { return _isRefreshInFlight; }, token);
        co_return;
    }
    // Stands after the early return, so that a caller who merely waited does not lower the flag.
    const ScopeExit landed([this] { _isRefreshInFlight = false; });
    try {
        co_await _client->StartAuthentificationForDevice(token);
    } catch (const std::exception& error) {
        Warn(fmt::format("resume session refresh failed: {}", error.what()));
    }
}

Task<bool> NakamaService::EnsureSessionAsync(CancellationToken token, bool forceRefresh) {
    if (!forceRefresh && HasValidSession()) {
        co_return true;
    }
    // There is nothing to refresh without a sign-in, which is left to the retry loop. A forced
    // refresh while offline also answers false, even if the present token is still good.
    if (!IsClientAuthenticated() || !Reachability::IsOnline()) {
        co_return false;
    }
    co_await RefreshSessionAsync(token);
    // Asked afresh, because RefreshSessionAsync logs its failures and returns normally.
    co_return HasValidSession();
}

Task<> NakamaService::PollAvailabilityAsync() {
    while (true) {
        WatchFlightMode();
        if (IsAvailable() != _lastKnownAvailability) {
            Log::Guard([this] { AnnounceAvailability(); });
        }
        // The lifetime token is what ends this loop.
        co_await Wait::Seconds(AvailabilityCheckInterval, LifetimeToken());
    }
}

void NakamaService::WatchFlightMode() {
    if (_flightMode) {
        return;
    }
    // It comes with a later scene than this service.
    _flightMode = ServiceController::TryGet<FlightModeController>();
    // Once found, the early return above keeps later polls from subscribing again.
    if (_flightMode) {
        _flightMode->OnInGameReconnection.Subscribe(this, &NakamaService::OnReconnected);
        _flightMode->PopupUpdated.Subscribe(this, [this](bool) { AnnounceAvailability(); });
    }
}

void NakamaService::OnReconnected() {
    if (_state == NakamaSessionState::Unavailable) {
        // Has no effect while a retry is already scheduled; that one runs when its delay ends.
        RetryInitialize();
    }
    AnnounceAvailability();
}

void NakamaService::AnnounceAvailability() {
    // Stored before the event, so the next poll does not announce the same change again.
    _lastKnownAvailability = IsAvailable();
    OnAvailabilityChanged.Raise();
}

} // namespace Corvel
