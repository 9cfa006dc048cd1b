#pragma once

#include "appservices/notifications/PushMessage.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

#include <string_view>

namespace Corvel {

class FCMService;

/// Holds the tapped push message of one action until the game can act on it, acts, and only then takes it off the
/// push service's pending list. One resolution runs at a time; a message that comes meanwhile starts none of its own.
class PushNotificationHandler : public AsyncService {
public:
    void OnServiceInitialize() override;

    virtual std::string_view Action() const = 0;
    virtual bool IsReadyToResolve() const = 0;
    /// True when the message is settled and may be forgotten.
    virtual Task<bool> Resolve(PushMessage message, CancellationToken token) = 0;

    bool IsResolving() const { return _isResolving; }

protected:
    void OnDispose() override;

private:
    void HandlePushReceived(const PushMessage& message);
    void Enqueue(const PushMessage& message);
    Task<> ResolvePending();

    CachedService<FCMService> _fcmService;
    PushMessage _pending;
    bool _isResolving = false;
};

} // namespace Corvel
