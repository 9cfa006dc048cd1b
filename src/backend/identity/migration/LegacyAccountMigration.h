#pragma once

#include "backend/client/package/BackendWaits.h"
#include "backend/client/records/LegacyMigration.h"
#include "backend/client/records/Session.h"

#include <functional>
#include <memory>
#include <optional>

namespace Corvel::Backend {

class GrpcNakamaApiClient;
class IdentityService;
class NakamaServer;
struct NakamaSettingsAsset;

/// A sign-in of the migration's own did not end in time.
class LegacyDeviceAuthenticationTimeoutException final : public TimeoutError {
public:
    using TimeoutError::TimeoutError;
};

struct LegacyMigrationDecision {
    std::optional<LegacyMigrationResult> Result;
    /// Absent when the current session stays.
    std::optional<Session> SurvivingSession;
    bool ShouldFinish = false;
};

/// Moves a player's account from the device id of an older build to the present one.
// TODO(backend/identity): all of it; this answers as when there is no old id
class LegacyAccountMigration final : public Object {
public:
    using Authenticate = std::function<Task<Session>(CancellationToken)>;
    /// Runs a device sign-in under the start-up's time-out.
    using DeviceAuthExecutor = std::function<Task<Session>(Authenticate, CancellationToken)>;

    LegacyAccountMigration(NakamaServer&, const NakamaSettingsAsset&, IdentityService&, DeviceAuthExecutor) {}

    bool IsPending() { return false; }
    bool IsLegacyStickyIdUnlinkPending() { return false; }
    /// A new record for each attempt.
    std::shared_ptr<const LegacyMigrationDiagnostics> LastAttempt() const { return nullptr; }
    void NoteLaunch(bool /*hasStoredSession*/) {}
    void NoteLogout() {}

    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient>, CancellationToken) { co_return Session(); }
    Task<LegacyMigrationDecision> ResolveAsync(Session, CancellationToken) { co_return LegacyMigrationDecision(); }
    Task<LegacyMigrationResult> FinishAsync(CancellationToken) { co_return LegacyMigrationResult::NotNeeded; }
    Task<> EnsureLegacyStickyIdUnlinkedAsync(CancellationToken) { return {}; }
};

} // namespace Corvel::Backend
