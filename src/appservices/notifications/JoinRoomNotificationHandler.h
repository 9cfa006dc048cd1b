#pragma once

#include "appservices/notifications/PushNotificationHandler.h"

#include <string_view>

namespace Corvel {

/// A friend invited the player into a party room: once the game is between matches, the invitation is accepted.
class JoinRoomNotificationHandler final : public PushNotificationHandler {
public:
    static constexpr int MaxAttempts = 5;
    static constexpr float FirstRetryDelay = 0.1f;
    /// The server second at which the invitation runs out, where the message carries it.
    static constexpr std::string_view ExpiresKey = "expires_unix";

    std::string_view Action() const override { return "join_party"; }
    bool IsReadyToResolve() const override;
    Task<bool> Resolve(PushMessage message, CancellationToken token) override;

private:
    static bool CanResolveNow();
    /// Tells the player, and answers true, when the message's invitation has run out.
    static bool TellIfLapsed(const PushMessage& message);
};

} // namespace Corvel
