/*
 * Bends a label's text by moving the four corners of its glyphs. While the component is enabled,
 * the label hands each placed glyph to Curve; a new radius or offset marks the mesh dirty, so that
 * the label builds it again with the new values.
 */
#include "ui/texts/CircularTextLabel.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

void CircularTextLabel::UpdateOffsetAndRadius(Vector2 offset, float radius) {
    _offset = offset;
    _radius = radius;
    Owner().Get<Label>()->SetMeshDirty();
}

void CircularTextLabel::OnEnable() {
    Owner().Get<Label>()->SetGlyphEffect(
        [this](int, const PlacedGlyph& glyph, std::span<CanvasVertex> quad) { Curve(glyph, quad); });
}

void CircularTextLabel::OnDisable() {
    if (const auto label = Owner().Get<Label>()) {
        label->SetGlyphEffect({});
    }
}

void CircularTextLabel::Curve(const PlacedGlyph& glyph, std::span<CanvasVertex> quad) const {
    const Vector2 foot(glyph.cell.Center().x, glyph.origin.y);
    const float radius = _radius + foot.y;
    if (radius == 0.f) {
        return;
    }
    // Arc length over radius gives the angle: a foot 50 to the right on a radius of 100 turns by
    // -28.6 degrees, which is clockwise.
    const float degrees = -foot.x / radius * Math::Rad2Deg;
    for (CanvasVertex& vertex : quad) {
        // The foot moves to (0, radius), so that a turn about the origin carries it along the
        // circle.
        const Vector2 upright = ToVector2(vertex.position) - foot + Vector2(0.f, radius);
        vertex.position = ToVector3(Rotated(upright, degrees) + Vector2(-_offset.x, _offset.y));
    }
}

} // namespace Corvel
