/*
 * Holds one subscription to the event that the match has finished; its handler switches off the
 * node that carries the component.
 */
#include "online/views/kit/DisableOnMatchFinished.h"

#include "engine/scene/Node.h"
#include "online/simulation/model/Events.h"
#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

MatchEventListener::Subscriptions DisableOnMatchFinished::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<Simulation::EventOnMatchFinished>(
        [this](const Simulation::EventOnMatchFinished&) { Owner().SetActive(false); })};
}

} // namespace Corvel::Online
