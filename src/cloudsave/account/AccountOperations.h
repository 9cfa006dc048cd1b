#pragma once

#include "backend/client/records/LinkResults.h"
#include "backend/client/records/NakamaLoginType.h"
#include "engine/async/Task.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Corvel {

namespace Backend {
class AccountService;
class NakamaApiService;
} // namespace Backend

enum class ELoginType { Apple = 0, Google = 1, Email = 2 };

using Backend::AccountConflictChoice;
using Backend::LinkOrMergeErrorCode;
using Backend::LinkOrMergeResult;
using Backend::LinkOrMergeStatus;

/// How an account deletion ended.
struct AccountDeleteResult {
    bool IsSuccess = false;
    std::optional<std::string> Error;

    static AccountDeleteResult Success() { return {true, std::nullopt}; }
    static AccountDeleteResult Failed(std::string error) { return {false, std::move(error)}; }
    std::string ToString() const { return IsSuccess ? "Success" : "Failed: " + Error.value_or(""); }
};

/// Deletes the account on the server and signs the session out.
class AccountDeletePolicy final : public Object {
public:
    AccountDeletePolicy(std::shared_ptr<Backend::AccountService> accountService,
                        std::shared_ptr<Backend::NakamaApiService> apiService)
        : _accountService(std::move(accountService)), _apiService(std::move(apiService)) {}

    Task<AccountDeleteResult> DeleteAsync();
    static std::string Describe(const std::exception_ptr& exception);

private:
    std::shared_ptr<Backend::AccountService> _accountService;
    std::shared_ptr<Backend::NakamaApiService> _apiService;
};

/// Turns the backend client's link-or-merge results into the cases cloud save acts on.
class SdkLoginResultNormalizer {
public:
    static LinkOrMergeResult Normalize(std::optional<LinkOrMergeResult> result,
                                       std::optional<Backend::Session>& adoptSession);
    static AccountConflictChoice ResolveChoice(std::optional<AccountConflictChoice> choice);
};

class SdkPlatformLoginTypes {
public:
    static bool TryGetExpected(ELoginType type, Backend::NakamaLoginType& expected);
};

/// The narrow way from the account manager to the backend client: one link-or-merge at a time.
class SdkAccountOperations final : public Object {
public:
    static bool TryGetApi(std::shared_ptr<Backend::NakamaApiService>& api);
    static Backend::NakamaLoginType PlatformLoginType();

    void AdoptSession(const std::optional<Backend::Session>& session);
    Task<LinkOrMergeResult> LinkOrMergeEmailAsync(std::string email, std::string password,
                                                  Ref<Backend::IAccountConflictResolver> resolver,
                                                  CancellationToken token = {});
    Task<LinkOrMergeResult> LinkOrMergePlatformAsync(Ref<Backend::IAccountConflictResolver> resolver,
                                                     CancellationToken token = {});
    Task<AccountDeleteResult> DeleteAccountAsync();
    /// Takes this computer off the account it is signed in to, and ends the session: answers whether its device id no
    /// longer signs in there, which a server that does not answer leaves as it was. The account keeps its other ways
    /// in.
    Task<bool> LeaveAccountAsync();

private:
    /// Why a link cannot start now, if it cannot.
    std::optional<LinkOrMergeResult> RefuseLink(std::string_view kind,
                                                std::shared_ptr<Backend::NakamaApiService>& api) const;
    /// Clears the in-flight flag when the link ends, also when it throws.
    Task<LinkOrMergeResult> FinishLinkAsync(Task<LinkOrMergeResult> link);

    bool _linkOrMergeInFlight = false;
};

} // namespace Corvel
