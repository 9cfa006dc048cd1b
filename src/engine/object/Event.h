#pragma once

#include "engine/object/Object.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Corvel {
namespace Detail {

/// The subscriber list of an Event, whatever its arguments.
class EventBase {
public:
    /// Removes everything that `owner` subscribed, members and lambdas alike.
    void UnsubscribeAll(const Handle<const Object>& owner);
    void Clear() { _subscribers.reset(); }
    bool HasSubscribers() const;

protected:
    /// The bytes of a pointer to a member or function; zero for a lambda.
    using Key = std::array<std::byte, 16>;

    /// One subscription. Its handler lies right after what is tested before calling it, so that a handler as large as
    /// a member function and its object makes the whole a single cache line, and raising reads nothing else of it.
    struct alignas(64) Subscriber {
        Subscriber(const Object* owner, Key key) : owner(owner), key(key) {}
        Subscriber(const Subscriber&) = delete;
        Subscriber& operator=(const Subscriber&) = delete;
        virtual ~Subscriber() = default;

        virtual void Call(void* arguments) = 0;
        bool IsGone() const { return owner.Identity() && !owner; }

        Handle<const Object> owner;
        Key key;
    };

    template <class Pointer>
    static Key KeyOf(Pointer pointer) {
        Key key{};
        std::memcpy(key.data(), &pointer, sizeof pointer);
        return key;
    }

    void Add(std::shared_ptr<Subscriber> subscriber);
    void RemoveLast(const Object* owner, Key key);
    void Dispatch(void* arguments) const;

private:
    struct List;

    List& Edit();

    // Copied on write, so that raising over a snapshot costs nothing. Copies share their subscribers.
    std::shared_ptr<List> _subscribers;
};

} // namespace Detail

/// A multicast notification. It is raised over a snapshot of its subscribers, in their order, skipping destroyed ones.
/// A subscriber added twice is called twice. An exception from a subscriber reaches the raiser.
template <class... Args>
class Event final : public Detail::EventBase {
public:
    /// `handler` is a member function of `owner`, or a lambda that lives no longer than it.
    template <class Owner, class Handler>
    void Subscribe(Owner* owner, Handler handler) {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            Add(Bind(ToObject(owner), KeyOf(handler),
                     [owner, handler](const Args&... args) { (owner->*handler)(args...); }));
        } else {
            Add(Bind(ToObject(owner), {}, std::move(handler)));
        }
    }

    /// A function, or a lambda that refers to nothing which the event could outlive.
    template <class Handler>
    void Subscribe(Handler handler) {
        if constexpr (std::is_pointer_v<Handler>) {
            Add(Bind(nullptr, KeyOf(handler), handler));
        } else {
            Add(Bind(nullptr, {}, std::move(handler)));
        }
    }

    /// Removes the latest such subscription, if there is one.
    template <class Owner, class Member>
        requires std::is_member_function_pointer_v<Member>
    void Unsubscribe(Owner* owner, Member member) {
        RemoveLast(ToObject(owner), KeyOf(member));
    }

    template <class Function>
    void Unsubscribe(Function* function) {
        RemoveLast(nullptr, KeyOf(function));
    }

    void Raise(const Args&... args) const {
        Pack pack{std::addressof(args)...};
        Dispatch(&pack);
    }

private:
    using Pack = std::array<const void*, sizeof...(Args)>;

    template <class Handler, size_t... Index>
    static void Apply(Handler& handler, [[maybe_unused]] const Pack& pack, std::index_sequence<Index...>) {
        handler(*static_cast<std::remove_reference_t<const Args>*>(const_cast<void*>(pack[Index]))...);
    }

    template <class Handler>
    struct Bound final : Subscriber {
        Bound(const Object* owner, Key key, Handler handler) : Subscriber(owner, key), handler(std::move(handler)) {}
        void Call(void* pack) override {
            Apply(handler, *static_cast<const Pack*>(pack), std::index_sequence_for<Args...>{});
        }
        Handler handler;
    };

    template <class Handler>
    static std::shared_ptr<Subscriber> Bind(const Object* owner, Key key, Handler handler) {
        return std::make_shared<Bound<Handler>>(owner, key, std::move(handler));
    }
};

} // namespace Corvel
