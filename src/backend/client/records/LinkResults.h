/*
 * Describes how linking an identity, merging two accounts and moving a Google link ended. Each
 * result struct pairs a status with the data that goes with it, and its static functions build the
 * usual combinations. The defaults differ: an untouched LinkOrMergeResult reads as Linked, while
 * an untouched AccountMergeResult reads as failed with the option Cancel. A failure can still
 * carry a session, so the presence of one does not prove success.
 */
#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/client/records/NakamaLoginType.h"
#include "backend/client/records/Session.h"

#include <exception>
#include <optional>
#include <string>

namespace Corvel::Backend {

enum class LinkResult { Success, Fail, Cancel, AnotherAccountAlreadyExists };
enum class LinkOrMergeStatus { Linked, Merged, Aborted, Failed };
enum class LinkOrMergeErrorCode {
    None,
    ResolverRequired,
    ResolverLoadFailed,
    LinkFailed,
    NoPendingConflict,
    ReAuthFailed,
    MergeRpcFailed,
    Unknown,
    PostMergeAuthFailed,
    MergeInProgress,
    ConflictChanged
};

/// How linking an identity ended, which may have taken a merge.
struct LinkOrMergeResult {
    LinkOrMergeStatus Status = LinkOrMergeStatus::Linked;
    std::optional<AccountConflictChoice> Choice;
    LinkOrMergeErrorCode ErrorCode = LinkOrMergeErrorCode::None;
    std::string ErrorMessage;
    // Qualified because the member takes the type's name; the functions below need the same
    // spelling.
    std::optional<Backend::Session> Session;
    /// What the server answered, when a call of the link failed it: a wrong password, too many tries, a busy server.
    std::exception_ptr Error;

    static LinkOrMergeResult Linked() { return {}; }
    static LinkOrMergeResult Aborted() { return {LinkOrMergeStatus::Aborted, AccountConflictChoice::Abort}; }

    static LinkOrMergeResult Merged(AccountConflictChoice choice, std::optional<Backend::Session> session) {
        return {.Status = LinkOrMergeStatus::Merged, .Choice = choice, .Session = std::move(session)};
    }

    static LinkOrMergeResult Failed(LinkOrMergeErrorCode errorCode, std::string errorMessage,
                                    std::optional<Backend::Session> session = {},
                                    std::optional<AccountConflictChoice> choice = {}) {
        // Filled by position, so the fields must keep their order. The last pair of braces leaves
        // Error null; a caller that holds an exception has to set it on the returned value.
        return {LinkOrMergeStatus::Failed, choice, errorCode, std::move(errorMessage), std::move(session), {}};
    }
};

enum class AccountMergeOption { KeepCurrent, KeepOther, Cancel };
// Shares names with LinkOrMergeErrorCode but not numbers: ReAuthFailed is 4 here and 5 there, so
// translate by name and not by cast.
enum class MergeFailureReason {
    None,
    HandlerMissing,
    NoPendingConflict,
    Cancelled,
    ReAuthFailed,
    MergeRpcFailed,
    Unknown,
    PostMergeAuthFailed,
    MergeInProgress,
    ConflictChanged
};

struct MergeClientData {
    std::string UserId;
    std::string SessionToken;
};

struct AccountMergeResult {
    bool Success = false;
    AccountMergeOption Option = AccountMergeOption::Cancel;
    std::string ErrorMessage;
    MergeFailureReason FailureReason = MergeFailureReason::None;
    std::optional<Session> ResultSession;

    // Takes a session rather than an optional one, so a success built here has ResultSession set.
    static AccountMergeResult Succeeded(AccountMergeOption option, Session session) {
        return {.Success = true, .Option = option, .ResultSession = std::move(session)};
    }

    static AccountMergeResult Failed(std::string message, MergeFailureReason reason,
                                     std::optional<Session> resultSession = {},
                                     AccountMergeOption option = AccountMergeOption::Cancel) {
        return {false, option, std::move(message), reason, std::move(resultSession)};
    }

    static AccountMergeResult Cancelled(std::string message) {
        // Goes through Failed and its defaults: Success is false, Option is Cancel and there is no
        // session.
        return Failed(std::move(message), MergeFailureReason::Cancelled);
    }
};

enum class GoogleMigrationStatus { NotNeeded, Migrated, Failed, Deferred };
enum class GoogleMigrationTrigger { Automatic, Manual };

/// How moving the platform's link from one of its login types to the other ended.
struct GoogleMigrationResult {
    GoogleMigrationStatus Status = GoogleMigrationStatus::NotNeeded;
    std::optional<NakamaLoginType> From;
    NakamaLoginType To = NakamaLoginType::GooglePlayGames;
    bool AccountChanged = false;

    // False covers NotNeeded and Deferred as well as Failed, so it does not by itself mean that
    // something went wrong.
    bool DidMigrate() const { return Status == GoogleMigrationStatus::Migrated; }

    static GoogleMigrationResult NotNeeded(std::optional<NakamaLoginType> from, NakamaLoginType to) {
        // AccountChanged is left out and keeps its default of false, as in Failed and Deferred
        // below.
        return {GoogleMigrationStatus::NotNeeded, from, to};
    }

    static GoogleMigrationResult Migrated(NakamaLoginType from, NakamaLoginType to, bool accountChanged) {
        return {GoogleMigrationStatus::Migrated, from, to, accountChanged};
    }

    static GoogleMigrationResult Failed(std::optional<NakamaLoginType> from, NakamaLoginType to) {
        return {GoogleMigrationStatus::Failed, from, to};
    }

    static GoogleMigrationResult Deferred(NakamaLoginType from, NakamaLoginType to) {
        return {GoogleMigrationStatus::Deferred, from, to};
    }
};

} // namespace Corvel::Backend
