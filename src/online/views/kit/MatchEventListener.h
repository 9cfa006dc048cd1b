#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "online/lockstep/session/EventDispatcher.h"

namespace Corvel::Online {

class LockstepMatchRunner;

/// A component that listens to the online match's events while it is on, from the first frame that the match's
/// runner exists.
class MatchEventListener : public Component {
protected:
    /// Subscribes to what this component follows; the subscription lasts until the component is switched off.
    virtual Lockstep::EventSubscription Listen(LockstepMatchRunner& runner) = 0;

    LockstepMatchRunner& Runner() const;

    void OnEnable() override { TryListen(); }
    void OnDisable() override { _subscription.reset(); }
    void OnUpdate() override { TryListen(); }

private:
    void TryListen();

    CachedService<LockstepMatchRunner> _runner;
    Lockstep::EventSubscription _subscription;
};

} // namespace Corvel::Online
