#include "engine/object/Event.h"

#include "engine/object/Subscriptions.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <atomic>
#include <new>

namespace Corvel {
namespace {

std::atomic<std::uint64_t> subscriptionsMade = 0;

constexpr std::align_val_t CacheLine{64};

/// Hands out blocks that begin a cache line.
template <class T>
struct LineAllocator {
    using value_type = T;

    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>& /*other*/) {}

    T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), CacheLine)); }
    void deallocate(T* block, size_t count) { ::operator delete(block, count * sizeof(T), CacheLine); }

    template <class U>
    bool operator==(const LineAllocator<U>& /*other*/) const {
        return true;
    }
};

} // namespace

std::uint64_t Subscriptions::Made() {
    return subscriptionsMade.load(std::memory_order_relaxed);
}

namespace Detail {

// Most events have a single subscriber. It is held beside the list's count and the shared count of the list, all in
// one cache line, so that raising such an event reads that line and the subscription's.
struct EventBase::List : boost::container::small_vector<std::shared_ptr<Subscriber>, 1> {
    template <class... Args>
    static std::shared_ptr<List> Make(Args&&... args) {
        return std::allocate_shared<List>(LineAllocator<List>(), std::forward<Args>(args)...);
    }

    template <class Wanted>
    void EraseIf(Wanted wanted) {
        erase(std::remove_if(begin(), end(), wanted), end());
    }

    /// Drops the subscriptions of destroyed owners, which raising passes over.
    void Sweep() {
        EraseIf([](const auto& subscriber) { return subscriber->IsGone(); });
        swept = size();
    }

    /// How many were left by the last sweep. Sweeping again only once the list has doubled since keeps an event with
    /// many listeners, which come and go, from reading them all at every change.
    size_t swept = 0;
};

void EventBase::UnsubscribeAll(const Handle<const Object>& owner) {
    if (_subscribers) {
        Edit().EraseIf([&](const auto& subscriber) { return subscriber->owner == owner; });
    }
}

bool EventBase::HasSubscribers() const {
    return _subscribers && !std::ranges::all_of(*_subscribers, &Subscriber::IsGone);
}

void EventBase::Add(std::shared_ptr<Subscriber> subscriber) {
    subscriptionsMade.fetch_add(1, std::memory_order_relaxed);
    List& list = Edit();
    if (list.size() >= 2 * list.swept) {
        list.Sweep();
    }
    list.push_back(std::move(subscriber));
}

void EventBase::RemoveLast(const Object* owner, Key key) {
    if (!_subscribers) {
        return;
    }
    List& list = Edit();
    const auto found = std::find_if(list.rbegin(), list.rend(), [&](const auto& subscriber) {
        return subscriber->key == key && subscriber->owner == owner;
    });
    if (found != list.rend()) {
        list.erase(std::next(found).base());
    }
}

void EventBase::Dispatch(void* arguments) const {
    const std::shared_ptr<const List> snapshot = _subscribers;
    if (!snapshot) {
        return;
    }
    for (const auto& subscriber : *snapshot) {
        if (!subscriber->IsGone()) {
            const Ref<const Object> pinned = subscriber->owner;
            subscriber->Call(arguments);
        }
    }
}

EventBase::List& EventBase::Edit() {
    // The shared count's block, which holds the list, fits in a line.
    static_assert(sizeof(List) + 16 <= 64);
    if (!_subscribers) {
        _subscribers = List::Make();
    } else if (_subscribers.use_count() > 1) {
        // A raise holds the list: the copy reads every subscription anyway.
        _subscribers = List::Make(*_subscribers);
        _subscribers->Sweep();
    }
    return *_subscribers;
}

} // namespace Detail
} // namespace Corvel
