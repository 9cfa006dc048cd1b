/*
 * Holds what a renderer draws with and tells Rendering when it comes, goes or changes how it is
 * culled. Rendering keeps its own copy of the culling state, so the setters for it end in Restate,
 * which does nothing while the renderer is unlisted; Add reads the state afresh.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Node.h"

namespace Corvel {

const Ref<Material>& Renderer::GetMaterial(int slot) const {
    static const Ref<Material> none;
    return slot >= 0 && slot < std::ssize(_materials) ? _materials[slot] : none;
}

void Renderer::SetMaterial(Ref<Material> material, int slot) {
    // Setting slot 2 of a single material leaves slot 1 empty; a negative slot throws at the
    // access below.
    if (slot >= std::ssize(_materials)) {
        _materials.resize(slot + 1);
    }
    _materials.at(slot) = std::move(material);
}

bool Renderer::IsSeenBy(const Camera& camera) const {
    if (!camera.SeesLayer(Owner().Layer())) {
        return false;
    }
    const Frustum& frustum = camera.GetFrustum();
    // A cheap rejection before the world bounds are worked out; it is skipped once the anchor is
    // gone.
    if (_cullingReach > 0.f && _cullingAnchor &&
        !frustum.Intersects(Bounds::FromCenter(_cullingAnchor->Position(), Vector3(2.f * _cullingReach)))) {
        return false;
    }
    return frustum.Intersects(WorldBounds());
}

void Renderer::SetRenderingSuspended(bool suspended) {
    _suspended = suspended;
    Rendering::Restate(*this);
}

void Renderer::SetShowsNothing(bool nothing) {
    _showsNothing = nothing;
    Rendering::Restate(*this);
}

void Renderer::SetCullingReach(const Node& anchor, float reach) {
    _cullingAnchor = reach > 0.f ? &anchor : nullptr;
    _cullingReach = reach;
    Rendering::Restate(*this);
}

void Renderer::CarryBounds(const RevisedBounds* local) {
    _carriedBounds = local;
    Rendering::Restate(*this);
}

void Renderer::OnEnable() {
    Rendering::Add(*this);
}

void Renderer::OnDisable() {
    Rendering::Remove(*this);
    // The flag is cleared before listeners run, and only a renderer that was seen raises the
    // event.
    if (std::exchange(_visible, false)) {
        BecameInvisible.Raise();
    }
}

Draw Renderer::MakeDraw(const Mesh& mesh, int slot) const {
    return {.mesh = &mesh,
            .material = GetMaterial(slot).Get(),
            .properties = _properties.IsEmpty() ? nullptr : &_properties};
}

} // namespace Corvel
