#include "backend/identity/migration/LegacyAccountMigration.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/account/ResolverLookup.h"
#include "backend/identity/migration/ChainedLegacyDeviceMigrator.h"
#include "backend/identity/migration/StickyIdDeviceMigrator.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Backend {

namespace {

/// The built-in migrator, followed by the game's if it has one.
Ref<ILegacyDeviceMigrator> Compose(const NakamaSettingsAsset& settings, const Ref<ILegacyDeviceMigrator>& builtIn) {
    const auto lookup = LegacyDeviceMigratorLocator::TryGet(settings);
    if (lookup.Resolver) {
        return MakeRef<ChainedLegacyDeviceMigrator>(builtIn, lookup.Resolver);
    }
    if (lookup.Status == ResolverLookupStatus::LoadFailed) {
        NakamaLogger::Auth().Error(fmt::format(
            "Configured legacy device migrator could not be loaded: {} Only the built-in sticky-id transition "
            "will run; returning players of the previous stack will authenticate onto a new account.",
            lookup.ErrorMessage));
    }
    return builtIn;
}

const Object* SupplierOfLegacyId(const Ref<ILegacyDeviceMigrator>& migrator) {
    const auto* chain = dynamic_cast<const ChainedLegacyDeviceMigrator*>(migrator.Get());
    return (chain ? chain->Active() : migrator).AsObject();
}

} // namespace

LegacyAccountMigration::LegacyAccountMigration(NakamaServer& server, const NakamaSettingsAsset& settings,
                                               IdentityService& identityService, DeviceAuthExecutor deviceAuthExecutor)
    : _server(server),
      _settings(settings),
      _identityService(identityService),
      _builtInMigrator(MakeRef<StickyIdDeviceMigrator>(identityService, settings)),
      _deviceAuthExecutor(std::move(deviceAuthExecutor)) {}

LegacyAccountMigration::~LegacyAccountMigration() = default;

bool LegacyAccountMigration::IsPending() {
    return !_migrationVerified && !IsMigrationComplete() && !LegacyDeviceId().empty();
}

bool LegacyAccountMigration::IsLegacyStickyIdUnlinkPending() const {
    return !StickyIdDeviceMigrator::PendingUnlinkLegacyId().empty();
}

void LegacyAccountMigration::NoteLaunch(bool hasStoredSession) {
    _builtInMigrator->NoteLaunch(hasStoredSession);
}

void LegacyAccountMigration::NoteLogout() {
    _builtInMigrator->NoteLogout();
}

Task<Session> LegacyAccountMigration::AuthenticateAsync(Ref<GrpcNakamaApiClient> client, CancellationToken token) {
    return client->AuthenticateDeviceAsync(LegacyDeviceId(), _identityService->GetQuorvinId(), std::move(token));
}

const Ref<ILegacyDeviceMigrator>& LegacyAccountMigration::Migrator() {
    if (!_migrator) {
        _migrator = Compose(_settings, _builtInMigrator);
    }
    return _migrator;
}

bool LegacyAccountMigration::IsMigrationComplete() {
    try {
        return Migrator()->IsMigrationComplete();
    } catch (const std::exception&) {
        LogMigratorFailure(Migrator(), "reading IsMigrationComplete; treating this device as not migrated.");
        return false;
    }
}

const std::string& LegacyAccountMigration::LegacyDeviceId() {
    if (!_legacyDeviceId) {
        _legacyDeviceId.emplace();
        try {
            _legacyDeviceId = Migrator()->GetLegacyDeviceId();
        } catch (const std::exception&) {
            LogMigratorFailure(Migrator(), "while reading the legacy device id; treating this device as having none.");
        }
    }
    return *_legacyDeviceId;
}

std::string LegacyAccountMigration::DeviceId() const {
    return _identityService->GetDeviceId(_settings);
}

std::string LegacyAccountMigration::ShownDeviceId() const {
    return NakamaLogger::Fingerprint(DeviceId());
}

Ref<GrpcAccountClient> LegacyAccountMigration::Accounts() const {
    return _server->GetClient<GrpcAccountClient>();
}

bool LegacyAccountMigration::HasDevice(const Account& account, const std::string& deviceId) {
    return !deviceId.empty() && std::ranges::count(account.Devices, deviceId, &Device::Id) > 0;
}

void LegacyAccountMigration::PassOnCancellation(const CancellationToken& token) {
    IdentityCalls::PassOnCancellation(std::current_exception());
    token.ThrowIfCancelled();
}

LegacyMigrationResult LegacyAccountMigration::Report(LegacyMigrationResult result, std::string failureMessage) {
    _attempt.Result = result;
    _attempt.LegacyDeviceId = LegacyDeviceId();
    _attempt.FailureMessage = std::move(failureMessage);
    _lastAttempt = std::make_shared<LegacyMigrationDiagnostics>(_attempt);
    try {
        Migrator()->OnMigrationFinished(_attempt);
    } catch (const std::exception&) {
        LogMigratorFailure(Migrator(), fmt::format("from OnMigrationFinished({}).", Enum::Name(result)));
    }
    return result;
}

LegacyMigrationResult LegacyAccountMigration::ReportSuccess(LegacyMigrationResult result, const std::string& message) {
    NakamaLogger::Auth().Info(message);
    _migrationVerified = true;
    if (SupplierOfLegacyId(Migrator()) == _builtInMigrator.Get() && LegacyDeviceId() != DeviceId()) {
        StickyIdDeviceMigrator::NotePendingUnlink(LegacyDeviceId(), _server->UserId());
    }
    return Report(result);
}

LegacyMigrationResult LegacyAccountMigration::ReportFailure(const std::string& errorLine, std::string failureMessage) {
    NakamaLogger::Auth().Error(errorLine);
    return Report(LegacyMigrationResult::Failed, std::move(failureMessage));
}

LegacyMigrationResult LegacyAccountMigration::ReportNotReady(const std::string& clientName) {
    const std::string message = clientName + " is not ready.";
    NakamaLogger::Auth().Warn("Legacy account migration deferred: " + message);
    return Report(LegacyMigrationResult::Failed, message);
}

LegacyMigrationResult LegacyAccountMigration::ReportThrown(const CancellationToken& token) {
    PassOnCancellation(token);
    const std::exception_ptr thrown = std::current_exception();
    NakamaLogger::Auth().Exception(thrown, "Legacy account migration failed; retrying on the next launch.");
    return Report(LegacyMigrationResult::Failed, Log::Describe(thrown));
}

LegacyMigrationResult LegacyAccountMigration::Refuse(const std::string& ending) {
    return Report(LegacyMigrationResult::BlockedByDeviceIdOwner,
                  fmt::format("Device id '{}' {}", ShownDeviceId(), ending));
}

} // namespace Corvel::Backend
