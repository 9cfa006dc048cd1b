#pragma once

#include "engine/text/Label.h"

namespace Corvel {

/// A label whose every character leans about its own pivot.
class ShearText final : public Label {
public:
    Vector2 Shear() const { return _shear; }
    void SetShear(Vector2 shear) { SetMeshValue(_shear, shear); }
    /// The point that stays in place, in fractions of a character's quad.
    void SetShearPivot(Vector2 pivot) { SetMeshValue(_shearPivot, pivot); }

    /// From the first character's upper left corner to its lower right one; zero without characters.
    Vector2 TextSize();

private:
    void BuildMesh(CanvasMesh& mesh) override;

    Vector2 _shear{};
    Vector2 _shearPivot{};
};

} // namespace Corvel
