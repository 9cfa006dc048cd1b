/*
 * Carries a message of one action, from the service's event or its pending list, through a wait
 * for readiness to the subclass's Resolve. The pending entry is consumed only after Resolve
 * returns true, so a false result, a cancelled wait or an exception leaves it there.
 */
#include "appservices/notifications/PushNotificationHandler.h"

#include "appservices/notifications/FCMService.h"

namespace Corvel {

void PushNotificationHandler::OnServiceInitialize() {
    _fcmService->OnPushReceived.Subscribe(this, &PushNotificationHandler::HandlePushReceived);
    // A message tapped before this handler existed waits among the pending ones.
    if (PushMessage message; _fcmService->TryPeekPending(Action(), message)) {
        Enqueue(message);
    }
}

void PushNotificationHandler::OnDispose() {
    if (const auto& push = _fcmService.TryGet()) {
        push->OnPushReceived.Unsubscribe(this, &PushNotificationHandler::HandlePushReceived);
    }
}

void PushNotificationHandler::HandlePushReceived(const PushMessage& message) {
    if (message.Action == Action()) {
        Enqueue(message);
    }
}

void PushNotificationHandler::Enqueue(const PushMessage& message) {
    _pending = message;
    ResolvePending().Forget();
}

Task<> PushNotificationHandler::ResolvePending() {
    if (_isResolving) {
        co_return;
    }
    _isResolving = true;
    // A copy, since Enqueue may overwrite _pending while this coroutine is suspended.
    const PushMessage message = _pending;
    const CancellationToken token = LifetimeToken();
    try {
        co_await WaitUntil([this] { return IsReadyToResolve(); }, token);
        if (co_await Resolve(message, token)) {
            if (const auto& push = _fcmService.TryGet()) {
                push->ConsumePending(Action());
            }
        }
    } catch (...) {
        // Cleared on failure too: left true, it would make each later call return at once.
        _isResolving = false;
        throw;
    }
    _isResolving = false;
}

} // namespace Corvel
