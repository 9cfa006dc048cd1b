#pragma once

#include "backend/client/records/AccountConflict.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

enum class LegacyMigrationResult { NotNeeded, Migrated, AlreadyMigrated, Aborted, Failed, BlockedByDeviceIdOwner };
enum class LegacyAccountConflictReason { DeviceIdOwnedByAnotherAccount, LegacyAccountNotActive };
enum class LegacyMigrationChoice { Abort, KeepLegacyAccount, KeepActiveAccount };

/// The device's old id and its present one lead to different accounts.
struct LegacyAccountConflict {
    AccountSide ActiveAccount;
    AccountSide LegacyAccount;
    std::string ActiveAccountSessionToken;
    std::string LegacyAccountSessionToken;
    std::string LegacyDeviceId;
    std::string DeviceId;
    LegacyAccountConflictReason Reason = LegacyAccountConflictReason::DeviceIdOwnedByAnotherAccount;
};

/// How one attempt at moving an account from the old device id went.
struct LegacyMigrationDiagnostics {
    LegacyMigrationResult Result = LegacyMigrationResult::NotNeeded;
    std::string LegacyDeviceId;
    std::string DeviceId;
    std::optional<LegacyAccountConflictReason> ConflictReason;
    std::optional<LegacyMigrationChoice> Choice;
    std::string ActiveUserId;
    std::string LegacyUserId;
    std::string AbsorbedDeviceOwnerUserId;
    std::string FailureMessage;
};

/// Knows the device id of an older build. Whatever implements it is also an Object.
class ILegacyDeviceMigrator {
public:
    virtual bool IsMigrationComplete() = 0;
    virtual std::string GetLegacyDeviceId() = 0;
    virtual Task<LegacyMigrationChoice> ResolveConflictAsync(LegacyAccountConflict conflict,
                                                             CancellationToken token) = 0;
    virtual void OnMigrationFinished(const LegacyMigrationDiagnostics& result) = 0;

protected:
    ~ILegacyDeviceMigrator() = default;
};

using LegacyDeviceMigratorRegistry = ResolverRegistry<ILegacyDeviceMigrator>;

} // namespace Corvel::Backend
