#pragma once

#include "engine/canvas/Graphic.h"
#include "ui/kit/Theme.h"

namespace Corvel::Kit {

/// Water from light to deep, with small waves that drift, rise and fade in real time.
class SeaBackdrop final : public Graphic {
protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void OnUpdate() override;

private:
    Color WaterAt(float y) const;
    void AddWave(CanvasMesh& mesh, int column, int row) const;

    float _seconds = 0.f;
};

} // namespace Corvel::Kit
