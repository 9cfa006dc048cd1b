/*
 * Starts the subscribers for a signed-in user, waits for all of them, and announces completion
 * only if that user is still the ambient one. Subscribers share a cancellation token that belongs
 * to the user id, and a separate watcher logs the slow and the failed ones.
 */
#include "backend/client/auth/PostAuthenticationAnnouncer.h"

#include "engine/async/Waits.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

constexpr int WatchdogSeconds = 30;

Task<> WatchAsync(SubscriberWork subscriber, std::string userId) {
    const Task<> ended = BackendWaits::Ended(subscriber.Work);
    // Running over the limit only logs a warning; the subscriber is neither cancelled nor
    // abandoned.
    if (ended.IsPending() && !co_await Wait::Within(ended, WatchdogSeconds)) {
        NakamaLogger::Auth().Warn(
            fmt::format("OnPostAuthentication subscriber still running after {}ms (subscriber: {}, userId: {})",
                        WatchdogSeconds * 1000, subscriber.Name, userId));
        co_await ended;
    }
    if (subscriber.Work.Status() == TaskStatus::Faulted) {
        NakamaLogger::Auth().Exception(subscriber.Work.Failure(), "Failed to invoke OnPostAuthentication");
    }
}

} // namespace

Task<> PostAuthenticationAnnouncer::NotifyPostAuthenticationAsync(std::string userId, bool recovered) {
    if (!_sessions->IsAmbientUser(userId)) {
        co_return;
    }
    std::vector<Task<>> tasks;
    for (const SubscriberWork& subscriber :
         _events.OnPostAuthentication.Start(userId, recovered, StartPostAuthScope(userId))) {
        WatchAsync(subscriber, userId).Forget();
        tasks.push_back(subscriber.Work);
    }
    co_await BackendWaits::AllEnded(tasks);
    // Asked again because the user may have changed while the subscribers ran.
    if (_sessions->IsAmbientUser(userId)) {
        NakamaLogger::Auth().Info(
            fmt::format("Auth completed for user: {}, recovered: {})", userId, Strings::FromBool(recovered)));
        _events.OnAuthenticationCompleted.Raise(userId, recovered);
    }
}

CancellationToken PostAuthenticationAnnouncer::StartPostAuthScope(const std::string& userId) {
    // Announcing "A" twice hands out the same token; "B" after "A" restarts the scope.
    return std::exchange(_scopeUserId, userId) == userId ? _scope.Token() : _scope.Restart();
}

void PostAuthenticationAnnouncer::CancelPostAuthScope() {
    // Forgotten so that the same user's next announcement restarts the scope instead of getting
    // the cancelled token.
    _scopeUserId.reset();
    _scope.Cancel();
}

} // namespace Corvel::Backend
