#pragma once

#include "appservices/notifications/PushNotificationHandler.h"

namespace Corvel {

/// A friend invited the player into a party room: once the game is between matches, the invitation is accepted.
class JoinRoomNotificationHandler final : public PushNotificationHandler {
public:
    static constexpr int MaxAttempts = 5;
    static constexpr float FirstRetryDelay = 0.1f;

    std::string_view Action() const override { return "join_party"; }
    bool IsReadyToResolve() const override;
    Task<bool> Resolve(PushMessage message, CancellationToken token) override;

private:
    static bool CanResolveNow();
};

} // namespace Corvel
