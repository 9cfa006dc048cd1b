/*
 * Runs one merge attempt at a time for the pending link conflict. MergeAccountsAsync claims the
 * attempt, MergeAccountsInternalAsync asks for the decision and checks that the conflict is still
 * the same one, and CarryOutAsync obtains both sessions and runs the merge in the chosen
 * direction. The conflict itself lives in the linking handler and can be replaced during any
 * await, which is why it is compared again after the decision and before a preview. Failures come
 * back as results, with a reason that tells which step broke.
 */
#include "backend/identity/merge/NakamaAccountMergeHandler.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/merge/IncomingAccount.h"
#include "backend/identity/merge/MergeLog.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "utils/ScopeExit.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {

namespace {

constexpr const char* NoConflictMessage =
    "No pending link conflict. MergeAccountsAsync must be called immediately after a Link*Async call returns "
    "LinkResult.AnotherAccountAlreadyExists. Prefer LinkOrMerge*Async, which handles this automatically and does not "
    "require calling MergeAccountsAsync yourself.";

constexpr const char* ConflictChangedMessage =
    "The pending link conflict changed while the merge decision was pending (a concurrent Link*Async replaced it). "
    "Aborting to avoid merging the wrong account. The replacement conflict is real and mergeable, but is a DIFFERENT "
    "identity than the one shown to the resolver: prefer retrying via LinkOrMerge*Async (re-links and shows the real "
    "conflict) rather than calling MergeAccountsAsync directly with UI built for the original one.";

// Cancellation is logged as a warning and anything else as an exception, but both messages say
// that the session has moved, since the server's merge can no longer be taken back at this point.
void LogBrokenSwitch(const std::exception_ptr& thrown) {
    const bool isCancelled = GrpcCallCancellation::IsCancellation(thrown);
    const std::string message = fmt::format("KeepOther merge RPC succeeded but post-merge processing {}; session is "
                                            "already switched to the merged account.",
                                            isCancelled ? "was cancelled" : "failed");
    if (isCancelled) {
        MergeLog::Warn(message);
    } else {
        NakamaLogger::Accounts().Exception(thrown, message);
    }
}

} // namespace

NakamaAccountMergeHandler::NakamaAccountMergeHandler(NakamaAuthenticationHandler& authHandler,
                                                     NakamaLinkingHandler& linkingHandler)
    : _authHandler(authHandler),
      _linkingHandler(linkingHandler),
      _incoming(MakeRef<IncomingAccount>(authHandler, linkingHandler)) {}

NakamaAccountMergeHandler::~NakamaAccountMergeHandler() = default;

// Drops only the cached preview session. The attempt ids and the expected conflict stay, so this
// can be called in the middle of an attempt.
void NakamaAccountMergeHandler::ResetSessionState() {
    _incoming->ClearPreviewMergeSession();
}

// The checks run before the attempt is claimed, so a call rejected here leaves the state of a
// running attempt alone. There is no await between the overlap check and the claim, so another
// call cannot slip in at a suspension point between them.
Task<AccountMergeResult> NakamaAccountMergeHandler::MergeAccountsAsync(Decide decide, std::string oldToken,
                                                                       CancellationToken token,
                                                                       LinkInfoPtr expectedLinkInfo) {
    if (_unpublishedAttemptId != 0) {
        MergeLog::Warn(
            "Overlapping MergeAccountsAsync rejected: a merge is already in progress. Serialize your calls.");
        co_return AccountMergeResult::Failed("A merge is already in progress; overlapping MergeAccountsAsync calls are "
                                             "not supported. Await the first call before starting another.",
                                             MergeFailureReason::MergeInProgress);
    }
    if (!decide) {
        MergeLog::Error("Merge aborted: a merge handler is required.");
        co_return AccountMergeResult::Failed("Merge handler is required", MergeFailureReason::HandlerMissing);
    }
    if (!_linkingHandler->LastLinkInfo()) {
        co_return Abort(NoConflictMessage, MergeFailureReason::NoPendingConflict);
    }
    // The counter only grows and tells attempts apart, while _unpublishedAttemptId marks the one
    // that blocks others.
    const int attemptId = ++_mergeAttemptId;
    _unpublishedAttemptId = attemptId;
    // Without an expected conflict from the caller, the one pending now becomes the yardstick for
    // the check after the decision.
    _inFlightAttemptExpectedLinkInfo = expectedLinkInfo ? expectedLinkInfo : _linkingHandler->LastLinkInfo();
    // Runs on every way out, including exceptions. A subscriber to OnAccountMerged may start
    // attempt 2 while attempt 1 is still unwinding; attempt 1 then sees _mergeAttemptId == 2 and
    // leaves the newer attempt's state alone.
    const ScopeExit endAttempt([this, attemptId] {
        if (_mergeAttemptId == attemptId) {
            _unpublishedAttemptId = 0;
            _inFlightAttemptExpectedLinkInfo.reset();
        }
    });
    // Awaited here instead of returning the task, so that endAttempt fires after the merge has
    // ended and not when it starts.
    co_return co_await MergeAccountsInternalAsync(decide, oldToken, token);
}

Task<AccountMergeResult> NakamaAccountMergeHandler::MergeAccountsInternalAsync(Decide decide, std::string oldToken,
                                                                               CancellationToken token) {
    MergeLog::Info(fmt::format("Merge started (loginType: {}, oldToken present: {}).",
                               LinkedProviders::NameOf(_linkingHandler->LastLinkInfo()->LoginType),
                               Strings::FromBool(!oldToken.empty())));
    AccountMergeOption decision = AccountMergeOption::Cancel;
    try {
        // The second argument is left empty because the incoming account has not been signed in to
        // yet; its details come through PreviewConflictingAccountAsync.
        const MergeClientData current{_authHandler->UserId(), oldToken};
        decision = co_await decide(current, MergeClientData());
    } catch (...) {
        // A decision that throws ends the attempt, so a session cached by a preview during the
        // question is dropped too. A cancellation thrown by the handler becomes a Cancelled result
        // in ResultOfBrokenStep.
        ResetSessionState();
        co_return ResultOfBrokenStep({"while resolving the merge decision", MergeFailureReason::Unknown},
                                     std::current_exception());
    }
    MergeLog::Info(fmt::format("Merge decision returned by handler: {}.", Enum::Name(decision)));
    // Tested before the conflict check, so a player who backs out gets a plain cancellation even
    // if the conflict was replaced meanwhile.
    if (decision == AccountMergeOption::Cancel) {
        MergeLog::Info("Merge cancelled by handler (re-auth skipped / preview cache cleared).");
        co_return Cancel();
    }
    // The question may have been open for a long time. If it was about identity A and a concurrent
    // link has left B pending, going on would merge B on the strength of an answer given for A.
    if (HasLinkConflictChanged(_inFlightAttemptExpectedLinkInfo, _linkingHandler->LastLinkInfo())) {
        co_return Abort(ConflictChangedMessage, MergeFailureReason::ConflictChanged, decision);
    }
    // CarryOutAsync treats everything other than KeepCurrent as KeepOther, so an undefined value
    // has to be stopped here or it would switch accounts.
    if (!Enum::IsDefined(decision)) {
        MergeLog::Error(fmt::format("Unknown merge option: {}.", Enum::Name(decision)));
        co_return AccountMergeResult::Failed("Unknown merge option", MergeFailureReason::Unknown);
    }
    co_return co_await CarryOutAsync(decision, oldToken, token);
}

Task<AccountMergeResult> NakamaAccountMergeHandler::CarryOutAsync(AccountMergeOption decision, std::string oldToken,
                                                                  CancellationToken token) {
    // Copied before the first await, because the conflict is cleared once the merge RPC succeeds
    // and the login type is still needed to record the provider.
    const NakamaLoginType loginType = _linkingHandler->LastLinkInfo()->LoginType;
    // Moves along with the work, so the single catch below can tell what broke. Both session steps
    // report ReAuthFailed, and only the text differs between them.
    Step step{"at the re-auth step", MergeFailureReason::ReAuthFailed};
    try {
        const Session incoming = co_await _incoming->ResolveMergeSessionAsync(token);
        // The cached session has served its purpose; from here on the merge uses its own copy in
        // incoming.
        ResetSessionState();
        if (!incoming.IsUsable()) {
            MergeLog::Error(
                "Merge failed at re-auth step: no platform session (could not obtain a fresh platform token).");
            co_return AccountMergeResult::Failed(
                "Merge re-authentication failed: no platform session (could not obtain "
                "a fresh platform token). See logs for the platform token refresh failure.",
                MergeFailureReason::ReAuthFailed);
        }
        step.Failure = "while refreshing the current session";
        // Done for both directions: KeepOther passes this token to the server, while KeepCurrent
        // profits from the renewed session that the call stores.
        const std::string currentToken = co_await EnsureCurrentSessionFreshAsync(oldToken, token);
        MergeLog::Info(
            fmt::format("Merge re-auth succeeded (other-account userId: {}); executing merge RPC.", incoming.UserId));

        // Set before either merge task is created, so that whatever it throws is reported as an
        // RPC failure.
        step = {"while executing the merge RPC", MergeFailureReason::MergeRpcFailed};
        const Task<AccountMergeResult> merge = decision == AccountMergeOption::KeepCurrent
                                                   ? KeepCurrentAsync(incoming, loginType, token)
                                                   : KeepOtherAsync(currentToken, incoming, loginType, token);
        const AccountMergeResult result = co_await merge;
        MergeLog::Info(fmt::format("Merge finished (success: {}, option: {}).", Strings::FromBool(result.Success),
                                   Enum::Name(result.Option)));
        co_return result;
    } catch (...) {
        // Before the RPC a cancellation means that nothing was merged and becomes a Cancelled
        // result. Once the RPC is under way the server may have finished the merge, so the
        // cancellation is passed on instead of claiming that nothing happened.
        if (step.Reason == MergeFailureReason::MergeRpcFailed) {
            IdentityCalls::PassOnCancellation(std::current_exception());
        }
        co_return ResultOfBrokenStep(step, std::current_exception());
    }
}

// Returns the best token at hand for the current account. Apart from cancellation, a failed
// refresh does not stop the merge: the ambient token is used, and the server decides whether it is
// still good.
Task<std::string> NakamaAccountMergeHandler::EnsureCurrentSessionFreshAsync(std::string fallbackToken,
                                                                            CancellationToken token) {
    const AuthContext& context = _authHandler->Context();
    // The caller's token counts only while no user is authenticated; otherwise the session store
    // holds the newer one.
    const std::string ambient = _authHandler->IsUserAuthenticated() ? context.Sessions->AuthToken() : fallbackToken;
    const std::string refreshToken = context.Sessions->RefreshToken();
    if (refreshToken.empty()) {
        co_return ambient;
    }
    try {
        Session fresh = co_await context.GetApiClient()->SessionRefreshAsync(refreshToken, token);
        if (!fresh.IsUsable()) {
            // Leaves the stored session as it was and falls through to the ambient token.
            MergeLog::Warn(
                "Current-session SessionRefreshAsync returned an unusable session; using ambient AuthToken.");
        } else if (fresh.UserId != _authHandler->UserId()) {
            // Storing a session of another user would move the device to that account before the
            // merge, and the merge would then run on the wrong pair.
            MergeLog::Warn(fmt::format("Current-session refresh returned a different user id ({}, current: {}); "
                                       "ignoring it and using ambient AuthToken.",
                                       fresh.UserId, _authHandler->UserId()));
        } else {
            // A reply without a refresh token keeps the one just used, so that the stored session
            // can be refreshed again.
            fresh.RefreshToken = fresh.RefreshToken.empty() ? refreshToken : fresh.RefreshToken;
            _authHandler->ReplaceSession(fresh);
            MergeLog::Info(
                fmt::format("Current session tokens refreshed before merge RPC (userId: {}).", fresh.UserId));
            co_return fresh.Token;
        }
    } catch (const std::exception& error) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        MergeLog::Warn(
            fmt::format("Current-session SessionRefreshAsync failed ({}); using ambient AuthToken.", error.what()));
    }
    co_return ambient;
}

Task<AccountMergeResult> NakamaAccountMergeHandler::KeepCurrentAsync(Session incoming, NakamaLoginType loginType,
                                                                     CancellationToken token) {
    const auto accounts = IdentityCalls::GetAccountClient(*_authHandler->Context().Server);
    MergeLog::Info("Executing KeepCurrent merge (merge other account into the current session).");
    // Runs under the current session, with the incoming account's token naming the one to be
    // absorbed.
    co_await accounts->MergeAccountAsync(incoming.Token, token);
    // Cleared only after the RPC has returned, so a failed merge leaves the conflict pending and
    // it can be tried again.
    _linkingHandler->ClearLastLinkInfo();
    MergeLog::Info("KeepCurrent merge RPC succeeded; current session retained.");
    co_await _linkingHandler->RecordLinkedProviderAsync(loginType, token);
    RaiseMergeCompleted(AccountMergeOption::KeepCurrent);
    co_return AccountMergeResult{.Success = true, .Option = AccountMergeOption::KeepCurrent};
}

Task<AccountMergeResult> NakamaAccountMergeHandler::KeepOtherAsync(std::string currentToken, Session incoming,
                                                                   NakamaLoginType loginType, CancellationToken token) {
    const auto accounts = IdentityCalls::GetAccountClient(*_authHandler->Context().Server);
    MergeLog::Info(
        fmt::format("Executing KeepOther merge (switch session to other account userId: {}).", incoming.UserId));
    // The roles are swapped: the current account's token names the one to be absorbed, and the
    // call is made with the incoming session's token.
    co_await accounts->MergeAccountAsync(currentToken, token, incoming.Token);
    _linkingHandler->ClearLastLinkInfo();
    MergeLog::Info("KeepOther merge RPC succeeded; re-firing auth completion (OnPostAuthentication / "
                   "OnAuthenticationCompleted) so downstream modules (e.g. Storage) re-sync to the merged account.");
    // Prepared before the local switch, because the server's merge has already succeeded; the
    // block below can only turn it into a failure that still carries the new session.
    auto result = AccountMergeResult::Succeeded(AccountMergeOption::KeepOther, incoming);
    try {
        co_await _authHandler->ProcessAuthenticationResult(incoming, /*recovered=*/false);
        co_await _linkingHandler->RecordLinkedProviderAsync(loginType, token);
    } catch (...) {
        // Cancellation is caught here as well. Passed on, it would look to CarryOutAsync like a
        // merge with an unknown outcome, although the RPC is known to have succeeded.
        LogBrokenSwitch(std::current_exception());
        result =
            AccountMergeResult::Failed(Log::Describe(std::current_exception()), MergeFailureReason::PostMergeAuthFailed,
                                       incoming, AccountMergeOption::KeepOther);
    }
    // Raised even when the follow-up failed, because the accounts are merged either way and
    // subscribers need to know which one survived.
    RaiseMergeCompleted(AccountMergeOption::KeepOther);
    co_return result;
}

// Unlike Cancel, this raises no event: subscribers are not told of an attempt that was refused.
// The option records what had been decided, and is Cancel when no decision was reached.
AccountMergeResult NakamaAccountMergeHandler::Abort(std::string message, MergeFailureReason reason,
                                                    AccountMergeOption option) {
    ResetSessionState();
    MergeLog::Error("Merge aborted: " + message);
    return AccountMergeResult::Failed(std::move(message), reason, std::nullopt, option);
}

AccountMergeResult NakamaAccountMergeHandler::Cancel() {
    ResetSessionState();
    RaiseMergeCompleted(AccountMergeOption::Cancel);
    return AccountMergeResult::Cancelled({});
}

// Turns an exception into a result. A cancellation goes through Cancel, so it clears the preview
// and raises the event just like a handler that chose to cancel.
AccountMergeResult NakamaAccountMergeHandler::ResultOfBrokenStep(const Step& step, const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        return Cancel();
    }
    NakamaLogger::Accounts().Exception(thrown, fmt::format("Account merge failed {}", step.Failure));
    return AccountMergeResult::Failed(Log::Describe(thrown), step.Reason);
}

void NakamaAccountMergeHandler::RaiseMergeCompleted(AccountMergeOption option) {
    // Released before the event is raised, or a subscriber that starts the next merge from its
    // callback would be rejected as overlapping.
    _unpublishedAttemptId = 0;
    OnAccountMerged.Raise(option);
}

Task<AccountConflictIncomingPreview>
NakamaAccountMergeHandler::PreviewConflictingAccountAsync(LinkInfoPtr expectedLinkInfo, CancellationToken token) {
    // Held in a local so that the checks below all look at the same conflict.
    const LinkInfoPtr pending = _linkingHandler->LastLinkInfo();
    if (!pending) {
        // With no conflict left, a cached preview session belongs to nothing that could still be
        // merged.
        ResetSessionState();
        throw std::logic_error(
            "No pending link conflict. PreviewConflictingAccountAsync requires a preceding Link*Async "
            "call that returned LinkResult.AnotherAccountAlreadyExists (or an in-progress "
            "LinkOrMerge*Async conflict).");
    }
    // Covers a caller that kept its conflict object beyond the attempt it was made for: the object
    // names identity A while B is pending now.
    if (expectedLinkInfo && HasLinkConflictChanged(expectedLinkInfo, pending)) {
        throw std::logic_error(
            "The pending link conflict has changed since this AccountConflict was built (a concurrent "
            "Link*Async replaced it, and the merge attempt this conflict belonged to has already "
            "finished). Refusing to preview a different account under this conflict's label.");
    }
    // A caller that names no conflict is held to the one of the running merge, if there is one.
    // With neither, whatever is pending is previewed.
    if (!expectedLinkInfo && _inFlightAttemptExpectedLinkInfo &&
        HasLinkConflictChanged(_inFlightAttemptExpectedLinkInfo, pending)) {
        throw std::logic_error("The pending link conflict changed since the in-flight merge decision started (a "
                               "concurrent Link*Async replaced it). Refusing to preview a different account under the "
                               "original conflict's label; the merge attempt will abort with "
                               "MergeFailureReason.ConflictChanged.");
    }
    co_return co_await _incoming->PreviewAsync(token);
}

} // namespace Corvel::Backend
