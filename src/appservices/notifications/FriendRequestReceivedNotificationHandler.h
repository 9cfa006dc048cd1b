#pragma once

#include "appservices/notifications/PushNotificationHandler.h"

namespace Corvel {

/// Someone asked to be the player's friend: outside a match the requests are shown as live notices.
class FriendRequestReceivedNotificationHandler final : public PushNotificationHandler {
public:
    std::string_view Action() const override { return "friend_request_received"; }
    bool IsReadyToResolve() const override;
    Task<bool> Resolve(PushMessage message, CancellationToken token) override;
};

} // namespace Corvel
