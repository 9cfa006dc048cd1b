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
    if (_subscriptions.empty() && _runner.TryGet()) {
        _subscriptions = Listen(*_runner);
    }
}

} // namespace Corvel::Online
