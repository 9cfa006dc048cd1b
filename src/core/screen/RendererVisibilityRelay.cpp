/*
 * Merges the renderer's two visibility events into one that carries true or false; without a
 * renderer on the node, nothing is raised.
 */
#include "core/screen/RendererVisibilityRelay.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

void RendererVisibilityRelay::OnWake() {
    if (const auto renderer = Owner().Get<Renderer>()) {
        renderer->BecameVisible.Subscribe(this, [this] { VisibilityChanged.Raise(true); });
        renderer->BecameInvisible.Subscribe(this, [this] { VisibilityChanged.Raise(false); });
    }
}

} // namespace Corvel
