#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasMesh.h"

namespace Corvel {

class Graphic;

/// Rewrites the mesh of the graphic on its node at every rebuild. Effects run in the order they were enabled.
class MeshEffect : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::MeshEffect;

    virtual void ModifyMesh(CanvasMesh& mesh) = 0;

    /// Null while the node has no enabled graphic.
    Graphic* GetGraphic() const;
    void SetMeshDirty();

protected:
    MeshEffect() : CanvasElement(ElementRole) {}

    void OnEnable() override;
    void OnDisable() override;

    /// Stores a setting that the mesh depends on.
    template <class T>
    void SetEffectValue(T& field, const T& value) {
        field = value;
        SetMeshDirty();
    }

    /// Where `point` lies along the direction `degrees`: 0 at the rectangle's first corner and 1 at its last.
    float FractionAlong(float degrees, Vector2 point) const;
};

} // namespace Corvel
