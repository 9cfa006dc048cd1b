/*
 * Decides how a device that still has a legacy id gets matched to one account. ResolveAsync checks
 * the preconditions and CompareAccountAsync looks at which of the two device ids the session's
 * account carries. Only when the legacy id is missing there does ResolveAndMergeAsync sign in with
 * it, ask the migrator about a conflict and pass the answer to ApplyChoiceAsync. A Done decision
 * carries a final result, while Finish carries none, at most a session to go on with. The steps
 * share _attempt, which gathers ids, reason and choice as they become known.
 */
#include "backend/identity/migration/LegacyAccountMigration.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/account/AccountSides.h"
#include "backend/identity/migration/ChainedLegacyDeviceMigrator.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

using Decision = LegacyMigrationDecision;

} // namespace

// The session is taken by value here and in the steps below, so the copy in the coroutine frame
// stays valid across suspensions even if the caller's object is gone.
Task<Decision> LegacyAccountMigration::ResolveAsync(Session currentSession, CancellationToken token) {
    if (!IsPending()) {
        co_return Decision::Done(LegacyMigrationResult::NotNeeded);
    }
    // Reset only once an attempt really starts, so that ids or a choice from an earlier one cannot
    // mix with this one.
    _attempt = {};
    if (currentSession.Token.empty()) {
        co_return Decision::Done(
            ReportFailure("Legacy account migration cannot start: no authenticated session to resolve against.",
                          "No active session token."));
    }
    _attempt.DeviceId = DeviceId();
    if (_attempt.DeviceId.empty()) {
        co_return Decision::Done(ReportFailure(
            "Legacy account migration cannot complete: the current device id is empty. Retrying on the next launch.",
            "Current device id is empty."));
    }
    try {
        // Awaited inside the try, so exceptions from the fetch, sign-in and merge calls further
        // down, which those steps do not catch, end in the handlers below.
        co_return co_await CompareAccountAsync(currentSession, token);
    } catch (const LegacyDeviceAuthenticationTimeoutException&) {
        // Has to stand before the general handler, since the first match wins. A timeout leaves as
        // an exception instead of becoming a reported result.
        throw;
    } catch (const std::exception&) {
        co_return Decision::Done(ReportThrown(token));
    }
}

Task<Decision> LegacyAccountMigration::CompareAccountAsync(Session currentSession, CancellationToken token) {
    if (!Accounts()->IsReady()) {
        co_return Decision::Done(ReportNotReady("IAccountClient"));
    }
    const Account account = co_await Accounts()->GetAccountAsync(token, currentSession.Token);
    const bool hasCurrentId = HasDevice(account, _attempt.DeviceId);
    if (!HasDevice(account, LegacyDeviceId())) {
        using enum LegacyAccountConflictReason;
        // Without the legacy id on the account, the current id picks the reason: present gives
        // DeviceIdOwnedByAnotherAccount, absent gives LegacyAccountNotActive. Both go on to the
        // legacy sign-in.
        const auto reason = hasCurrentId ? DeviceIdOwnedByAnotherAccount : LegacyAccountNotActive;
        co_return co_await ResolveAndMergeAsync(currentSession, account, reason, token);
    }
    // The account has the legacy id but not yet the current one, so no second account is involved
    // and nothing needs merging.
    if (!hasCurrentId) {
        co_return Decision::Finish();
    }
    co_return Decision::Done(
        ReportSuccess(LegacyMigrationResult::AlreadyMigrated,
                      "Legacy account migration already complete: the legacy account carries the current device id."));
}

Task<Decision> LegacyAccountMigration::ResolveAndMergeAsync(Session active, Account activeAccount,
                                                            LegacyAccountConflictReason reason,
                                                            CancellationToken token) {
    // Stored before the first early return, so a failure reported from here on finds the active
    // user in _attempt.
    _attempt.ActiveUserId = active.UserId;
    const auto api = _server->GetClient<GrpcNakamaApiClient>();
    if (!api->IsReady()) {
        co_return Decision::Done(ReportNotReady("INakamaApiClient"));
    }
    // Binds this object and the client, leaving the executor to supply the remaining arguments
    // when it calls.
    const Authenticate signIn = std::bind_front(&LegacyAccountMigration::AuthenticateAsync, this, api);
    const Session legacy = co_await _deviceAuthExecutor(signIn, token);
    if (legacy.Token.empty()) {
        co_return Decision::Done(
            ReportFailure("Legacy account migration cannot resolve the account conflict: authenticating the legacy "
                          "device id returned no session. Retrying on the next launch.",
                          "Legacy device auth returned no session."));
    }
    // Both ids lead to the same account. Going on would offer the migrator a choice between an
    // account and itself, and then merge it into itself.
    if (legacy.UserId == active.UserId) {
        NakamaLogger::Auth().Info(
            "Legacy device id resolves to the already-authenticated account; completing without a conflict.");
        co_return Decision::Finish();
    }
    _attempt.LegacyUserId = legacy.UserId;
    // Details for the migrator only: if the fetch fails, an empty Account is used and the conflict
    // is still raised.
    const Account legacyAccount = co_await TryGetAccountAsync(legacy.Token, token);
    const LegacyAccountConflict conflict{
        .ActiveAccount = MakeAccountSide(active.UserId, activeAccount, /*isCurrentSession=*/true),
        .LegacyAccount = MakeAccountSide(legacy.UserId, legacyAccount, /*isCurrentSession=*/false),
        .ActiveAccountSessionToken = active.Token,
        .LegacyAccountSessionToken = legacy.Token,
        .LegacyDeviceId = LegacyDeviceId(),
        .DeviceId = _attempt.DeviceId,
        .Reason = reason,
    };
    NakamaLogger::Auth().Warn(
        fmt::format("Legacy account migration needs a decision ({}): active account '{}', legacy account '{}'.",
                    Enum::Name(reason), active.UserId, legacy.UserId));
    // Set before the migrator is awaited, so the reason is on record even if that call throws.
    _attempt.ConflictReason = reason;
    try {
        _attempt.Choice = co_await Migrator()->ResolveConflictAsync(conflict, token);
    } catch (const std::exception& error) {
        // Comes first so that a cancellation it passes on is not logged and reported as a migrator
        // failure.
        PassOnCancellation(token);
        LogMigratorFailure(Migrator(), "from ResolveConflictAsync; nothing merged. Retrying on the next launch.");
        co_return Decision::Done(
            Report(LegacyMigrationResult::Failed, fmt::format("ResolveConflictAsync threw: {}", error.what())));
    }
    co_return co_await ApplyChoiceAsync(active, legacy, token);
}

Task<Decision> LegacyAccountMigration::ApplyChoiceAsync(Session active, Session legacy, CancellationToken token) {
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    if (_attempt.Choice == LegacyMigrationChoice::KeepLegacyAccount) {
        // The first token belongs to the account that is merged away, the last to the one that
        // stays. Swapping them would keep the wrong account.
        co_await Accounts()->MergeAccountAsync(active.Token, token, legacy.Token);
        log.Info(fmt::format(
            "Legacy account migration merged active account '{}' into legacy account '{}'; handing the session over.",
            active.UserId, legacy.UserId));
        // The active account was just merged away, so the surviving account's session goes along
        // with the decision. The other branch needs none, as its session stays.
        co_return Decision::Finish(legacy);
    }
    if (_attempt.Choice == LegacyMigrationChoice::KeepActiveAccount) {
        co_await Accounts()->MergeAccountAsync(legacy.Token, token, active.Token);
        log.Info(fmt::format(
            "Legacy account migration merged legacy account '{}' into active account '{}'; session unchanged.",
            legacy.UserId, active.UserId));
        co_return Decision::Finish();
    }
    // Reached for any choice other than the two keeps. Neither account has been changed at this
    // point.
    log.Info(
        "Legacy account migration declined by the migrator; nothing merged or linked. The conflict is raised again "
        "on the next launch.");
    co_return Decision::Done(Report(LegacyMigrationResult::Aborted));
}

Task<Account> LegacyAccountMigration::TryGetAccountAsync(std::string sessionToken, CancellationToken token) {
    try {
        co_return co_await Accounts()->GetAccountAsync(token, sessionToken);
    } catch (const std::exception& error) {
        PassOnCancellation(token);
        NakamaLogger::Auth().Warn(fmt::format(
            "Could not fetch legacy-account metadata for the migration conflict (non-fatal): {}", error.what()));
        co_return Account();
    }
}

} // namespace Corvel::Backend
