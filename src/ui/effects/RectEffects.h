#pragma once

#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

/// Shears a graphic about its centre: the top edge moves right by x, and the right edge up by y.
class UITextureSkew final : public MeshEffect {
public:
    explicit UITextureSkew(Vector2 skew) : _skew(skew) {}

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Vector2 _skew;
};

/// Fades a graphic from clear at the bottom to opaque at the top, or tells its shader the height and the place.
class UIAlphaGradientSetter final : public MeshEffect {
public:
    explicit UIAlphaGradientSetter(bool useExtra = false) : _useExtra(useExtra) {}

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    bool _useExtra;
};

/// Tells a graphic's shader where each point lies in the rectangle, from 0 to 1.
class UIWriteUvs final : public MeshEffect {
public:
    void ModifyMesh(CanvasMesh& mesh) override;
};

/// Multiplies the colours of a tree of graphics, and leaves their own colours as they are.
class GraphicTint final : public MeshEffect {
public:
    /// Reaches the inactive ones too.
    static void Apply(Node& root, const Color& tint);

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    Color _tint = Colors::White;
};

} // namespace Corvel
