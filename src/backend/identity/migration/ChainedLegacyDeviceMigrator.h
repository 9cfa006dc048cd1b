#pragma once

#include "backend/client/records/LegacyMigration.h"

#include <string>

namespace Corvel::Backend {

/// Two migrators as one: the first that has a legacy id left to try gets the attempt. One that throws is passed over.
class ChainedLegacyDeviceMigrator final : public Object, public ILegacyDeviceMigrator {
public:
    ChainedLegacyDeviceMigrator(Ref<ILegacyDeviceMigrator> first, Ref<ILegacyDeviceMigrator> second)
        : _first(std::move(first)), _second(std::move(second)) {}

    /// The one that supplied the legacy id, if any did.
    const Ref<ILegacyDeviceMigrator>& Active() const { return _active; }

    bool IsMigrationComplete() override;
    std::string GetLegacyDeviceId() override;
    Task<LegacyMigrationChoice> ResolveConflictAsync(LegacyAccountConflict conflict, CancellationToken token) override;
    void OnMigrationFinished(const LegacyMigrationDiagnostics& attempt) override;

private:
    ILegacyDeviceMigrator& Responsible() const { return _active ? *_active : *_first; }

    Ref<ILegacyDeviceMigrator> _first;
    Ref<ILegacyDeviceMigrator> _second;
    Ref<ILegacyDeviceMigrator> _active;
};

/// For a handler: logs what is being thrown as "Legacy device migrator '<name>' threw <circumstance>".
void LogMigratorFailure(const Ref<ILegacyDeviceMigrator>& migrator, std::string_view circumstance);

} // namespace Corvel::Backend
