#include "engine/object/Event.h"

#include "engine/object/Subscriptions.h"

#include <algorithm>
#include <atomic>

namespace Corvel {
namespace {

std::atomic<std::uint64_t> subscriptionsMade = 0;

} // namespace

std::uint64_t Subscriptions::Made() {
    return subscriptionsMade.load(std::memory_order_relaxed);
}

namespace Detail {

struct EventBase::Subscriber {
    Handle<const Object> owner;
    Key key;
    Call call;

    bool IsGone() const { return owner.Identity() && !owner; }
};

void EventBase::UnsubscribeAll(const Handle<const Object>& owner) {
    if (_subscribers) {
        std::erase_if(Edit(), [&](const auto& subscriber) { return subscriber->owner == owner; });
    }
}

bool EventBase::HasSubscribers() const {
    return _subscribers && !std::ranges::all_of(*_subscribers, &Subscriber::IsGone);
}

void EventBase::Add(const Object* owner, Key key, Call call) {
    subscriptionsMade.fetch_add(1, std::memory_order_relaxed);
    Edit().push_back(std::make_shared<const Subscriber>(owner, key, std::move(call)));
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
            subscriber->call(arguments);
        }
    }
}

EventBase::List& EventBase::Edit() {
    if (!_subscribers) {
        _subscribers = std::make_shared<List>();
    } else if (_subscribers.use_count() > 1) {
        _subscribers = std::make_shared<List>(*_subscribers);
    }
    std::erase_if(*_subscribers, [](const auto& subscriber) { return subscriber->IsGone(); });
    return *_subscribers;
}

} // namespace Detail
} // namespace Corvel
