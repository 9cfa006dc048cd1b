#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <span>

namespace Corvel {

struct CanvasVertex;
struct PlacedGlyph;

/// Bends the label on its node clockwise round a circle, with the middle of its text at the top.
class CircularTextLabel final : public Component {
public:
    explicit CircularTextLabel(float radius = 10.f, Vector2 offset = {}) : _radius(radius), _offset(offset) {}

    float Radius() const { return _radius; }
    Vector2 Offset() const { return _offset; }
    void UpdateOffsetAndRadius(Vector2 offset, float radius);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Curve(const PlacedGlyph& glyph, std::span<CanvasVertex> quad) const;

    float _radius;
    Vector2 _offset;
};

} // namespace Corvel
