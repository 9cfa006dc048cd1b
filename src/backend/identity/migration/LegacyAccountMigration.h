#pragma once

#include "backend/client/package/BackendWaits.h"
#include "backend/client/records/Account.h"
#include "backend/client/records/LegacyMigration.h"
#include "backend/client/records/Session.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

class GrpcAccountClient;
class GrpcNakamaApiClient;
class IdentityService;
class NakamaServer;
class StickyIdDeviceMigrator;
struct NakamaSettingsAsset;

/// A sign-in of the migration's own did not end in time.
class LegacyDeviceAuthenticationTimeoutException : public TimeoutError {
public:
    LegacyDeviceAuthenticationTimeoutException() : TimeoutError("Legacy device authentication timed out.") {}
};

struct LegacyMigrationDecision {
    std::optional<LegacyMigrationResult> Result;
    /// Absent when the current session stays.
    std::optional<Session> SurvivingSession;
    bool ShouldFinish = false;

    static LegacyMigrationDecision Done(LegacyMigrationResult result) { return {result}; }
    static LegacyMigrationDecision Finish(std::optional<Session> survivingSession = {}) {
        return {std::nullopt, std::move(survivingSession), true};
    }
};

/// Moves a player's account from the device id of an older build to the present one. An attempt that fails is reported
/// and made again at the next launch; a cancellation is thrown, and not reported.
class LegacyAccountMigration final : public Object {
public:
    using Authenticate = std::function<Task<Session>(CancellationToken)>;
    /// Runs a device sign-in under the start-up's time-out.
    using DeviceAuthExecutor = std::function<Task<Session>(Authenticate, CancellationToken)>;

    LegacyAccountMigration(NakamaServer& server, const NakamaSettingsAsset& settings, IdentityService& identityService,
                           DeviceAuthExecutor deviceAuthExecutor);
    ~LegacyAccountMigration() override;

    bool IsPending();
    bool IsLegacyStickyIdUnlinkPending() const;
    /// A new record for each attempt.
    std::shared_ptr<const LegacyMigrationDiagnostics> LastAttempt() const { return _lastAttempt; }

    void NoteLaunch(bool hasStoredSession);
    void NoteLogout();

    /// Signs in with the legacy id.
    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, CancellationToken token);
    /// Settles which account survives. The caller installs its session, and then finishes if it is told to.
    Task<LegacyMigrationDecision> ResolveAsync(Session currentSession, CancellationToken token);
    /// Puts the present device id on the account that is signed in.
    Task<LegacyMigrationResult> FinishAsync(CancellationToken token);
    /// Takes the legacy sticky id off the account, so that a device that happens to share it cannot get in. It tries
    /// once for each call, and gives up after five failures.
    Task<> EnsureLegacyStickyIdUnlinkedAsync(CancellationToken token);

private:
    static bool HasDevice(const Account& account, const std::string& deviceId);
    /// For a handler of failures.
    static void PassOnCancellation(const CancellationToken& token);

    const Ref<ILegacyDeviceMigrator>& Migrator();
    bool IsMigrationComplete();
    const std::string& LegacyDeviceId();
    std::string DeviceId() const;

    Task<LegacyMigrationDecision> CompareAccountAsync(Session currentSession, CancellationToken token);
    Task<LegacyMigrationDecision> ResolveAndMergeAsync(Session active, Account activeAccount,
                                                       LegacyAccountConflictReason reason, CancellationToken token);
    Task<LegacyMigrationDecision> ApplyChoiceAsync(Session active, Session legacy, CancellationToken token);
    Task<Account> TryGetAccountAsync(std::string sessionToken, CancellationToken token);

    Task<LegacyMigrationResult> LinkVerifyAndReportAsync(CancellationToken token);
    Task<LegacyMigrationResult> AbsorbDeviceIdOwnerAsync(std::string survivingUserId, std::string linkFailure,
                                                         CancellationToken token);
    Task<LegacyMigrationResult> MergeOwnerAndVerifyAsync(Session owner, std::string survivingUserId,
                                                         std::string linkFailure, CancellationToken token);
    Task<> UnlinkLegacyIdAsync(std::string legacyId, CancellationToken token);

    LegacyMigrationResult Report(LegacyMigrationResult result, std::string failureMessage = {});
    LegacyMigrationResult ReportSuccess(LegacyMigrationResult result, const std::string& message);
    LegacyMigrationResult ReportFailure(const std::string& errorLine, std::string failureMessage);
    LegacyMigrationResult ReportNotReady(const std::string& clientName);
    /// For a handler of failures.
    LegacyMigrationResult ReportThrown(const CancellationToken& token);
    LegacyMigrationResult Refuse(const std::string& ending);
    /// How the present device id appears in messages.
    std::string ShownDeviceId() const;

    Ref<GrpcAccountClient> Accounts() const;

    Ref<NakamaServer> _server;
    const NakamaSettingsAsset& _settings;
    Ref<IdentityService> _identityService;
    Ref<StickyIdDeviceMigrator> _builtInMigrator;
    DeviceAuthExecutor _deviceAuthExecutor;

    // Fixed at their first use.
    Ref<ILegacyDeviceMigrator> _migrator;
    std::optional<std::string> _legacyDeviceId;

    bool _migrationVerified = false;
    /// Filled in as the attempt goes on.
    LegacyMigrationDiagnostics _attempt;
    std::shared_ptr<const LegacyMigrationDiagnostics> _lastAttempt;
};

} // namespace Corvel::Backend
