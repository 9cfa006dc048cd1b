#pragma once

#include "engine/canvas/effects/MeshEffect.h"

#include <vector>

namespace Corvel {

/// A colour at a place of a gradient, 0 at its start and 1 at its end.
struct GradientColorKey {
    Color color;
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

/// A colour ramp of any number of keys.
struct ColorGradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Color Evaluate(float time) const;
};

/// Colours a graphic across its width by a many-keyed gradient that can be scaled, shifted and repeated, so that a
/// shifting offset makes the colours flow.
class CharacterHeaderGradient final : public MeshEffect {
public:
    enum class Wrap { Clamp, Repeat };

    /// Columns that the graphic is cut into, so that every key shows.
    static constexpr int Slices = 24;

    void SetGradient(ColorGradient gradient, Wrap wrap, float scale, bool blend);
    float Offset() const { return _offset; }
    void SetOffset(float offset) { SetEffectValue(_offset, offset); }
    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Color ColorAt(float along) const;

    ColorGradient _gradient;
    Wrap _wrap = Wrap::Clamp;
    float _scale = 1.f;
    float _offset = -1.f;
    /// Multiplies the graphic's own colour rather than replacing it.
    bool _blend = false;
};

} // namespace Corvel
