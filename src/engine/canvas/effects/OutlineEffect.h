#pragma once

#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

/// Draws a graphic's silhouette beneath it: all round as an outline, or with no width and an offset as a shadow.
class OutlineEffect final : public MeshEffect {
public:
    OutlineEffect(const Color& color, float width, Vector2 offset = Vector2{0.f})
        : _color(color), _width(width), _offset(offset) {}

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { SetEffectValue(_color, color); }
    void SetWidth(float width) { SetEffectValue(_width, width); }

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    void AddSilhouette(CanvasMesh& mesh, Vector2 offset) const;

    Color _color;
    float _width;
    Vector2 _offset;
    CanvasMesh _original;
};

} // namespace Corvel
