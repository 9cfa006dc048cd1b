#pragma once

#include "backend/client/records/LegacyMigration.h"

#include <string>

namespace Corvel::Backend {

class IdentityService;
struct NakamaSettingsAsset;

/// Keeps track, in the preferences, of whether this install still has to try the sticky id of an older build. Only one
/// that once had a session ever does, since two devices can share such an id. For that reason it never merges either.
class StickyIdDeviceMigrator final : public Object, public ILegacyDeviceMigrator {
public:
    /// A legacy id to use in place of the device's. While it is set, launches and logouts change nothing.
    static constexpr const char* OverrideKey = "nakama.sticky_id.legacy_override";

    StickyIdDeviceMigrator(IdentityService& identityService, const NakamaSettingsAsset& settings);
    ~StickyIdDeviceMigrator() override;

    bool IsMigrationComplete() override;
    std::string GetLegacyDeviceId() override;
    Task<LegacyMigrationChoice> ResolveConflictAsync(LegacyAccountConflict conflict, CancellationToken token) override;
    void OnMigrationFinished(const LegacyMigrationDiagnostics& attempt) override;

    /// Holds for the present device id only.
    void SetMigrationComplete(bool complete);
    void NoteLaunch(bool hasStoredSession);
    void NoteLogout();

    // The legacy id that is still to be taken off the account, and that account's user. Empty when there is none.
    static std::string PendingUnlinkLegacyId();
    static std::string PendingUnlinkUserId();
    static void NotePendingUnlink(const std::string& legacyDeviceId, const std::string& userId);
    static int IncrementUnlinkAttempts();
    static void ClearPendingUnlink();
    static void AbandonPendingUnlink();
    static bool ClearPendingUnlinkForDeletedAccount(const std::string& deletedUserId);

private:
    static std::string ReadOverride();
    /// What stands for the present device id in the preferences, which are no place for a secret.
    std::string DeviceMark();
    bool IsOpenTransition();

    Ref<IdentityService> _identityService;
    const NakamaSettingsAsset& _settings;
};

} // namespace Corvel::Backend
