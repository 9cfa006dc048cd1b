/*
 * Rebuilds a graphic's mesh only when it is asked for after a change, then lets the mesh effects
 * on the same rectangle alter it.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/effects/MeshEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace Corvel {

Graphic::Graphic() : CanvasElement(ElementRole) {}

Graphic::~Graphic() = default;

void Graphic::SetRaycastTarget(bool isTarget) {
    _isRaycastTarget = isTarget;
    // While enabled it is among its rectangle's elements, which keeps what the walks ask of it.
    if (IsActiveAndEnabled()) {
        GetRectTransform().RestateElements();
    }
}

void Graphic::SetAlpha(float alpha) {
    SetColor(_color.WithAlpha(alpha));
}

Rect Graphic::RaycastArea() const {
    return _raycastPadding.Shrink(GetRect());
}

void Graphic::SetMaterial(Ref<Material> material) {
    _material = std::move(material);
}

Ref<Texture> Graphic::MainTexture() const {
    return {};
}

const CanvasMesh& Graphic::CurrentMesh() {
    if (!_isMeshDirty) {
        return _mesh;
    }
    // One counter serves all graphics, so no two share a version; 0 is left for a mesh that was
    // never built.
    static std::uint64_t lastVersion = 0;
    _meshVersion = ++lastVersion;
    _isMeshDirty = false;
    _mesh.Clear();
    BuildMesh(_mesh);
    // Effects run in the order of the elements, and a later one works on what the earlier ones
    // made.
    for (CanvasElement* element : GetRectTransform().Elements()) {
        if (element->Role() == MeshEffect::ElementRole) {
            static_cast<MeshEffect*>(element)->ModifyMesh(_mesh);
        }
    }
    // Measured last, so that the extent includes what the effects added.
    _meshExtent = _mesh.Extent();
    return _mesh;
}

} // namespace Corvel
