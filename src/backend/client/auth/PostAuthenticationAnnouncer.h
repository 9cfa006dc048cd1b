#pragma once

#include "backend/client/auth/SessionStore.h"
#include "backend/client/package/NakamaApiEvents.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

/// Tells the modules that a user has signed in, waits for them, and then tells the game.
class PostAuthenticationAnnouncer final : public Object {
public:
    PostAuthenticationAnnouncer(Ref<SessionStore> sessions, const NakamaApiEvents& events)
        : _sessions(std::move(sessions)), _events(events) {}

    /// Does nothing once another user is signed in, and fails as the first subscriber that failed.
    Task<> NotifyPostAuthenticationAsync(std::string userId, bool recovered);
    /// Cancels the token that the subscribers were given.
    void CancelPostAuthScope();

private:
    CancellationToken StartPostAuthScope(const std::string& userId);

    Ref<SessionStore> _sessions;
    const NakamaApiEvents& _events;
    CancellationSource _scope;
    std::optional<std::string> _scopeUserId;
};

} // namespace Corvel::Backend
