#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Corvel::Lockstep {

/// Keeps a handler subscribed for as long as it is held.
using EventSubscription = std::shared_ptr<const void>;

/// Hands a game's events and the runner's callbacks to whoever subscribed to their type. It may outlive sessions, so
/// views can subscribe before one starts. A handler may subscribe and unsubscribe; its exception is logged.
class EventDispatcher {
public:
    template <class T, class Function>
    [[nodiscard]] EventSubscription Subscribe(Function handler) {
        return Subscribe(typeid(T), [handler = std::move(handler)](const void* event) mutable {
            handler(*static_cast<const T*>(event));
        });
    }

    template <class T>
    void Dispatch(const T& event) {
        Dispatch(typeid(T), &event);
    }

    void Dispatch(std::type_index type, const void* event);

private:
    using Handler = std::function<void(const void*)>;

    struct Subscriber {
        std::type_index Type;
        std::weak_ptr<Handler> Target;
    };

    EventSubscription Subscribe(std::type_index type, Handler handler);

    std::vector<Subscriber> _subscribers;
};

} // namespace Corvel::Lockstep
