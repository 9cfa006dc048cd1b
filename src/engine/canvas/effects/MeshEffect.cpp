/*
 * Links an effect to its node's graphic, whose mesh is marked dirty when the effect is enabled,
 * disabled or changed.
 */
#include "engine/canvas/effects/MeshEffect.h"

#include "engine/canvas/Graphic.h"

namespace Corvel {

Graphic* MeshEffect::GetGraphic() const {
    return FindElement<Graphic>(GetRectTransform());
}

void MeshEffect::SetMeshDirty() {
    if (Graphic* graphic = GetGraphic()) {
        graphic->SetMeshDirty();
    }
}

void MeshEffect::OnEnable() {
    CanvasElement::OnEnable();
    SetMeshDirty();
}

void MeshEffect::OnDisable() {
    SetMeshDirty();
    CanvasElement::OnDisable();
}

float MeshEffect::FractionAlong(float degrees, Vector2 point) const {
    const Vector2 direction = FromHeading(degrees);
    // The rectangle's extent along the direction: 100 by 50 at 90 degrees gives 50, so 25 above
    // the centre yields 0.5 + 25 / 50 = 1.
    const float length = glm::dot(glm::abs(direction), GetRect().Size());
    return length > 0.f ? 0.5f + glm::dot(point - GetRect().Center(), direction) / length : 0.f;
}

} // namespace Corvel
