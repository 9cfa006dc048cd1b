/*
 * Keeps only weak references to handlers, so dropping the returned subscription unsubscribes, and
 * calls those of the matching type in the order they subscribed.
 */
#include "online/lockstep/session/EventDispatcher.h"

#include "online/lockstep/core/Diagnostics.h"

namespace Corvel::Lockstep {

EventSubscription EventDispatcher::Subscribe(std::type_index type, Handler handler) {
    std::erase_if(_subscribers, [](const Subscriber& subscriber) { return subscriber.Target.expired(); });
    auto held = std::make_shared<Handler>(std::move(handler));
    _subscribers.push_back({type, held});
    return held;
}

void EventDispatcher::Dispatch(std::type_index type, const void* event) {
    // Copied before any call, since a handler that subscribes changes _subscribers and would
    // invalidate a loop over it.
    std::vector<std::weak_ptr<Handler>> targets;
    for (const Subscriber& subscriber : _subscribers) {
        if (subscriber.Type == type) {
            targets.push_back(subscriber.Target);
        }
    }
    for (const auto& target : targets) {
        try {
            // The lock keeps a handler alive through its call, even if it drops its own
            // subscription.
            if (const auto handler = target.lock()) {
                (*handler)(event);
            }
        } catch (const std::exception& error) {
            SimulationLog::Error("[EventDispatcher] A handler failed: {}", error.what());
        }
    }
}

} // namespace Corvel::Lockstep
