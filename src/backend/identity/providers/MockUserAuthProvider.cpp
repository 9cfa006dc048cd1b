/*
 * Makes up a user id and token after an optional delay, or fails on request, so that sign-in can
 * be tried without a platform. The first success is kept and returned by later calls.
 */
#include "backend/identity/providers/MockUserAuthProvider.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/identity/IdentityLogger.h"
#include "engine/data/DateTime.h"
#include "engine/data/codec/Guid.h"
#include "engine/platform/DeviceInfo.h"

#include <fmt/format.h>

namespace Corvel::Backend {

Task<UserAuthInfoResult> MockUserAuthProvider::AuthenticateAsync(CancellationToken token) {
    constexpr std::string_view Tag = "MockUserAuthProvider";
    const Sdk::LogCategory& log = IdentityLogger::Auth();
    log.InfoTag(Tag, "Starting authentication...");
    // Checked before the permit and the delay, so a cached player is returned even for a cancelled
    // token.
    if (_cached) {
        log.InfoTag(Tag, "Returning cached user auth info.");
        co_return UserAuthInfoResult::Succeeded(*_cached);
    }
    const AsyncSemaphore::Permit permit = _signIn.TryAcquire();
    if (!permit) {
        co_return UserAuthInfoResult::Failed("Authentication already in progress.");
    }
    // Zero or a negative value skips the wait. The cancellation check below still runs.
    if (_authDelayMs > 0) {
        co_await BackendWaits::Milliseconds(_authDelayMs, token);
    }
    if (token.IsCancelled()) {
        co_return UserAuthInfoResult::Failed("Authentication was cancelled.");
    }
    // Nothing is cached here, so later calls on this object fail as well.
    if (_simulateFailure) {
        log.InfoTag(Tag, "Authentication failed (simulated).");
        co_return UserAuthInfoResult::Failed("Simulated authentication failure.");
    }
    _cached = {"MOCK-USER-" + Guid::New().ToString(),
               fmt::format("mock_token_{}_{}", DeviceInfo::UniqueIdentifier(), DateTime::UtcNow().Ticks())};
    log.InfoTag(Tag, "Authentication successful. User ID: " + _cached->UserId);
    co_return UserAuthInfoResult::Succeeded(*_cached);
}

} // namespace Corvel::Backend
