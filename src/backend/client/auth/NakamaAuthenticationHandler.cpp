/*
 * Runs the session flow around the sign-in: it builds the authenticators, installs sessions, sends
 * the session init and has the user announced. DeviceAuthentication finds a session and hands it
 * back, either to ProcessAuthenticationResult, which installs and announces it, or to
 * ReplaceSession during a migration and then to ConfirmProvisionalSession. The session store,
 * shared through the context, keeps track of whether an announcement is claimed, so that sign-in
 * and recovery do not both announce one session. Logout clears that store before it cancels the
 * attempt and resets the rest.
 */
#include "backend/client/auth/NakamaAuthenticationHandler.h"

#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/DeviceAuthentication.h"
#include "backend/client/auth/PostAuthenticationAnnouncer.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/client/auth/UpdateChecker.h"
#include "backend/client/transport/RpcError.h"
#include "backend/identity/authenticators/NakamaAuthProviderManager.h"
#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"
#include "backend/identity/migration/LegacyAccountMigration.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/math/Random.h"
#include "sdk/core/async/AsyncExtensions.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

constexpr int SessionInitAttempts = 5;
constexpr int FirstSessionInitDelayMs = 1'000;

// Picks a random wait between half and the whole of a limit that doubles: attempt 1 gives 500 to
// 1000 ms, attempt 4 gives 4000 to 8000. Attempts count from 1, since a lower number would shift
// by a negative amount.
int GetSessionInitDelayMs(int attempt) {
    const int longest = FirstSessionInitDelayMs << (attempt - 1);
    return Random::Cosmetic().Range(longest / 2, longest + 1);
}

} // namespace

// DeviceAuthentication is given *this before the handler is complete, so its constructor may keep
// the reference but must not call into it.
NakamaAuthenticationHandler::NakamaAuthenticationHandler(AuthContext context,
                                                         std::vector<Ref<INakamaAuthenticator>> customAuthenticators)
    : _context(std::move(context)),
      _customAuthenticators(std::move(customAuthenticators)),
      _updateChecker(MakeRef<UpdateChecker>(_context)),
      _device(MakeRef<DeviceAuthentication>(_context, *this)),
      _recovery(MakeRef<SessionRecovery>(_context, *this)),
      _announcer(MakeRef<PostAuthenticationAnnouncer>(_context.Sessions, Events)) {}

NakamaLoginType NakamaAuthenticationHandler::PlatformLoginType() const {
    return NakamaAuthenticatorBuilder::GetPlatformLoginType();
}

// The device's identity and the built authenticators stay as they are here; Logout deals with
// those.
void NakamaAuthenticationHandler::Reset() {
    _context.Sessions->Supersede();
    _updateChecker->Reset();
    _recovery->ClearDiagnostics();
    _isInitialized = false;
    _isInitFinished = false;
    _initializeTask = {};
    _announcer->CancelPostAuthScope();
    _reconnectRetry.Cancel();
    _initializeLifetime.Restart();
}

void NakamaAuthenticationHandler::Logout(bool resetDeviceIdentity) {
    _context.Sessions->Clear();
    // The attempt has to be stopped as well, or a sign-in that answers later would install its
    // session after the logout.
    _device->Cancel();
    Reset();
    _device->LegacyMigration()->NoteLogout();
    _context.Identity->ClearInstallationId();
    if (resetDeviceIdentity) {
        _context.Identity->ResetStickyId();
        // The built authenticators came from the old identity, so they are dropped, and
        // ProviderManager builds new ones when next asked.
        _providerManager.Reset();
        _device->LegacyMigration()->NoteLogout();
        NakamaLogger::Auth().Info("Device identity reset: sticky id rotated and authenticators rebuilt");
    }
    NakamaLogger::Auth().Info("User logged out, tokens and installation id cleared");
}

bool NakamaAuthenticationHandler::IsUpdateRequired() const {
    return _updateChecker->Block().has_value();
}

Task<> NakamaAuthenticationHandler::RequireUpdateAnswerAsync(CancellationToken token) {
    return _updateChecker->RequireAnswerAsync(std::move(token));
}

void NakamaAuthenticationHandler::SaveSessionInfo(Session session) {
    NakamaAutoAuthSuppress::SetSuppressed(false);
    // Installed with its announcement unclaimed, which ProcessAuthenticationResult claims right
    // after.
    _context.Sessions->Install(std::move(session), /*ownsAnnouncement=*/false);
    // Not awaited, because the session init may go on retrying long after the caller has moved on.
    Sdk::AsyncExtensions::Forget(InitSessionAsync());
}

// Neither sends the session init nor announces the user; ConfirmProvisionalSession does both once
// the migration has settled which session stays.
SessionPtr NakamaAuthenticationHandler::ReplaceSession(Session session) {
    // Compared before Install, which changes UserId. A first session is no change, while a
    // different user ends the post-authentication work of the one before.
    const bool userChanges = _context.Sessions->Current() && UserId() != session.UserId;
    const SessionPtr installed = _context.Sessions->Install(std::move(session), /*ownsAnnouncement=*/false);
    if (userChanges) {
        _announcer->CancelPostAuthScope();
    }
    return installed;
}

Task<> NakamaAuthenticationHandler::ProcessAuthenticationResult(Session session, bool recovered,
                                                                std::string previousUserIdOverride) {
    // Read before SaveSessionInfo, after which UserId names the new user and no change would be
    // seen.
    const std::string previousUserId = previousUserIdOverride.empty() ? UserId() : previousUserIdOverride;
    SaveSessionInfo(session);
    _context.Sessions->ClaimAnnouncement();
    co_await AnnounceAsync(session.UserId, recovered, previousUserId);
}

Task<> NakamaAuthenticationHandler::ConfirmProvisionalSession(SessionPtr expected, bool recovered,
                                                              std::string previousUserId) {
    const SessionPtr current = _context.Sessions->Current();
    if (!current) {
        NakamaLogger::Auth().Info(
            "Authentication result was superseded by logout; skipping stale install and announce.");
        co_return;
    }
    // Example: recovery has put in newer tokens during the migration. If their announcement is
    // unclaimed, the claim succeeds and they are announced here; if it is taken, this stops. The
    // expected session goes on either way.
    if (!_context.Sessions->ClaimAnnouncement() && current != expected) {
        NakamaLogger::Auth().Info("Authentication result was superseded by a session whose announcement is already "
                                  "owned; skipping stale install and duplicate announce.");
        co_return;
    }
    if (current != expected) {
        NakamaLogger::Auth().Info(
            "Authentication result kept the newer recovered tokens installed while migration completed.");
    }
    Sdk::AsyncExtensions::Forget(InitSessionAsync());
    // If another user is signed in by now, this is no recovery of the expected one, whatever the
    // caller passed.
    co_await AnnounceAsync(current->UserId, recovered && current->UserId == expected->UserId, previousUserId);
}

Task<> NakamaAuthenticationHandler::AnnounceAsync(std::string userId, bool recovered, std::string previousUserId) {
    _context.Trackers->NotifyAuthSuccess(PlatformLoginType(), _device->DurationMs(), userId, !recovered);
    _context.Trackers->NotifyNakamaUserIdReceived(userId, PlatformLoginType(), !recovered);
    if (!previousUserId.empty() && previousUserId != userId) {
        NakamaLogger::Auth().Info(
            fmt::format("UserId changed from {} to {}, clearing installation id", previousUserId, userId));
        ForgetPreviousUser();
    }
    // Marked before the announcement is awaited, so slow listeners do not delay it.
    SetInitFinished();
    co_await _announcer->NotifyPostAuthenticationAsync(userId, recovered);
}

Task<> NakamaAuthenticationHandler::AnnounceRecoveredUserAsync(std::string userId) {
    Sdk::AsyncExtensions::Forget(InitSessionAsync());
    // An initialization that is still running is left to mark its own end.
    if (!IsInitializing()) {
        SetInitFinished();
    }
    co_await _announcer->NotifyPostAuthenticationAsync(userId, /*recovered=*/true);
}

void NakamaAuthenticationHandler::ForgetPreviousUser() {
    _context.Identity->ClearInstallationId();
    UserChanged.Raise();
}

Task<> NakamaAuthenticationHandler::InitSessionAsync() {
    const Ref<GrpcNakamaApiClient> client = _context.GetApiClient();
    // Ties the loop to this user: new tokens for the same user do not stop it, but a logout or
    // another user does.
    const std::string userId = UserId();
    for (int attempt = 1; UserId() == userId;) {
        const Task<> call = client->OnSessionInitAsync();
        co_await BackendWaits::Ended(call);
        if (HasStatus(call.Failure(), RpcStatus::Unauthenticated)) {
            // A restored session that the server no longer knows, as when another computer merged its account away:
            // its recovery installs the next session, which sends its own session init.
            NakamaLogger::Auth().Warn("OnSessionInit refused the session, which recovery replaces: " +
                                      AuthNetworkFailureClassifier::Summarize(call.Failure()));
            co_return;
        }
        // Also taken on success, when there is no failure and Result just returns. A failure that
        // is not the network's is thrown on by Result.
        if (!AuthNetworkFailureClassifier::IsLikelyTransientNetworkFailure(call.Failure())) {
            co_return call.Result();
        }
        const std::string summary = AuthNetworkFailureClassifier::Summarize(call.Failure());
        if (_context.IsOffline()) {
            NakamaLogger::Auth().Warn("OnSessionInit failed while offline, retrying once connected: " + summary);
            // Waiting for the connection uses up no attempt, so a long time offline leaves the
            // count as it was.
            co_await ConnectivityAwaiter::WaitForConnectedAsync(_context.Connectivity, std::numeric_limits<int>::max());
        } else if (attempt == SessionInitAttempts) {
            NakamaLogger::Auth().Warn(fmt::format("OnSessionInit failed after {} attempts: {}", attempt, summary));
            co_return;
        } else {
            NakamaLogger::Auth().Warn(fmt::format("OnSessionInit transient failure (attempt {}/{}): {}", attempt,
                                                  SessionInitAttempts, summary));
            // Five attempts have four waits between them, at most 1000 + 2000 + 4000 + 8000 =
            // 15000 ms together.
            co_await BackendWaits::Milliseconds(GetSessionInitDelayMs(attempt++));
        }
    }
    NakamaLogger::Auth().Info("OnSessionInit retry dropped: the account changed or logged out.");
}

Task<Session> NakamaAuthenticationHandler::AuthenticateWithPlatformAsyncFromAuthInfo(NakamaAuthenticatorInfo info,
                                                                                     CancellationToken token) {
    const Ref<INakamaAuthenticator> authenticator = GetAuthenticator(info.LoginType);
    if (!authenticator) {
        throw std::logic_error(fmt::format("Authenticator for {} is not available.", Enum::Name(info.LoginType)));
    }
    // This sign-in depends on the same update answer as the device's, but a failure to get it ends
    // the call here without a retry.
    co_await RequireUpdateAnswerAsync(token);
    co_return co_await authenticator->AuthenticateAsync(_context.GetApiClient(), info, token);
}

// Null can also mean that the device id is not available yet, so a later call may succeed.
Ref<INakamaAuthenticator> NakamaAuthenticationHandler::GetAuthenticator(NakamaLoginType loginType) {
    const Ref<NakamaAuthProviderManager> manager = ProviderManager();
    return manager ? manager->GetAuthenticator(loginType) : nullptr;
}

Ref<INakamaAuthenticator> NakamaAuthenticationHandler::GetPlatformAuthenticator() {
    const Ref<NakamaAuthProviderManager> manager = ProviderManager();
    return manager ? manager->GetPlatformAuthenticator() : nullptr;
}

// Built on first use and kept until Logout drops it. A null result is not remembered, so the next
// call checks again.
Ref<NakamaAuthProviderManager> NakamaAuthenticationHandler::ProviderManager() {
    if (_providerManager) {
        return _providerManager;
    }
    if (const std::string reason = WhyAuthenticatorsAreUnavailable(); reason.empty()) {
        _providerManager =
            MakeRef<NakamaAuthProviderManager>(_context.Settings, *_context.Identity, _customAuthenticators);
        // Lets the warning come once per spell: exchange returns false the first time and true
        // from then on, until a successful build clears the flag here.
        _isProviderManagerWarningLogged = false;
    } else if (!std::exchange(_isProviderManagerWarningLogged, true)) {
        NakamaLogger::Auth().Warn(fmt::format(
            "Authenticators not available yet: {}. Login-UI queries answer 'not supported' until it clears.", reason));
    }
    return _providerManager;
}

std::string NakamaAuthenticationHandler::WhyAuthenticatorsAreUnavailable() {
    // Checked before GetDeviceId, so no id is asked for while the sticky store in use cannot be
    // read.
    if (_context.Settings.UseStickyId && !_context.Identity->IsStickyIdReady()) {
        return "the device id store is not readable";
    }
    return Strings::IsBlank(_context.Identity->GetDeviceId(_context.Settings)) ? "the device id is not available yet"
                                                                               : "";
}

} // namespace Corvel::Backend
