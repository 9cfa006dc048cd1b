#include "backend/identity/migration/ChainedLegacyDeviceMigrator.h"

#include "backend/client/package/NakamaLogger.h"

#include <fmt/format.h>

#include <exception>

namespace Corvel::Backend {

namespace {

bool IsComplete(const Ref<ILegacyDeviceMigrator>& member) {
    try {
        return member->IsMigrationComplete();
    } catch (const std::exception&) {
        LogMigratorFailure(member, "reading IsMigrationComplete; treating it as not migrated.");
        return false;
    }
}

std::string PendingLegacyId(const Ref<ILegacyDeviceMigrator>& member) {
    try {
        return member->IsMigrationComplete() ? "" : member->GetLegacyDeviceId();
    } catch (const std::exception&) {
        LogMigratorFailure(member, "while resolving its legacy device id; skipping it for this attempt.");
        return {};
    }
}

} // namespace

void LogMigratorFailure(const Ref<ILegacyDeviceMigrator>& migrator, std::string_view circumstance) {
    NakamaLogger::Auth().Exception(
        std::current_exception(),
        fmt::format("Legacy device migrator '{}' threw {}", migrator.AsObject()->TypeName(), circumstance));
}

bool ChainedLegacyDeviceMigrator::IsMigrationComplete() {
    return _active ? IsComplete(_active) : IsComplete(_first) && IsComplete(_second);
}

std::string ChainedLegacyDeviceMigrator::GetLegacyDeviceId() {
    for (const Ref<ILegacyDeviceMigrator>& member : {_first, _second}) {
        if (std::string legacyId = PendingLegacyId(member); !legacyId.empty()) {
            _active = member;
            return legacyId;
        }
    }
    _active.Reset();
    return {};
}

Task<LegacyMigrationChoice> ChainedLegacyDeviceMigrator::ResolveConflictAsync(LegacyAccountConflict conflict,
                                                                              CancellationToken token) {
    return Responsible().ResolveConflictAsync(std::move(conflict), std::move(token));
}

void ChainedLegacyDeviceMigrator::OnMigrationFinished(const LegacyMigrationDiagnostics& attempt) {
    Responsible().OnMigrationFinished(attempt);
}

} // namespace Corvel::Backend
