#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/world/ColliderEntry.h"

#include <tuple>
#include <vector>

namespace Corvel {

/// Turns the pairs that touch in each step into enter, stay and exit events.
class ContactTracker {
public:
    /// Notes that `listener` touches `other` in this step. Pairs must come in the order of their ids.
    void Add(const ColliderEntry& listener, const ColliderEntry& other, bool isTrigger);
    /// Raises the step's events. A contact that an earlier handler has undone is passed over, and has no exit either.
    void Report();

private:
    struct Contact {
        std::tuple<std::uint64_t, std::uint64_t, bool> Key;
        Handle<Collider> Listener;
        Handle<PhysicsBody> Body;
        Handle<Collider> Other;
        bool HasEntered = false;

        bool IsTrigger() const { return std::get<bool>(Key); }
        bool IsLive() const;
        void Raise(ContactSource::ContactEvent ContactSource::* event) const;
    };

    std::vector<Contact> _previous;
    std::vector<Contact> _current;
};

} // namespace Corvel
