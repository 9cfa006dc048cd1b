/*
 * Merges renderer bounds into one box, and starts a routine on a component that calls back at the
 * end of the frame.
 */
#include "utils/extensions/SceneObjects.h"

#include "engine/async/Waits.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {
namespace {

// Taking the callback by value keeps it alive in the coroutine across the wait.
Task<> CallAtEndOfFrame(Action callback) {
    co_await Wait::Yield(Phase::EndOfFrame);
    if (callback) {
        callback();
    }
}

} // namespace

std::optional<Bounds> SceneObjects::CalculateBounds(const Node& node) {
    std::optional<Bounds> bounds;
    for (const Handle<Renderer>& renderer : node.GetAllInChildren<Renderer>()) {
        if (renderer.As<ParticleRenderer>()) {
            continue;
        }
        // The first renderer's box starts the union, so without one the result stays empty.
        if (bounds) {
            bounds->Encapsulate(renderer->WorldBounds());
        } else {
            bounds = renderer->WorldBounds();
        }
    }
    return bounds;
}

Task<> BehaviourExtensions::OnEndOfFrame(Component& self, Action callback) {
    return self.StartRoutine(CallAtEndOfFrame(std::move(callback)));
}

} // namespace Corvel
