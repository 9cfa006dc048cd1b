#pragma once

#include "engine/math/Rect.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {

class Font;
class Texture;

/// Where a glyph's distance field lies.
struct GlyphImage {
    /// Around the glyph's origin, in em.
    Rect area;
    Rect uv;
    bool isBlank = true;
};

/// The one texture that holds the distance fields of all fonts.
const Ref<Texture>& GlyphTexture();

/// Finds a glyph in the texture, making its field on first use. When the texture is full it starts again, empty.
GlyphImage FindGlyphImage(const Font& font, std::uint32_t glyph);

/// Raised when the texture has started again: every image found before is void.
Event<>& GlyphTextureCleared();

} // namespace Corvel
