#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Collider;

/// The contact events of a collider, or of all the colliders of a body. They are raised after the physics step, exits
/// first, each with the other collider. An exit also follows when either side was disabled; if the other was
/// destroyed, its handle tests false.
class ContactSource : public Component {
public:
    using ContactEvent = Event<Handle<Collider>>;

    /// Either side is a trigger, and either has a body.
    ContactEvent TriggerEntered;
    /// In each later step of the same contact.
    ContactEvent TriggerStayed;
    ContactEvent TriggerExited;
    /// Both sides are solid, and either has a dynamic body.
    ContactEvent CollisionEntered;
    ContactEvent CollisionExited;

    /// Contacts that nobody listens to are not looked for.
    bool HasListeners() const {
        return TriggerEntered.HasSubscribers() || TriggerStayed.HasSubscribers() || TriggerExited.HasSubscribers() ||
               CollisionEntered.HasSubscribers() || CollisionExited.HasSubscribers();
    }
};

} // namespace Corvel
