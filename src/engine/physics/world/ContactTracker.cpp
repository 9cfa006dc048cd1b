/*
 * Compares the contacts gathered in this step with those of the last one and raises events for the
 * difference. `Add` fills the current list during the step, then `Report` raises exits, then
 * enters and stays, and makes that list the previous one.
 */
#include "engine/physics/world/ContactTracker.h"

#include "engine/runtime/Log.h"

#include <algorithm>

namespace Corvel {

void ContactTracker::Add(const ColliderEntry& listener, const ColliderEntry& other, bool isTrigger) {
    _current.push_back({{listener.Id, other.Id, isTrigger}, listener.Source, listener.Body, other.Source});
}

void ContactTracker::Report() {
    for (const Contact& before : _previous) {
        // The binary search relies on `Add` having been called in key order. The trigger flag is
        // part of the key, so a pair that turns from solid to trigger exits as one contact and
        // enters as another.
        const auto now = std::ranges::lower_bound(_current, before.Key, {}, &Contact::Key);
        if (now != _current.end() && now->Key == before.Key) {
            now->HasEntered = before.HasEntered;
        } else if (before.HasEntered) {
            before.Raise(before.IsTrigger() ? &ContactSource::TriggerExited : &ContactSource::CollisionExited);
        }
    }
    for (Contact& contact : _current) {
        if (!contact.IsLive()) {
            continue;
        }
        if (!std::exchange(contact.HasEntered, true)) {
            contact.Raise(contact.IsTrigger() ? &ContactSource::TriggerEntered : &ContactSource::CollisionEntered);
        } else if (contact.IsTrigger()) {
            contact.Raise(&ContactSource::TriggerStayed);
        }
    }
    // The swap lets both vectors keep their capacity for later steps.
    std::swap(_previous, _current);
    _current.clear();
}

bool ContactTracker::Contact::IsLive() const {
    return Listener && Listener->IsActiveAndEnabled() && Other && Other->IsActiveAndEnabled();
}

void ContactTracker::Contact::Raise(ContactSource::ContactEvent ContactSource::* event) const {
    if (Listener) {
        Log::Guard([&] { (*Listener.*event).Raise(Other); });
    }
    if (Body) {
        Log::Guard([&] { (*Body.*event).Raise(Other); });
    }
}

} // namespace Corvel
