#include "online/views/kit/DisableOnMatchFinished.h"

#include "engine/scene/Node.h"
#include "online/simulation/model/Events.h"
#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

Lockstep::EventSubscription DisableOnMatchFinished::Listen(LockstepMatchRunner& runner) {
    return runner.Events().Subscribe<Simulation::EventOnMatchFinished>(
        [this](const Simulation::EventOnMatchFinished&) { Owner().SetActive(false); });
}

} // namespace Corvel::Online
