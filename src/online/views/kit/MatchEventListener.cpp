#include "online/views/kit/MatchEventListener.h"

#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

LockstepMatchRunner& MatchEventListener::Runner() const {
    return *_runner;
}

void MatchEventListener::TryListen() {
    if (!_subscription && _runner.TryGet()) {
        _subscription = Listen(*_runner);
    }
}

} // namespace Corvel::Online
