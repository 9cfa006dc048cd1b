/*
 * Forwards most calls to the authentication handler, its recovery and the link and merge handlers,
 * and runs two flows of its own. A logout goes through pre-logout subscribers, device unlink,
 * server sign-out, local logout and `OnLogout`, and the steps before the local logout log their
 * failures in place of passing them on. A completed authentication can start a Google migration in
 * the background, which checks after its waits that its user is still the current one. Logout and
 * a change of user both reset the state that belongs to one session.
 */
#include "backend/client/package/NakamaApiService.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/DeviceAuthentication.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/linking/NakamaLinkingHandler.h"
#include "backend/identity/merge/NakamaAccountMergeHandler.h"
#include "backend/identity/merge/NakamaLinkOrMergeCoordinator.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

// Limits the subscribers, the device unlink and the server sign-out separately, so that the three
// together can hold a logout for about 15 seconds.
constexpr float PreLogoutSeconds = 5.f;

// Sorts the failure by how much it matters: a cancellation is Info, a rejected session or an
// unreachable server is Warn, and only the rest is logged as an exception. `ErrorAs<RpcError>` is
// dereferenced only where `HasStatus` has matched first.
void LogFailedUnlink(const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        NakamaLogger::Auth().Info(fmt::format(
            "ForceUnlinkDeviceAsync cancelled or timed out during logout; proceeding ({})", ErrorTypeName(thrown)));
    } else if (HasStatus(thrown, RpcStatus::Unauthenticated)) {
        NakamaLogger::Auth().Warn(fmt::format(
            "ForceUnlinkDeviceAsync rejected as Unauthenticated during logout ({}); the session is no longer valid, "
            "expected when the account was deleted first. Proceeding with local session clear",
            ErrorAs<RpcError>(thrown)->Detail()));
    } else if (HasStatus(thrown, RpcStatus::Unavailable) || HasStatus(thrown, RpcStatus::DeadlineExceeded)) {
        NakamaLogger::Auth().Warn(fmt::format(
            "ForceUnlinkDeviceAsync found no server during logout ({}); proceeding with local session clear",
            ErrorAs<RpcError>(thrown)->Detail()));
    } else {
        NakamaLogger::Auth().Exception(thrown, "ForceUnlinkDeviceAsync failed during logout, proceeding with logout");
    }
}

// A result that neither migrated nor was deferred logs nothing. `From` may be unset, and then
// prints as nothing.
void LogMigration(const GoogleMigrationResult& result) {
    constexpr std::string_view Tag = "NakamaApiService";
    const std::string from = result.From ? Enum::Name(*result.From) : "";
    if (result.DidMigrate()) {
        NakamaLogger::Auth().InfoTag(Tag, fmt::format("Google link converged onto {} (from {}, accountChanged={}).",
                                                      Enum::Name(result.To), from,
                                                      Strings::FromBool(result.AccountChanged)));
    } else if (result.Status == GoogleMigrationStatus::Deferred) {
        NakamaLogger::Auth().InfoTag(
            Tag, fmt::format("Google link migration deferred ({} -> {}); call MigrateGoogleProviderAsync() when ready.",
                             from, Enum::Name(result.To)));
    }
}

} // namespace

// Each member is built from the ones before it: linking needs the handler, merging needs both, and
// the coordinator needs all three. Members are initialized in the order of their declaration, so
// the header has to keep that order.
NakamaApiService::NakamaApiService(Ref<NakamaAuthenticationHandler> authHandler)
    : _authHandler(std::move(authHandler)),
      _linkingHandler(MakeRef<NakamaLinkingHandler>(
          *_authHandler->Context().Server, std::bind_front(&NakamaAuthenticationHandler::ProviderManager, _authHandler),
          *_authHandler->Context().Trackers)),
      _mergeHandler(MakeRef<NakamaAccountMergeHandler>(*_authHandler, *_linkingHandler)),
      _linkOrMerge(MakeRef<NakamaLinkOrMergeCoordinator>(
          *_authHandler->Context().Server, _authHandler->Context().Settings, *_linkingHandler, *_mergeHandler)) {
    // Needs no counterpart in the destructor, because the event skips a subscriber whose owner is
    // gone.
    Events().OnAuthenticationCompleted.Subscribe(this, &NakamaApiService::OnAuthenticationCompleted);
}

NakamaApiService::~NakamaApiService() = default;

NakamaApiEvents& NakamaApiService::Events() const {
    return _authHandler->Events;
}

bool NakamaApiService::IsInitFinished() const {
    return _authHandler->IsInitFinished();
}

bool NakamaApiService::IsUserAuthenticated() const {
    return _authHandler->IsUserAuthenticated();
}

std::string NakamaApiService::UserId() const {
    return _authHandler->UserId();
}

std::string NakamaApiService::AuthToken() const {
    return _authHandler->Context().Sessions->AuthToken();
}

NakamaLoginType NakamaApiService::PlatformLoginType() const {
    return _authHandler->PlatformLoginType();
}

bool NakamaApiService::IsUpdateRequired() const {
    return _authHandler->IsUpdateRequired();
}

Task<NakamaInitEventArgs> NakamaApiService::InitializeAsync(CancellationToken token) {
    return _authHandler->InitializeAsync(std::move(token));
}

Task<> NakamaApiService::StartAuthentificationForDevice(CancellationToken token) {
    return _authHandler->Device()->StartAsync(std::move(token));
}

Task<SessionPtr> NakamaApiService::EnsureFreshSessionAsync(CancellationToken token) {
    return _authHandler->Recovery()->EnsureFreshSessionAsync(std::move(token));
}

const SessionRecoveryDiagnostics& NakamaApiService::RecoveryDiagnostics() const {
    return _authHandler->Recovery()->Diagnostics();
}

void NakamaApiService::SaveSessionInfo(Session session) {
    _authHandler->SaveSessionInfo(std::move(session));
}

// Joins the logout that is running or starts one. A joining caller's token is not used. A request
// to reset the device identity can join until the running logout has read that flag; after that it
// starts a second logout, which waits for the first.
Task<> NakamaApiService::LogoutAsync(CancellationToken token, bool suppressAutoAuthUntilExplicitLogin,
                                     bool resetDeviceIdentity) {
    // Comes before the join, so that a caller who joins a running logout still gets the
    // suppression.
    if (suppressAutoAuthUntilExplicitLogin) {
        NakamaAutoAuthSuppress::SetSuppressed(true);
    }
    const bool isTooLateToJoin = resetDeviceIdentity && _isActiveLogoutPastIdentityStep;
    if (_activeLogout.IsPending() && !isTooLateToJoin) {
        // `|=` lets a joining caller add the reset, but not take back one that another caller
        // asked for.
        _activeLogoutResetsDeviceIdentity |= resetDeviceIdentity;
        return _activeLogout;
    }
    // The flags can be reused even if a predecessor is still pending: one that cannot be joined is
    // past the identity step and has read them.
    _activeLogoutResetsDeviceIdentity = resetDeviceIdentity;
    _isActiveLogoutPastIdentityStep = false;
    _activeLogout = RunLogoutAsync(_activeLogout, std::move(token));
    return _activeLogout;
}

Task<> NakamaApiService::RunLogoutAsync(Task<> predecessor, CancellationToken token) {
    // Not before this task is stored, so that a subscriber that also logs out joins it.
    co_await Wait::Yield();
    // Waits for the predecessor without taking over its failure.
    co_await BackendWaits::Ended(predecessor);
    {
        // Lives to the end of this scope: the device fallback of the recovery stays blocked
        // through the unlink, the server sign-out and the local logout, and is free again before
        // `OnLogout` is raised.
        const auto fallbackBlock = _authHandler->Recovery()->BlockRecoveryDeviceAuthFallback();
        co_await InvokePreLogoutAsync(token);
        // Comes before the server sign-out, which revokes the tokens of the session that the
        // unlink still needs.
        co_await UnlinkForLogoutAsync();
        co_await EndServerSessionAsync();
        // Set directly before the flag is read, with no wait between the two. A caller who asks
        // for a reset from here on cannot be served by this logout, and `LogoutAsync` starts
        // another.
        _isActiveLogoutPastIdentityStep = true;
        _authHandler->Logout(_activeLogoutResetsDeviceIdentity);
    }
    // With both ids empty, the next sign-in counts as new even for the same user, and the
    // migration is looked at again.
    _migrationSettledUserId.clear();
    _lastAuthenticatedUserId.clear();
    ResetSessionScopedState();
    // The session is gone by now. A subscriber that fails makes the logout task fail, but only
    // after all the others have ended.
    co_await Events().OnLogout.InvokeAllAsync();
}

Task<> NakamaApiService::InvokePreLogoutAsync(CancellationToken token) {
    // Two limits of the same length work together: the token given to the subscribers is cancelled
    // after five seconds, and this wait gives up on those that ignore it. If the logout's own
    // token is already cancelled, the subscribers are not started at all.
    if (!token.IsCancelled() && !co_await Wait::Within(RunPreLogoutSubscribersAsync(token), PreLogoutSeconds)) {
        NakamaLogger::Auth().Info(fmt::format(
            "OnPreLogout still running after {}s; abandoning it and proceeding with logout", PreLogoutSeconds));
    }
}

Task<> NakamaApiService::RunPreLogoutSubscribersAsync(CancellationToken token) {
    const auto limit = CancellationSource::Linked({token});
    limit.CancelAfter(PreLogoutSeconds);
    try {
        co_await Events().OnPreLogout.InvokeAllAsync(limit.Token());
    } catch (const OperationCancelled&) {
        // The linked token is cancelled by the caller or by the limit, and only the caller's shows
        // on `token`.
        const std::string how =
            token.IsCancelled() ? "cancelled" : fmt::format("timed out after {}s", PreLogoutSeconds);
        NakamaLogger::Auth().Info(fmt::format("OnPreLogout {}; proceeding with logout", how));
    } catch (const std::exception&) {
        NakamaLogger::Auth().Exception(std::current_exception(),
                                       "OnPreLogout subscriber failed; proceeding with logout");
    }
}

// Takes no token from the caller, so that a cancelled logout still tries to unlink, within a limit
// of its own.
Task<> NakamaApiService::UnlinkForLogoutAsync() {
    const CancellationSource limit;
    limit.CancelAfter(PreLogoutSeconds);
    try {
        // Cleared before the wait: if the call throws, the flag stays false and does not keep the
        // answer of the previous logout.
        _hasLogoutUnlinkedDevice = false;
        const UnlinkDeviceStatus status = (co_await ForceUnlinkDeviceAsync(limit.Token())).Status;
        // `FailureIdNotFound` counts as unlinked too, since the id is then not on the account
        // either.
        _hasLogoutUnlinkedDevice =
            status == UnlinkDeviceStatus::Success || status == UnlinkDeviceStatus::FailureIdNotFound;
        if (status != UnlinkDeviceStatus::Success && status != UnlinkDeviceStatus::FailureIdNotFound) {
            NakamaLogger::Auth().Warn(
                fmt::format("ForceUnlinkDeviceAsync returned {} during logout; proceeding with local session clear",
                            Enum::Name(status)));
        }
    } catch (...) {
        LogFailedUnlink(std::current_exception());
    }
}

Task<> NakamaApiService::EndServerSessionAsync() {
    const AuthContext& context = _authHandler->Context();
    // Without a session there are no tokens to revoke, and the server is not called.
    if (!context.Sessions->Current()) {
        co_return;
    }
    const CancellationSource limit;
    limit.CancelAfter(PreLogoutSeconds);
    try {
        co_await context.GetApiClient()->SessionLogoutAsync(context.Sessions->AuthToken(),
                                                            context.Sessions->RefreshToken(), limit.Token());
    } catch (const std::exception& error) {
        // The server ends the sign-in by itself once its refresh token expires.
        NakamaLogger::Auth().Info(fmt::format("Server sign-out did not complete ({}); clearing locally", error.what()));
    }
}

Task<UnlinkDeviceResult> NakamaApiService::ForceUnlinkDeviceAsync(CancellationToken token) {
    const AuthContext& context = _authHandler->Context();
    return ForceUnlinkDeviceAsync(context.Identity->GetDeviceId(context.Settings), std::move(token));
}

// The id is taken by value because this is a coroutine: its frame keeps the string alive until the
// server has answered.
Task<UnlinkDeviceResult> NakamaApiService::ForceUnlinkDeviceAsync(std::string deviceId, CancellationToken token) {
    const auto accounts = IdentityCalls::GetAccountClient(*_authHandler->Context().Server);
    co_return co_await accounts->UnlinkDeviceAsync(deviceId, /*force=*/true, token);
}

Task<LinkOrMergeResult> NakamaApiService::LinkOrMergePlatformAccountAsync(Ref<IAccountConflictResolver> resolver,
                                                                          CancellationToken token) {
    return _linkOrMerge->LinkOrMergePlatformAccountAsync(std::move(resolver), std::move(token));
}

Task<LinkOrMergeResult> NakamaApiService::LinkOrMergeEmailAccountAsync(std::string email, std::string password,
                                                                       Ref<IAccountConflictResolver> resolver,
                                                                       CancellationToken token) {
    return _linkOrMerge->LinkOrMergeEmailAccountAsync(std::move(email), std::move(password), std::move(resolver),
                                                      std::move(token));
}

// Serves both a logout and a sign-in as another user without one. Restarting `_migration`
// separates a migration begun for the earlier session from the new one.
void NakamaApiService::ResetSessionScopedState() {
    _migration.Restart();
    _linkingHandler->ResetSessionState();
    _mergeHandler->ResetSessionState();
}

// Signing in as A and again as A resets nothing. Signing in as B after A resets first, then looks
// at B's migration. After a logout the previous id is empty, and the reset is skipped because the
// logout has done it.
void NakamaApiService::OnAuthenticationCompleted(const std::string& userId, bool /*recovered*/) {
    const std::string previous = std::exchange(_lastAuthenticatedUserId, userId);
    if (!previous.empty() && previous != userId) {
        ResetSessionScopedState();
    }
    if (userId != _migrationSettledUserId) {
        // The token has to be taken after the reset above, or B would start with the token of A's
        // round. The task is not awaited, so the sign-in does not wait for it.
        TryAutoMigrateGoogleProviderAsync(userId, _migration.Token()).Forget();
    }
}

Task<> NakamaApiService::TryAutoMigrateGoogleProviderAsync(std::string userId, CancellationToken token) {
    // Asked again after each wait, as the user can log out or change meanwhile. Capturing by
    // reference works because the parameters live in the coroutine's frame, as the lambda does.
    const auto isStillWanted = [&] { return !token.IsCancelled() && UserId() == userId; };
    try {
        GoogleMigrationResult result;
        if (!co_await _linkingHandler->ShouldSkipAutoGoogleMigrationAsync(PlatformLoginType(), token) &&
            isStillWanted()) {
            result = co_await _linkingHandler->MigrateGoogleProviderAsync(PlatformLoginType(), token,
                                                                          GoogleMigrationTrigger::Automatic);
        }
        // A failed migration leaves the user unsettled, so that the next completed authentication
        // tries again. A deferred one settles the user, and is not tried automatically again in
        // this session.
        if (isStillWanted() && result.Status != GoogleMigrationStatus::Failed) {
            _migrationSettledUserId = userId;
            LogMigration(result);
        }
    } catch (const std::exception&) {
        NakamaLogger::Auth().Exception(std::current_exception(),
                                       "Automatic Google provider migration failed (non-fatal).");
    }
}

} // namespace Corvel::Backend
