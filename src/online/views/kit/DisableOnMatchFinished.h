#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "online/lockstep/session/EventDispatcher.h"

namespace Corvel::Online {

class LockstepMatchRunner;

/// Switches its node off when the online match ends.
class DisableOnMatchFinished final : public Component {
private:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { _subscription.reset(); }
    void OnUpdate() override { Subscribe(); }
    void Subscribe();

    CachedService<LockstepMatchRunner> _runner;
    Lockstep::EventSubscription _subscription;
};

} // namespace Corvel::Online
