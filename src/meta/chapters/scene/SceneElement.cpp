/*
 * Runs the life cycle shared by all road elements, leaving loading and the animations themselves
 * to the subclasses. Status is the guard throughout.
 */
#include "meta/chapters/scene/SceneElement.h"

#include "engine/async/Waits.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

float SceneElement::X(RoadLane lane) {
    switch (lane) {
    case RoadLane::Left:
        return -0.5f;
    case RoadLane::Right:
        return 0.5f;
    default:
        return 0.f;
    }
}

Task<> SceneElement::Spawn(Completion onComplete, CancellationToken token) {
    if (Status == ElementStatus::Spawning || Status == ElementStatus::Spawned) {
        co_return;
    }
    // Waits frame by frame for a running Load to supply Root; an Unloaded status ends the wait,
    // and onComplete is then not called.
    while (!Root && Status != ElementStatus::Unloaded) {
        co_await Wait::NextFrame(token);
    }
    if (!Root) {
        co_return;
    }
    for (const Handle<Renderer>& renderer : Root->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        if (renderer->Owner().ActiveInHierarchy()) {
            renderer->SetEnabled(true);
        }
    }
    // Must be set before AnimateSpawn, which may complete at once, as a prop without animation
    // does; set afterwards, it would overwrite Spawned.
    Status = ElementStatus::Spawning;
    AnimateSpawn([this, onComplete = std::move(onComplete)] {
        Status = ElementStatus::Spawned;
        if (onComplete) {
            onComplete();
        }
    });
}

void SceneElement::Despawn(Completion onComplete) {
    if (Status != ElementStatus::Spawning && Status != ElementStatus::Spawned) {
        return;
    }
    // Changed before the animation ends, so a second Despawn meanwhile returns early.
    Status = ElementStatus::Despawned;
    AnimateDespawn([this, onComplete = std::move(onComplete)] {
        if (Root) {
            Destroy(*Root);
        }
        Root = {};
        if (onComplete) {
            onComplete();
        }
    });
}

// Keeps the object, so it can be spawned again without loading.
void SceneElement::ResetSpawn() {
    ResetRootUnspawned();
    Status = ElementStatus::Loaded;
}

void SceneElement::Unload() {
    if (Root) {
        // Tweens are stopped before their node is destroyed.
        Tween::KillAll(*Root);
        Destroy(*Root);
        Root = {};
    }
    Status = ElementStatus::Unloaded;
}

} // namespace Corvel
