#pragma once

#include "backend/client/auth/AuthContext.h"
#include "backend/client/auth/SessionRecovery.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

/// Sends a call once more, with a fresh session, when the server has rejected the one that it was made with. Where that
/// cannot be done, the caller gets the rejection. A call is never repeated as another user.
class SessionRecoveryInterceptor final : public IInterceptor {
public:
    SessionRecoveryInterceptor(const AuthContext& context, Handle<SessionRecovery> recovery);

    Task<std::string> InterceptAsync(UnaryCall call, Ref<CallInvoker> next) override;

private:
    /// Null unless there is a newer session of the caller's own user.
    Task<SessionPtr> FindReplaySessionAsync(SessionPtr caller, std::optional<double> deadline, CancellationToken token,
                                            ReplayReport report);

    // Observed, since the server owns this.
    Handle<NakamaServer> _server;
    Handle<SessionRecovery> _recovery;
    Ref<SessionStore> _sessions;
    int _recoveryWaitTimeoutMs;
};

} // namespace Corvel::Backend
