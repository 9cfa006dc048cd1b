#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "online/lockstep/session/EventDispatcher.h"

#include <vector>

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

class LockstepMatchRunner;

/// A component that listens to the online match's events while it is on, from the first frame that the match's
/// runner exists. It follows the runner that the scene has: a rejoin brings a new one under the same screen.
class MatchEventListener : public Component {
protected:
    using Subscriptions = std::vector<Lockstep::EventSubscription>;

    /// Subscribes to what this component follows; the subscriptions last until the component is switched off.
    virtual Subscriptions Listen(LockstepMatchRunner& runner) = 0;

    /// Only once the runner exists: from `Listen` and the handlers that it subscribes.
    LockstepMatchRunner& Runner() const;
    /// The last frame that every player agrees on; none before the match's runner exists or its first frame.
    const Simulation::Frame* VerifiedFrame() const;

    void OnEnable() override { TryListen(); }
    void OnDisable() override { _subscriptions.clear(); }
    void OnUpdate() override { TryListen(); }

private:
    void TryListen();

    CachedService<LockstepMatchRunner> _runner;
    Handle<LockstepMatchRunner> _listened;
    Subscriptions _subscriptions;
};

} // namespace Corvel::Online
