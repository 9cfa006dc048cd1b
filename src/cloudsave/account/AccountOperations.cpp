/*
 * Carries out account deletion, link-or-merge and sign-out through the backend client, and turns
 * their outcomes into results the caller can act on. SdkAccountOperations looks the client up on
 * each call and answers with a refusal or a default when there is none. Both kinds of link pass
 * through RefuseLink, set the shared in-flight flag and end in FinishLinkAsync, so a second one is
 * refused while the first runs. Deletion is handed to AccountDeletePolicy, and
 * SdkLoginResultNormalizer prepares a link's result and the session that AdoptSession may then
 * save.
 */
#include "cloudsave/account/AccountOperations.h"

#include "backend/client/package/NakamaApiService.h"
#include "backend/client/transport/RpcError.h"
#include "backend/identity/account/AccountService.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

void Warn(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

} // namespace

// An exception_ptr can't be read directly, so the exception is thrown again and caught by type.
// The pointer must not be null, as rethrowing a null one is undefined; the callers here pass one
// only after testing it.
std::string AccountDeletePolicy::Describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return fmt::format("{}: {}", Backend::ErrorTypeName(exception), error.what());
    } catch (...) {
        return Backend::ErrorTypeName(exception) + ": unknown error";
    }
}

// The outcome hangs on the delete call alone. The three checks before it refuse with a reason of
// their own and send nothing, and what happens after it no longer changes the answer.
Task<AccountDeleteResult> AccountDeletePolicy::DeleteAsync() {
    if (!_accountService || !_apiService) {
        co_return AccountDeleteResult::Failed("Nakama SDK account services are not registered");
    }
    if (!_apiService->IsUserAuthenticated()) {
        co_return AccountDeleteResult::Failed("there is no authenticated session to delete");
    }
    if (!_accountService->IsReady()) {
        co_return AccountDeleteResult::Failed("the account service is not ready");
    }
    std::exception_ptr failure;
    Backend::DeleteAccountResult deleted;
    try {
        deleted = co_await _accountService->DeleteCurrentAccountAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_return AccountDeleteResult::Failed(Describe(failure));
    }
    // The call can return normally and still report no success. Without this test the code would
    // go on to log out of an account that was not deleted.
    if (!deleted.Success) {
        co_return AccountDeleteResult::Failed("the delete account RPC reported no success");
    }
    // The account is gone by now, so a logout that throws is only logged. Answering Failed here
    // would tell the caller that the account still exists.
    try {
        co_await _apiService->LogoutAsync({}, /*suppressAutoAuthUntilExplicitLogin=*/false,
                                          /*resetDeviceIdentity=*/false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Warn("[NakamaSdk] logout after account deletion failed: " + Describe(failure));
    }
    co_return AccountDeleteResult::Success();
}

LinkOrMergeResult SdkLoginResultNormalizer::Normalize(std::optional<LinkOrMergeResult> result,
                                                      std::optional<Backend::Session>& adoptSession) {
    // Cleared first, so that a session left in the caller's variable by an earlier link is not
    // adopted for this one.
    adoptSession.reset();
    if (!result) {
        return LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed, "link-or-merge returned no result");
    }
    // This error is treated as a merge that did take place: the caller sees Merged with the
    // incoming account chosen, and the session goes out through adoptSession. Other results pass
    // through unchanged, their errors included.
    if (result->ErrorCode == LinkOrMergeErrorCode::PostMergeAuthFailed) {
        adoptSession = result->Session;
        return LinkOrMergeResult::Merged(AccountConflictChoice::SwitchToIncomingAccount, std::nullopt);
    }
    return *result;
}

AccountConflictChoice SdkLoginResultNormalizer::ResolveChoice(std::optional<AccountConflictChoice> choice) {
    // An empty optional compares unequal to both values, so null takes the same way as Abort: a
    // warning, then KeepCurrentAccount.
    if (choice == AccountConflictChoice::KeepCurrentAccount ||
        choice == AccountConflictChoice::SwitchToIncomingAccount) {
        return *choice;
    }
    Warn(fmt::format("[NakamaSdk] merge committed with choice={}, treating as KeepCurrentAccount",
                     choice ? Enum::Name(*choice) : "null"));
    return AccountConflictChoice::KeepCurrentAccount;
}

// The return value tells whether the type belongs to a platform. The out value is written either
// way, so Email gives false with Device.
bool SdkPlatformLoginTypes::TryGetExpected(ELoginType type, Backend::NakamaLoginType& expected) {
    switch (type) {
    case ELoginType::Apple:
        expected = Backend::NakamaLoginType::Apple;
        return true;
    case ELoginType::Google:
        expected = Backend::NakamaLoginType::GooglePlayGames;
        return true;
    default:
        expected = Backend::NakamaLoginType::Device;
        return false;
    }
}

bool SdkAccountOperations::TryGetApi(std::shared_ptr<Backend::NakamaApiService>& api) {
    api = Sdk::QuorvinTallixServices::TryGet<Backend::NakamaApiService>();
    return api != nullptr;
}

// With no client the answer is Device, the value TryGetExpected also gives for a type without a
// platform.
Backend::NakamaLoginType SdkAccountOperations::PlatformLoginType() {
    std::shared_ptr<Backend::NakamaApiService> api;
    return TryGetApi(api) ? api->PlatformLoginType() : Backend::NakamaLoginType::Device;
}

// An empty session is ignored, so what Normalize left in adoptSession can be passed on without a
// test.
void SdkAccountOperations::AdoptSession(const std::optional<Backend::Session>& session) {
    std::shared_ptr<Backend::NakamaApiService> api;
    if (!session || !TryGetApi(api)) {
        return;
    }
    api->SaveSessionInfo(*session);
    Warn("adopted post-merge session userId=" + session->UserId);
}

// Empty means the link may start, and api is then filled. This only reads the in-flight flag: the
// caller has to set it before its first co_await, or another call could pass the check while this
// one is suspended.
std::optional<LinkOrMergeResult>
SdkAccountOperations::RefuseLink(std::string_view kind, std::shared_ptr<Backend::NakamaApiService>& api) const {
    if (!TryGetApi(api)) {
        return LinkOrMergeResult::Failed(
            LinkOrMergeErrorCode::LinkFailed,
            fmt::format("SDK session not started, cannot link {}", kind == "email" ? "email" : "platform account"));
    }
    if (_linkOrMergeInFlight) {
        Warn(fmt::format("link {} ignored: another link-or-merge is already running", kind));
        return LinkOrMergeResult::Failed(LinkOrMergeErrorCode::MergeInProgress,
                                         "A link-or-merge is already in progress");
    }
    return std::nullopt;
}

Task<LinkOrMergeResult> SdkAccountOperations::FinishLinkAsync(Task<LinkOrMergeResult> link) {
    std::exception_ptr failure;
    LinkOrMergeResult result;
    try {
        result = co_await link;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared whether the link returned or threw, and before the exception goes on to the caller.
    // Otherwise one failed link would have every later one refused with MergeInProgress.
    _linkOrMergeInFlight = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

Task<LinkOrMergeResult> SdkAccountOperations::LinkOrMergeEmailAsync(std::string email, std::string password,
                                                                    Ref<Backend::IAccountConflictResolver> resolver,
                                                                    CancellationToken token) {
    std::shared_ptr<Backend::NakamaApiService> api;
    if (const auto refused = RefuseLink("email", api)) {
        co_return *refused;
    }
    // Nothing is awaited between the check and this line, so no other call on the same thread can
    // come in between.
    _linkOrMergeInFlight = true;
    co_return co_await FinishLinkAsync(
        api->LinkOrMergeEmailAccountAsync(std::move(email), std::move(password), resolver, token));
}

Task<LinkOrMergeResult> SdkAccountOperations::LinkOrMergePlatformAsync(Ref<Backend::IAccountConflictResolver> resolver,
                                                                       CancellationToken token) {
    std::shared_ptr<Backend::NakamaApiService> api;
    if (const auto refused = RefuseLink("platform", api)) {
        co_return *refused;
    }
    // The same flag as for e-mail, so a running e-mail link holds off a platform link, and the
    // other way round.
    _linkOrMergeInFlight = true;
    co_return co_await FinishLinkAsync(api->LinkOrMergePlatformAccountAsync(resolver, token));
}

Task<AccountDeleteResult> SdkAccountOperations::DeleteAccountAsync() {
    std::shared_ptr<Backend::NakamaApiService> api;
    if (!TryGetApi(api)) {
        co_return AccountDeleteResult::Failed("the SDK session is not started");
    }
    std::shared_ptr<Backend::AccountService> accountService;
    // Unlike TryGet, Get reports a missing service by throwing; the message is turned into a
    // failed result, so the caller gets an answer and not an exception.
    try {
        accountService = Sdk::QuorvinTallixServices::Get<Backend::AccountService>();
    } catch (const std::exception& error) {
        co_return AccountDeleteResult::Failed(std::string("the SDK account service is not registered: ") +
                                              error.what());
    }
    // Held in a local of this coroutine, so the policy and the two services it uses outlive the
    // suspended deletion.
    const auto policy = MakeRef<AccountDeletePolicy>(accountService, api);
    co_return co_await policy->DeleteAsync();
}

// The answer tells whether the device was unlinked, not whether the logout went through. Without a
// client or an authenticated session nothing is sent and it is false.
Task<bool> SdkAccountOperations::LeaveAccountAsync() {
    std::shared_ptr<Backend::NakamaApiService> api;
    if (!TryGetApi(api) || !api->IsUserAuthenticated()) {
        co_return false;
    }
    std::exception_ptr failure;
    try {
        // The backend client's logout unlinks the device first, then ends the session.
        co_await api->LogoutAsync({}, /*suppressAutoAuthUntilExplicitLogin=*/false, /*resetDeviceIdentity=*/false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Warn("[NakamaSdk] ending the session at the sign-out failed: " + AccountDeletePolicy::Describe(failure));
    }
    // Asked of the client, because a logout that threw may have done its first step already. If
    // the unlinking worked and ending the session failed, the warning is logged and the answer is
    // still true.
    co_return api->HasLogoutUnlinkedDevice();
}

} // namespace Corvel
