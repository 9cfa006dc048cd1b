#pragma once

#include "engine/canvas/Graphic.h"

namespace Corvel {

/// Catches the pointer over its rectangle and draws nothing.
class NonDrawingGraphic final : public Graphic {
public:
    NonDrawingGraphic() { SetRaycastTarget(true); }

protected:
    void BuildMesh(CanvasMesh& /*mesh*/) override {}
};

} // namespace Corvel
