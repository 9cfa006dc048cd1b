#pragma once

#include "engine/text/TextLayout.h"

#include <functional>
#include <span>

namespace Corvel {

class CanvasMesh;
struct CanvasVertex;

/// Moves or recolours one quad of the glyph at `index`: it is called for its shadow, its outline and its face.
using GlyphEffect = std::function<void(int index, const PlacedGlyph& glyph, std::span<CanvasVertex> quad)>;

/// Adds the quads of an arranged text: all shadows, then all outlines, then all faces, so that a thick outline never
/// covers the neighbouring letter.
void BuildTextMesh(CanvasMesh& mesh, const TextLayout& layout, const Color& color, const TextMaterial& material,
                   const GlyphEffect& effect);

} // namespace Corvel
