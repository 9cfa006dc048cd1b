/*
 * Gives the parts of an entity's view their access to the match. Each call goes from the updater
 * to the match runner afresh, and the lookups of frames, session and context give null when a link
 * of that chain is missing.
 */
#include "online/views/kit/EntityView.h"

#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

const Simulation::Frame* EntityViewComponent::VerifiedFrame() const {
    const LockstepMatchRunner* runner = _updater ? _updater->Runner() : nullptr;
    return runner ? runner->VerifiedFrame() : nullptr;
}

const Simulation::Frame* EntityViewComponent::PredictedFrame() const {
    const LockstepMatchRunner* runner = _updater ? _updater->Runner() : nullptr;
    return runner ? runner->PredictedFrame() : nullptr;
}

Lockstep::SessionRunner* EntityViewComponent::Game() const {
    const LockstepMatchRunner* runner = _updater ? _updater->Runner() : nullptr;
    return runner ? runner->Runner() : nullptr;
}

SceneViewContext* EntityViewComponent::Context() const {
    return _updater ? _updater->Context() : nullptr;
}

// Has none of the null checks of the others: a part may subscribe only after Bind has given it its
// updater, and while the runner exists.
Lockstep::EventDispatcher& EntityViewComponent::Events() const {
    return _updater->Runner()->Events();
}

} // namespace Corvel::Online
