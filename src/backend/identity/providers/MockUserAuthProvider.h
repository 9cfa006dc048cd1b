#pragma once

#include "backend/identity/providers/IUserAuthProvider.h"
#include "engine/async/AsyncSemaphore.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

/// For development: makes up a player, and keeps it. No server accepts its token.
class MockUserAuthProvider final : public IUserAuthProvider {
public:
    explicit MockUserAuthProvider(bool simulateFailure = false, int authDelayMs = 100)
        : _simulateFailure(simulateFailure), _authDelayMs(authDelayMs) {}

    std::string ProviderId() const override { return "Mock"; }
    bool IsAuthenticated() const { return _cached.has_value(); }
    Task<UserAuthInfoResult> AuthenticateAsync(CancellationToken token) override;

private:
    bool _simulateFailure;
    int _authDelayMs;
    std::optional<UserAuthInfo> _cached;
    AsyncSemaphore _signIn;
};

} // namespace Corvel::Backend
