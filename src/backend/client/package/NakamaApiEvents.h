#pragma once

#include "backend/client/package/BackendEvent.h"
#include "backend/client/records/LegacyMigration.h"
#include "backend/client/records/NakamaInitEventArgs.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel::Backend {

/// What happens to the session. All of it is raised on the main thread.
struct NakamaApiEvents {
    /// Once between two logouts: start-up has its first outcome, good or bad. Retries may still be running.
    Event<> OnInitFinished;
    /// After each run of the start-up.
    Event<NakamaInitEventArgs> OnInitCompletedEvent;
    /// After each failed attempt, with its message.
    Event<std::string> OnAuthenticationFailed;

    /// (user id, whether an earlier sign-in continues, a token that ends with this user's session)
    /// The sign-in is complete only when every subscriber is, and fails if one does.
    AsyncEvent<std::string, bool, CancellationToken> OnPostAuthentication;
    /// (user id, whether an earlier sign-in continues), after all of the above.
    GuardedEvent<std::string, bool> OnAuthenticationCompleted{"OnAuthenticationCompleted"};
    GuardedEvent<LegacyMigrationDiagnostics> OnLegacyMigrationAttempted{"OnLegacyMigrationAttempted"};
    /// With the reason, once for each recovery that failed.
    GuardedEvent<std::string> OnSessionRecoveryFailed{"OnSessionRecoveryFailed"};

    /// While the session still works. The logout waits five seconds at most.
    AsyncEvent<CancellationToken> OnPreLogout;
    AsyncEvent<> OnLogout;
    /// Asks the modules to wipe what they keep for the account. The client itself never raises it.
    AsyncEvent<> OnClearLocalData;
};

} // namespace Corvel::Backend
