/*
 * Finds the match's runner and subscribes to its events, trying again on enabling and on each
 * update.
 */
#include "online/views/kit/MatchEventListener.h"

#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

LockstepMatchRunner& MatchEventListener::Runner() const {
    return *_runner;
}

const Simulation::Frame* MatchEventListener::VerifiedFrame() const {
    return _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
}

void MatchEventListener::TryListen() {
    const Handle<LockstepMatchRunner>& runner = _runner.TryGet();
    // Listens again after disabling has emptied the subscriptions, or when the runner has changed;
    // assigning the new ones drops those of the old runner.
    if (runner && (_subscriptions.empty() || _listened.Get() != runner.Get())) {
        _listened = runner;
        _subscriptions = Listen(*runner);
    }
}

} // namespace Corvel::Online
