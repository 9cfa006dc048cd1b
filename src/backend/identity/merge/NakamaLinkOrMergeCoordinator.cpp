/*
 * Links a login to the current account and, when that login already belongs to another player,
 * lets a resolver choose which account to keep and has the merge handler carry it out. The public
 * calls differ only in the link call and login type that they pass to LinkOrMergeAsync. A conflict
 * goes on to ResolveConflictAsync, which describes the current account, wraps the resolver as the
 * merge handler's decision callback and translates the outcome back. The conflict captured right
 * after the link travels along, so the preview and the merge can both notice if it is replaced.
 */
#include "backend/identity/merge/NakamaLinkOrMergeCoordinator.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/account/AccountSides.h"
#include "backend/identity/account/ResolverLookup.h"
#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/merge/NakamaAccountMergeHandler.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

constexpr std::string_view Tag = "NakamaLinkOrMergeCoordinator";

// Keeps a resolver that failed to load apart from one that was never configured, because the first
// carries its own error text and the second needs a setting or an argument.
LinkOrMergeResult RefuseWithoutResolver(const ResolverLookup<IAccountConflictResolver>& lookup) {
    const auto result = lookup.Status == ResolverLookupStatus::LoadFailed
                            ? LinkOrMergeResult::Failed(LinkOrMergeErrorCode::ResolverLoadFailed, lookup.ErrorMessage)
                            : LinkOrMergeResult::Failed(LinkOrMergeErrorCode::ResolverRequired,
                                                        "An IAccountConflictResolver is required (pass one, or set "
                                                        "AccountConflictResolverClass in Nakama Settings).");
    NakamaLogger::Accounts().ErrorTag(Tag, "LinkOrMerge aborted: " + result.ErrorMessage);
    return result;
}

// The first three arguments are bound in ResolveConflictAsync and the merge handler supplies the
// last two. The conflict is taken by value, so the changes below do not reach the bound copy.
Task<AccountMergeOption> AskResolverAsync(Ref<IAccountConflictResolver> resolver, AccountConflict conflict,
                                          CancellationToken token, MergeClientData oldClient,
                                          MergeClientData newClient) {
    // The account may have changed since its side was built. If the side describes user A and the
    // merge handler now reports B, A's name and creation date would be shown for B, so only the id
    // is kept.
    if (conflict.Current.UserId != oldClient.UserId) {
        NakamaLogger::Accounts().WarnTag(
            Tag, fmt::format("Account conflict current-side UserId mismatch (enriched={}, mergeHandler={}); falling "
                             "back to a bare AccountSide without DisplayName/CreatedAt.",
                             conflict.Current.UserId, oldClient.UserId));
        conflict.Current = {.UserId = oldClient.UserId, .IsCurrentSession = true};
    }
    // The merge handler passes an empty client here, so the incoming side starts out blank and the
    // resolver has to call the preview hook to learn more.
    conflict.Incoming = {.UserId = newClient.UserId};
    switch (co_await resolver->ResolveAsync(conflict, token)) {
    case AccountConflictChoice::KeepCurrentAccount:
        co_return AccountMergeOption::KeepCurrent;
    case AccountConflictChoice::SwitchToIncomingAccount:
        co_return AccountMergeOption::KeepOther;
    // An answer other than the two explicit choices merges nothing.
    default:
        co_return AccountMergeOption::Cancel;
    }
}

LinkOrMergeErrorCode ErrorCodeOf(MergeFailureReason reason) {
    switch (reason) {
    case MergeFailureReason::NoPendingConflict:
        return LinkOrMergeErrorCode::NoPendingConflict;
    case MergeFailureReason::ReAuthFailed:
        return LinkOrMergeErrorCode::ReAuthFailed;
    case MergeFailureReason::MergeRpcFailed:
        return LinkOrMergeErrorCode::MergeRpcFailed;
    case MergeFailureReason::PostMergeAuthFailed:
        return LinkOrMergeErrorCode::PostMergeAuthFailed;
    case MergeFailureReason::MergeInProgress:
        return LinkOrMergeErrorCode::MergeInProgress;
    case MergeFailureReason::ConflictChanged:
        return LinkOrMergeErrorCode::ConflictChanged;
    // Takes in reasons without a code of their own, such as HandlerMissing. Cancelled does not get
    // this far, since ResultOf deals with it first.
    default:
        return LinkOrMergeErrorCode::Unknown;
    }
}

LinkOrMergeResult ResultOf(const AccountMergeResult& merge) {
    // Every option other than KeepOther maps to KeepCurrentAccount, even Cancel, so the value
    // means something only where a merge took place. The branches below pass it on just in those
    // cases.
    const auto choice = merge.Option == AccountMergeOption::KeepOther ? AccountConflictChoice::SwitchToIncomingAccount
                                                                      : AccountConflictChoice::KeepCurrentAccount;
    if (merge.Success) {
        return LinkOrMergeResult::Merged(choice, merge.ResultSession);
    }
    if (merge.FailureReason == MergeFailureReason::Cancelled) {
        return LinkOrMergeResult::Aborted();
    }
    // This reason arises only after the server has merged the accounts in favour of the incoming
    // one. The choice is therefore reported along with the failure, while other failures leave it
    // empty.
    const bool hasSwitched = merge.FailureReason == MergeFailureReason::PostMergeAuthFailed;
    return LinkOrMergeResult::Failed(ErrorCodeOf(merge.FailureReason), merge.ErrorMessage, merge.ResultSession,
                                     hasSwitched ? std::optional(choice) : std::nullopt);
}

} // namespace

NakamaLinkOrMergeCoordinator::NakamaLinkOrMergeCoordinator(NakamaServer& server, const NakamaSettingsAsset& settings,
                                                           NakamaLinkingHandler& linkingHandler,
                                                           NakamaAccountMergeHandler& mergeHandler)
    : _server(server), _settings(settings), _linkingHandler(linkingHandler), _mergeHandler(mergeHandler) {}

NakamaLinkOrMergeCoordinator::~NakamaLinkOrMergeCoordinator() = default;

Task<LinkOrMergeResult>
NakamaLinkOrMergeCoordinator::LinkOrMergePlatformAccountAsync(Ref<IAccountConflictResolver> resolver,
                                                              CancellationToken token) {
    // The bound call still lacks its cancellation token, which LinkOrMergeAsync supplies when it
    // runs the link.
    return LinkOrMergeAsync(std::bind_front(&NakamaLinkingHandler::LinkPlatformAccountAsync, _linkingHandler),
                            NakamaAuthenticatorBuilder::GetPlatformLoginType(), std::move(resolver), std::move(token));
}

Task<LinkOrMergeResult> NakamaLinkOrMergeCoordinator::LinkOrMergeEmailAccountAsync(
    std::string email, std::string password, Ref<IAccountConflictResolver> resolver, CancellationToken token) {
    // Without a password the address is proven by a mailed code alone.
    const NakamaLoginType loginType = password.empty() ? NakamaLoginType::EmailCode : NakamaLoginType::EmailPassword;
    // bind_front stores its own copies of the email and password, so they outlive this function,
    // which returns before the link has finished.
    return LinkOrMergeAsync(
        std::bind_front(&NakamaLinkingHandler::LinkEmailAccountAsync, _linkingHandler, email, password), loginType,
        std::move(resolver), std::move(token));
}

Task<LinkOrMergeResult> NakamaLinkOrMergeCoordinator::LinkOrMergeAsync(LinkCall linkCall, NakamaLoginType provider,
                                                                       Ref<IAccountConflictResolver> resolver,
                                                                       CancellationToken token) {
    // Settled before the link is tried, so that a conflict cannot come up with nobody there to
    // decide it. An explicit resolver takes precedence over the configured one.
    if (!resolver) {
        const auto lookup = AccountConflictResolverProvider::TryGet(_settings);
        if (!lookup.Resolver) {
            co_return RefuseWithoutResolver(lookup);
        }
        resolver = lookup.Resolver;
    }
    LinkResult link = LinkResult::Fail;
    try {
        link = co_await linkCall(token);
    } catch (...) {
        NakamaLogger::Accounts().Exception(std::current_exception(), "LinkOrMerge failed during the link step.");
        auto failed =
            LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed, Log::Describe(std::current_exception()));
        // The exception is kept beside its text, so a caller can still inspect or rethrow it. Note
        // that a cancellation thrown by the link call ends up here as LinkFailed too; only
        // LinkResult::Cancel gives an aborted result.
        failed.Error = std::current_exception();
        co_return failed;
    }
    switch (link) {
    case LinkResult::Success:
        co_return LinkOrMergeResult::Linked();
    case LinkResult::Fail: {
        auto failed = LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed,
                                                "Link failed; see logs for the underlying reason.");
        // The link call reported this failure by value, so the underlying error has to be fetched
        // from the linking handler.
        failed.Error = _linkingHandler->LastLinkFailure();
        co_return failed;
    }
    case LinkResult::Cancel:
        co_return LinkOrMergeResult::Aborted();
    case LinkResult::AnotherAccountAlreadyExists:
        // The pending conflict is read before any further await, which pins down the one that this
        // link produced.
        co_return co_await ResolveConflictAsync(provider, resolver, _linkingHandler->LastLinkInfo(), token);
    }
    // Reached only by a value outside the enumerators handled above.
    co_return LinkOrMergeResult::Failed(LinkOrMergeErrorCode::Unknown,
                                        fmt::format("Unknown link result: {}.", Enum::Name(link)));
}

Task<LinkOrMergeResult> NakamaLinkOrMergeCoordinator::ResolveConflictAsync(NakamaLoginType provider,
                                                                           Ref<IAccountConflictResolver> resolver,
                                                                           LinkInfoPtr conflictLinkInfo,
                                                                           CancellationToken token) {
    const Task<AccountSide> currentSide = BuildCurrentSideAsync(_server->UserId(), token);
    // True means that the task was cancelled, in which case there is no result to read. Nothing
    // has been merged yet, so this is a plain abort.
    if (co_await currentSide.SuppressCancellation()) {
        co_return LinkOrMergeResult::Aborted();
    }
    const std::string name = LinkedProviders::NameOf(provider);
    // The preview hook is bound to this conflict, so it refuses to show another account if the
    // pending one is replaced while the resolver still holds the object.
    const AccountConflict conflict{
        .Current = currentSide.Result(),
        .Provider = name,
        .Reason = fmt::format("This {} account is already linked to another player.", name),
        .PreviewIncomingHook = std::bind_front(&NakamaAccountMergeHandler::PreviewConflictingAccountAsync,
                                               _mergeHandler, conflictLinkInfo),
    };
    const NakamaAccountMergeHandler::Decide decide = std::bind_front(AskResolverAsync, resolver, conflict, token);
    // The current token serves as a fallback in case no user is authenticated when the merge needs
    // one. A cancellation during the merge RPC is not turned into a result and leaves through
    // here.
    co_return ResultOf(
        co_await _mergeHandler->MergeAccountsAsync(decide, _server->AuthToken(), token, conflictLinkInfo));
}

// The details are only for display, so a failed fetch still yields a side, built from the user id
// and an empty account. Cancellation is the exception and is passed on to the caller.
Task<AccountSide> NakamaLinkOrMergeCoordinator::BuildCurrentSideAsync(std::string userId, CancellationToken token) {
    Account account;
    try {
        account = co_await _server->GetClient<GrpcAccountClient>()->GetAccountAsync(token);
    } catch (const std::exception& error) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        NakamaLogger::Accounts().WarnTag(
            Tag, fmt::format("Could not fetch current-account metadata for conflict UI (non-fatal): {}", error.what()));
    }
    co_return MakeAccountSide(userId, account, /*isCurrentSession=*/true);
}

} // namespace Corvel::Backend
