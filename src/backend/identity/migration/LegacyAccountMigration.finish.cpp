#include "backend/identity/migration/LegacyAccountMigration.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityService.h"

#include <fmt/format.h>

namespace Corvel::Backend {

Task<LegacyMigrationResult> LegacyAccountMigration::FinishAsync(CancellationToken token) {
    try {
        if (!Accounts()->IsReady()) {
            co_return ReportNotReady("IAccountClient");
        }
        co_return co_await LinkVerifyAndReportAsync(token);
    } catch (const std::exception&) {
        co_return ReportThrown(token);
    }
}

Task<LegacyMigrationResult> LegacyAccountMigration::LinkVerifyAndReportAsync(CancellationToken token) {
    std::exception_ptr linkFailure;
    try {
        co_await Accounts()->LinkDeviceAsync(DeviceId(), token);
    } catch (const std::exception&) {
        PassOnCancellation(token);
        linkFailure = std::current_exception();
    }
    const Account account = co_await Accounts()->GetAccountAsync(token);
    if (HasDevice(account, DeviceId())) {
        co_return ReportSuccess(
            LegacyMigrationResult::Migrated,
            fmt::format("Legacy account migration complete: device id '{}' linked and verified.", ShownDeviceId()));
    }
    if (!linkFailure) {
        co_return ReportFailure(fmt::format("Legacy account migration could not verify device id '{}' on the account "
                                            "after linking. Retrying on the next launch.",
                                            ShownDeviceId()),
                                "Device id not present on the account after linking.");
    }
    const std::string rejection = Log::Describe(linkFailure);
    if (HasStatus(linkFailure, RpcStatus::AlreadyExists)) {
        co_return co_await AbsorbDeviceIdOwnerAsync(account.User ? account.User->Id : "", rejection, token);
    }
    co_return ReportFailure(
        fmt::format("Legacy account migration failed to link device id '{}': {}. Retrying on the next launch.",
                    ShownDeviceId(), rejection),
        "Link rejected: " + rejection);
}

Task<LegacyMigrationResult> LegacyAccountMigration::AbsorbDeviceIdOwnerAsync(std::string survivingUserId,
                                                                             std::string linkFailure,
                                                                             CancellationToken token) {
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    const std::string cannotFree =
        fmt::format("Legacy account migration cannot free device id '{}': ", ShownDeviceId());
    if (survivingUserId.empty()) {
        log.Error(cannotFree +
                  "the surviving account's user id is unknown, so the merge cannot be verified. Retrying on "
                  "the next launch.");
        co_return Refuse("is owned by another account and the surviving user id is unknown.");
    }
    const auto api = _server->GetClient<GrpcNakamaApiClient>();
    if (!api->IsReady()) {
        log.Error(cannotFree + "INakamaApiClient is not ready, so the account owning it cannot be reached.");
        co_return Refuse("is owned by another account and the API client is not ready.");
    }
    const Session owner = co_await api->AuthenticateDeviceAsync(DeviceId(), _identityService->GetQuorvinId(), token);
    if (owner.Token.empty()) {
        log.Error(cannotFree + "authenticating it returned no session, so the account owning it cannot be merged in.");
        co_return Refuse("is owned by another account that could not be authenticated.");
    }
    if (owner.UserId != survivingUserId) {
        co_return co_await MergeOwnerAndVerifyAsync(owner, survivingUserId, linkFailure, token);
    }
    log.Info(fmt::format("Device id '{}' already belongs to the surviving account; re-verifying rather than merging.",
                         ShownDeviceId()));
    const Account account = co_await Accounts()->GetAccountAsync(token);
    if (!HasDevice(account, DeviceId())) {
        co_return Refuse("could not be verified and is reported as owned elsewhere.");
    }
    co_return ReportSuccess(
        LegacyMigrationResult::Migrated,
        fmt::format("Legacy account migration complete: device id '{}' verified on the account.", ShownDeviceId()));
}

Task<LegacyMigrationResult> LegacyAccountMigration::MergeOwnerAndVerifyAsync(Session owner, std::string survivingUserId,
                                                                             std::string linkFailure,
                                                                             CancellationToken token) {
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    log.Warn(
        fmt::format("Device id '{}' is owned by account '{}'; merging that account into the surviving one to free it.",
                    ShownDeviceId(), owner.UserId));
    co_await Accounts()->MergeAccountAsync(owner.Token, token);
    _attempt.AbsorbedDeviceOwnerUserId = owner.UserId;

    const Account account = co_await Accounts()->GetAccountAsync(token);
    if (const std::string userId = account.User ? account.User->Id : "unknown"; userId != survivingUserId) {
        log.Error(fmt::format("Absorbing account '{}' left the session on user '{}' instead of '{}'. Not recording a "
                              "migration: the session no longer addresses the account this attempt was resolving.",
                              owner.UserId, userId, survivingUserId));
        co_return Report(LegacyMigrationResult::BlockedByDeviceIdOwner,
                         fmt::format("Merge moved the session to '{}', expected '{}'.", userId, survivingUserId));
    }
    if (!HasDevice(account, DeviceId())) {
        log.Error(fmt::format(
            "Absorbed account '{}' but device id '{}' is still not on the surviving account. Original rejection: {}",
            owner.UserId, ShownDeviceId(), linkFailure));
        co_return Refuse("not present after absorbing the account that owned it.");
    }
    co_return ReportSuccess(
        LegacyMigrationResult::Migrated,
        fmt::format("Legacy account migration complete: absorbed account '{}' and verified device id "
                    "'{}' on surviving account '{}'.",
                    owner.UserId, ShownDeviceId(), survivingUserId));
}

} // namespace Corvel::Backend
