#pragma once

#include "appservices/notifications/PushNotificationHandler.h"

namespace Corvel {

/// A friend accepted the player's request: the friends list is refreshed and a lobby opened, to play together.
class FriendRequestAcceptedNotificationHandler final : public PushNotificationHandler {
public:
    std::string_view Action() const override { return "friend_request_accepted"; }
    bool IsReadyToResolve() const override;
    Task<bool> Resolve(PushMessage message, CancellationToken token) override;
};

} // namespace Corvel
