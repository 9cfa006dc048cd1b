/*
 * Starts a tower's clip and hands its end event to the caller's callback.
 */
#include "gameplay/arena/towers/TowerAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Corvel {

void TowerAnimatorHandler::Play(Action onComplete) {
    const Handle<Animator> animator = Owner().Get<Animator>();
    if (!animator) {
        onComplete();
        return;
    }
    // Listens before the trigger is set, so the end event cannot be missed.
    animator->OnEvent(CompleteEvent, this, std::move(onComplete));
    animator->SetTrigger(PlayTrigger);
}

} // namespace Corvel
