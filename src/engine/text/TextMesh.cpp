/*
 * Turns the placed glyphs of a layout into canvas quads, with one pass over the glyphs per layer.
 * In each pass a glyph takes its coat from the layer, its span and the material, and the coat's em
 * lengths become positions on the glyph's size and thresholds in its distance field. The alpha of
 * the text's colour reaches each layer as opacity, while its hue reaches only faces whose span has
 * no colour.
 */
#include "engine/text/TextMesh.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/render/Sprite.h"
#include "engine/text/DistanceField.h"
#include "engine/text/GlyphTexture.h"

#include <algorithm>

namespace Corvel {

namespace {

enum class TextLayer { Shadow, Outline, Face };

/// How one layer draws a glyph. Lengths are in em.
struct Coat {
    Color color;
    float growth = 0.f;
    float softness = 0.f;
    Vector2 offset{0.f};
};

Coat CoatOf(TextLayer layer, const TextSpan& span, const Color& textColor, const TextMaterial& material) {
    switch (layer) {
    case TextLayer::Shadow:
        return {material.shadowColor, material.outlineWidth, material.shadowSoftness, material.shadowOffset};
    case TextLayer::Outline:
        return {material.outlineColor, material.outlineWidth};
    case TextLayer::Face:
        break;
    }
    // The text's alpha is dropped here because it is multiplied in later as opacity; kept, an
    // alpha of 0.5 would count twice and give 0.25.
    return {span.color.value_or(textColor.WithAlpha(1.f))};
}

void AddGlyph(CanvasMesh& mesh, const PlacedGlyph& glyph, const Coat& coat, float opacity) {
    const GlyphImage image = coat.color.a > 0.f ? FindGlyphImage(*glyph.font, glyph.id) : GlyphImage();
    if (image.isBlank) {
        return;
    }
    const float wanted = coat.growth + (glyph.span->isBold ? BoldGrowth : 0.f);
    const float growth = std::min(wanted, TextMaterial::MaxReach);
    // Growth takes its share of the reach first and softness gets what is left: with a growth of
    // 0.15, a softness of 0.1 is cut to 0.07.
    const float softness = std::min(coat.softness, TextMaterial::MaxReach - growth);
    const Rect area =
        Rect::FromMinSize(glyph.origin + (image.area.Min() + coat.offset) * glyph.size, image.area.Size() * glyph.size);
    // A lower threshold moves the edge outwards, so growth is subtracted from 0.5.
    mesh.AddGlyph(area, image.uv, coat.color.WithAlpha(coat.color.a * opacity),
                  0.5f - growth * DistanceField::ValuePerEm, softness * DistanceField::ValuePerEm);
}

void AddInlineSprite(CanvasMesh& mesh, const PlacedGlyph& glyph, float opacity) {
    const Sprite& sprite = *glyph.span->sprite;
    const Vector2 size = sprite.Size() * (InlineSpriteHeight * glyph.size / sprite.Size().y);
    // Centred on the height of its line, not set on the baseline as letters are.
    const Vector2 corner(glyph.origin.x, glyph.cell.Center().y - size.y / 2.f);
    mesh.AddSprite(Rect::FromMinSize(corner, size), sprite.UvRect(), Color(1.f, 1.f, 1.f, opacity));
}

/// An inline sprite has a face alone.
void AddLayer(CanvasMesh& mesh, const PlacedGlyph& glyph, TextLayer layer, const Color& color,
              const TextMaterial& material) {
    const TextSpan& span = *glyph.span;
    if (glyph.font) {
        AddGlyph(mesh, glyph, CoatOf(layer, span, color, span.material ? *span.material : material), color.a);
    } else if (layer == TextLayer::Face) {
        AddInlineSprite(mesh, glyph, color.a);
    }
}

} // namespace

void BuildTextMesh(CanvasMesh& mesh, const TextLayout& layout, const Color& color, const TextMaterial& material,
                   const GlyphEffect& effect) {
    const auto glyphs = layout.Glyphs();
    for (const TextLayer layer : {TextLayer::Shadow, TextLayer::Outline, TextLayer::Face}) {
        for (int index = 0; index < std::ssize(glyphs); ++index) {
            const PlacedGlyph& glyph = glyphs[index];
            const int firstVertex = mesh.VertexCount();
            AddLayer(mesh, glyph, layer, color, material);
            // A blank glyph or a clear coat adds no vertices and gets no call, yet still counts in
            // `index`.
            if (effect && mesh.VertexCount() > firstVertex) {
                effect(index, glyph, mesh.Vertices().subspan(firstVertex));
            }
        }
    }
}

} // namespace Corvel
