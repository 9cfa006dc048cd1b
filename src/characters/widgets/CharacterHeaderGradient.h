#pragma once

#include "engine/animation/Gradient.h"
#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

/// Colours a graphic across its width by a many-keyed gradient that can be scaled, shifted and repeated, so that a
/// shifting offset makes the colours flow.
class CharacterHeaderGradient final : public MeshEffect {
public:
    enum class Wrap { Clamp, Repeat };

    /// Columns that the graphic is cut into, so that every key shows.
    static constexpr int Slices = 24;

    void SetGradient(Gradient gradient, Wrap wrap, float scale, bool blend);
    float Offset() const { return _offset; }
    void SetOffset(float offset) { SetEffectValue(_offset, offset); }
    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Color ColorAt(float along) const;

    Gradient _gradient;
    Wrap _wrap = Wrap::Clamp;
    float _scale = 1.f;
    float _offset = -1.f;
    /// Multiplies the graphic's own colour rather than replacing it.
    bool _blend = false;
};

} // namespace Corvel
