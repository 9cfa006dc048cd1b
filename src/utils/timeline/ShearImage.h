#pragma once

#include "engine/canvas/Image.h"

namespace Corvel {

/// An image that leans. The shear is how far, in canvas units, one edge is shifted against the opposite one.
class ShearImage final : public Image {
public:
    Vector2 Shear() const { return _shear; }
    void SetShear(Vector2 shear) { SetMeshValue(_shear, shear); }
    /// The point that stays in place, in fractions of the rectangle.
    void SetShearPivot(Vector2 pivot) { SetMeshValue(_shearPivot, pivot); }

private:
    void BuildMesh(CanvasMesh& mesh) override;

    Vector2 _shear{};
    Vector2 _shearPivot{};
};

} // namespace Corvel
