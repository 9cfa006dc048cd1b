#pragma once

#include "backend/client/auth/AuthContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

class NakamaAuthenticationHandler;

enum class SessionRecoveryDebugPath { None, Refresh, DeviceAuthentication, Superseded, Failed, Skipped };

enum class SessionReplayDebugResult {
    None,
    WaitingForRecovery,
    Replaying,
    Succeeded,
    Failed,
    Skipped,
    Abandoned,
    RefusedIdentityMismatch
};

/// What a debug view can tell of the latest recovery and the latest replay. Nothing in the game reads it.
struct SessionRecoveryDiagnostics {
    bool IsRecoveryRunning = false;
    SessionRecoveryDebugPath LastRecoveryPath = SessionRecoveryDebugPath::None;
    std::string LastRecoveryFailure;
    std::string LastReplayMethod;
    SessionReplayDebugResult LastReplayResult = SessionReplayDebugResult::None;
    std::string LastReplayFailure;
};

/// Records how one replay goes on, for as long as no later replay has begun.
using ReplayReport = std::function<void(SessionReplayDebugResult result, const std::string& failure)>;

/// How one recovery ended.
struct RecoveryOutcome {
    SessionRecoveryDebugPath Path = SessionRecoveryDebugPath::None;
    SessionPtr Session;
    std::string FailureReason;
    bool UserChanged = false;
};

/// Replaces a session that the server no longer accepts: by its refresh token, or else by signing the device in again.
/// All who ask meanwhile share one flight, and a flight that is overtaken by another change of session installs
/// nothing.
class SessionRecovery final : public Object {
public:
    static constexpr const char* AutoAuthSuppressedFailureReason = "Auto-auth is suppressed until explicit login.";
    static constexpr const char* LegacyMigrationPendingFailureReason =
        "Legacy device migration is pending; recovery will not device-auth.";
    static constexpr const char* UpdateRequiredFailureReason = "The server requires a newer version of the game.";
    static constexpr const char* DeviceAuthStillRunningFailureReason =
        "A previous device authentication is still finishing; retry later.";

    SessionRecovery(AuthContext context, NakamaAuthenticationHandler& handler);

    /// Null when there is none to be had. The token ends only this caller's wait.
    Task<SessionPtr> EnsureFreshSessionAsync(CancellationToken token = {});
    /// For as long as the answer is kept, a recovery does not fall back on signing the device in.
    [[nodiscard]] std::shared_ptr<void> BlockRecoveryDeviceAuthFallback() const { return _fallbackBlock; }

    const SessionRecoveryDiagnostics& Diagnostics() const { return _diagnostics; }
    ReplayReport BeginReplayDebug(std::string method);
    /// After a reset or a logout: reports of older flights and replays are then ignored.
    void ClearDiagnostics();

private:
    /// The state of things when a flight began.
    struct Flight {
        int Generation = 0;
        std::string Token;
        bool WasAutoAuthSuppressed = false;
        std::int64_t DebugSequence = 0;
    };

    Task<> FlyAsync(Flight flight, CompletionSource<SessionPtr> waiters);
    Task<RecoveryOutcome> RecoverAsync(Flight flight);
    /// Nothing when there is no refresh token that the server takes.
    Task<std::optional<RecoveryOutcome>> TryRefreshAsync(Flight flight);
    Task<RecoveryOutcome> SignInAgainAsync(Flight flight);
    std::optional<RecoveryOutcome> GetDeviceAuthBlockedOutcome(const Flight& flight) const;
    RecoveryOutcome Install(const Flight& flight, Session session, SessionRecoveryDebugPath path);
    Task<RecoveryOutcome> AnnounceNewUserAsync(Flight flight, RecoveryOutcome outcome);

    bool IsOvertaken(const Flight& flight) const { return flight.Generation != _context.Sessions->Generation(); }
    RecoveryOutcome Superseded(const Flight& flight) const;
    /// An overtaken flight has not failed, whatever went wrong in it.
    RecoveryOutcome Failed(const Flight& flight, std::string reason, const std::string& warning = {}) const;

    AuthContext _context;
    Handle<NakamaAuthenticationHandler> _handler;
    Flight _flight;
    Task<SessionPtr> _flightTask;
    std::shared_ptr<void> _fallbackBlock = std::make_shared<bool>();
    bool _isNotifyingFailure = false;
    SessionRecoveryDiagnostics _diagnostics;
    std::int64_t _recoverySequence = 0;
    std::int64_t _replaySequence = 0;
};

} // namespace Corvel::Backend
