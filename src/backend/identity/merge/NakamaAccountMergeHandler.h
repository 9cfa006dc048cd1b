#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/client/records/LinkResults.h"
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

class IncomingAccount;
class NakamaAuthenticationHandler;

/// Settles the pending link conflict: asks which of the two accounts survives, signs in to the other one, has the
/// server merge them, and moves this device's session if the current account was the one to go.
class NakamaAccountMergeHandler final : public Object {
public:
    /// (the current account, the incoming one, which is anonymous until it is previewed)
    using Decide = std::function<Task<AccountMergeOption>(MergeClientData, MergeClientData)>;

    NakamaAccountMergeHandler(NakamaAuthenticationHandler& authHandler, NakamaLinkingHandler& linkingHandler);
    ~NakamaAccountMergeHandler() override;

    GuardedEvent<AccountMergeOption> OnAccountMerged{"OnAccountMerged"};

    /// `expectedLinkInfo` is the conflict that the question is about. A failure is its result; only a cancellation
    /// during the server's merge, whose outcome is then unknown, is thrown.
    Task<AccountMergeResult> MergeAccountsAsync(Decide decide, std::string oldToken, CancellationToken token,
                                                LinkInfoPtr expectedLinkInfo);
    /// Throws `std::logic_error` when no conflict is pending, or another than the expected one.
    Task<AccountConflictIncomingPreview> PreviewConflictingAccountAsync(LinkInfoPtr expectedLinkInfo,
                                                                        CancellationToken token);
    void ResetSessionState();

private:
    /// The part of a merge that can fail, and what a failure there is reported as.
    struct Step {
        std::string_view Failure;
        MergeFailureReason Reason;
    };

    Task<AccountMergeResult> MergeAccountsInternalAsync(Decide decide, std::string oldToken, CancellationToken token);
    Task<AccountMergeResult> CarryOutAsync(AccountMergeOption decision, std::string oldToken, CancellationToken token);
    Task<std::string> EnsureCurrentSessionFreshAsync(std::string fallbackToken, CancellationToken token);
    Task<AccountMergeResult> KeepCurrentAsync(Session incoming, NakamaLoginType loginType, CancellationToken token);
    Task<AccountMergeResult> KeepOtherAsync(std::string currentToken, Session incoming, NakamaLoginType loginType,
                                            CancellationToken token);
    AccountMergeResult Abort(std::string message, MergeFailureReason reason,
                             AccountMergeOption option = AccountMergeOption::Cancel);
    AccountMergeResult Cancel();
    AccountMergeResult ResultOfBrokenStep(const Step& step, const std::exception_ptr& thrown);
    void RaiseMergeCompleted(AccountMergeOption option);

    Ref<NakamaAuthenticationHandler> _authHandler;
    Ref<NakamaLinkingHandler> _linkingHandler;
    Ref<IncomingAccount> _incoming;
    int _mergeAttemptId = 0;
    /// The attempt that is running and has not told its outcome, or 0. Once it has, a subscriber may start the next.
    int _unpublishedAttemptId = 0;
    LinkInfoPtr _inFlightAttemptExpectedLinkInfo;
};

} // namespace Corvel::Backend
