#pragma once

#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

/// Waves a graphic like a flag, in real time. Its head stays still.
class UIWaveDeform final : public MeshEffect {
public:
    int Segments = 16;
    LayoutAxis WaveAxis = HorizontalAxis;
    /// The head is on the left, or at the bottom.
    bool HeadAtStart = true;
    /// A share of the size across the wave.
    float Strength = 0.1f;
    /// Waves a second, and along the graphic.
    float Speed = 1.f;
    float Frequency = 1.35f;
    /// The higher, the longer the still part.
    float HeadHold = 1.4f;
    float Phase = 0.f;
    bool RandomizePhase = true;

    /// Waves a flag and the border that it is inset in as one cloth, held at its left edge. `strength` is in
    /// heights of the border.
    static void WaveFlag(Node& border, Node& flag, float borderHeight, float inset, float strength);

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void Subdivide(CanvasMesh& mesh) const;
    float WaveAt(float along) const;
};

} // namespace Corvel
