#pragma once

#include "backend/client/package/BackendWaits.h"
#include "backend/client/package/NakamaLogger.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The subscribers of an event in which the failure of one must not keep the others from running.
template <class Result, class... Args>
class SubscriberList {
public:
    struct Subscriber {
        Handle<Object> Owner;
        std::function<Result(const Args&...)> Call;
    };

    /// `handler` is a member function of `owner`, or a lambda that lives no longer than it and is no coroutine.
    template <class Owner, class Handler>
    void Subscribe(Owner* owner, Handler handler) {
        std::erase_if(_subscribers, [](const Subscriber& subscriber) { return !subscriber.Owner; });
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            _subscribers.push_back({ToObject(owner), std::bind_front(handler, owner)});
        } else {
            _subscribers.push_back({ToObject(owner), std::move(handler)});
        }
    }

    void UnsubscribeAll(const Handle<const Object>& owner) {
        std::erase_if(_subscribers, [&](const Subscriber& subscriber) { return subscriber.Owner == owner; });
    }

    void Clear() { _subscribers.clear(); }

protected:
    std::vector<Subscriber> _subscribers;
};

/// An event that logs what a subscriber throws, and goes on to the next.
template <class... Args>
class GuardedEvent final : public SubscriberList<void, Args...> {
public:
    explicit GuardedEvent(std::string name) : _name(std::move(name)) {}

    void Raise(const Args&... args) const {
        for (const auto& subscriber : std::vector(this->_subscribers)) {
            try {
                if (const Ref<Object> pinned = subscriber.Owner) {
                    subscriber.Call(args...);
                }
            } catch (const std::exception&) {
                NakamaLogger::Auth().Exception(std::current_exception(), _name + " subscriber threw");
            }
        }
    }

private:
    std::string _name;
};

/// What one subscriber of an `AsyncEvent` is doing.
struct SubscriberWork {
    std::string Name;
    Task<> Work;
};

/// An event whose subscribers answer tasks, for which the raiser waits.
template <class... Args>
class AsyncEvent final : public SubscriberList<Task<>, Args...> {
public:
    /// Starts every subscriber, in their order.
    std::vector<SubscriberWork> Start(const Args&... args) const {
        std::vector<SubscriberWork> started;
        for (const auto& subscriber : std::vector(this->_subscribers)) {
            if (const Ref<Object> pinned = subscriber.Owner) {
                started.push_back({pinned->TypeName(), RunAsync(subscriber.Call, args...)});
            }
        }
        return started;
    }

    /// Ends when all have, failing as the first of them that failed.
    Task<> InvokeAllAsync(const Args&... args) const {
        std::vector<Task<>> tasks;
        for (const SubscriberWork& started : Start(args...)) {
            tasks.push_back(started.Work);
        }
        return BackendWaits::AllEnded(std::move(tasks));
    }

private:
    static Task<> RunAsync(std::function<Task<>(const Args&...)> call, Args... args) { co_await call(args...); }
};

} // namespace Corvel::Backend
