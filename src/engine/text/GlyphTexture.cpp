/*
 * Packs the distance fields of glyphs into one shared texture and remembers where each lies. A
 * lookup answers from the cache or makes the field, reserves room on a shelf and uploads the
 * texels. When no room is left, the shelves and the cache are emptied together and
 * `GlyphTextureCleared` is raised, so callers must drop the images they hold. The cache, the
 * shelves and the texture live in one object because they have to agree.
 */
#include "engine/text/GlyphTexture.h"

#include "engine/render/Texture.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Font.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace Corvel {

namespace {

constexpr int TextureSide = 2048;
/// Glyphs of about one height share a shelf.
constexpr int ShelfStep = 8;

/// Hands out room in the texture, in shelves from the bottom.
class GlyphShelves {
public:
    std::optional<glm::ivec2> Reserve(int width, int height) {
        // Rounds up to a whole step: a height of 33 gives (33 + 7) / 8 * 8 = 40, so heights 33 to
        // 40 share a shelf.
        const int shelfHeight = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
        auto shelf = std::ranges::find_if(_shelves, [&](const Shelf& candidate) {
            return candidate.height == shelfHeight && candidate.used + width <= TextureSide;
        });
        if (shelf == _shelves.end()) {
            // A new shelf stands on top of the last one. Shelves are only ever appended, so the
            // last is the highest.
            const int bottom = _shelves.empty() ? 0 : _shelves.back().bottom + _shelves.back().height;
            if (bottom + shelfHeight > TextureSide || width > TextureSide) {
                return std::nullopt;
            }
            shelf = _shelves.insert(shelf, {bottom, shelfHeight});
        }
        // The old `used` is the left edge of the new room, and the shelf moves on by `width`.
        return glm::ivec2(std::exchange(shelf->used, shelf->used + width), shelf->bottom);
    }

private:
    struct Shelf {
        int bottom = 0;
        int height = 0;
        int used = 0;
    };

    std::vector<Shelf> _shelves;
};

struct GlyphCache {
    Ref<Texture> texture = MakeRef<Texture>(TextureSide, TextureSide, TextureFormat::R8);
    GlyphShelves shelves;
    std::map<std::pair<const Font*, std::uint32_t>, GlyphImage> images;
};

// The bookkeeping is emptied before the event is raised and room is asked for again. A field that
// fails even with no shelves taken is larger than the texture, and gets a blank image.
GlyphImage Store(GlyphCache& cache, const DistanceField& field) {
    auto corner = cache.shelves.Reserve(field.width, field.height);
    if (!corner) {
        cache.shelves = {};
        cache.images.clear();
        GlyphTextureCleared().Raise();
        corner = cache.shelves.Reserve(field.width, field.height);
    }
    if (!corner) {
        return {};
    }
    cache.texture->SetPixels(corner->x, corner->y, field.width, field.height, field.texels);
    // From texel centre to texel centre, so that filtering never reads a neighbour.
    const Vector2 size = Vector2(field.width, field.height) - 1.f;
    // A field 42 texels wide in corner 0 runs from 0.5 to 41.5 in texels, a size of 41. The area
    // in em takes the same half-texel inset, so the quad and its uv cover the same part of the
    // field.
    const auto inUnitsOf = [&](Vector2 lowerLeft, float unit) {
        return Rect::FromMinSize((lowerLeft + 0.5f) / unit, size / unit);
    };
    return {inUnitsOf({field.left, field.bottom}, DistanceField::TexelsPerEm), inUnitsOf(*corner, TextureSide), false};
}

} // namespace

const Ref<Texture>& GlyphTexture() {
    return Engine::UntilShutdown<GlyphCache>().texture;
}

GlyphImage FindGlyphImage(const Font& font, std::uint32_t glyph) {
    auto& cache = Engine::UntilShutdown<GlyphCache>();
    if (const auto known = cache.images.find({&font, glyph}); known != cache.images.end()) {
        return known->second;
    }
    const DistanceField field = DistanceField::Of(font.Outline(glyph));
    const GlyphImage image = field.texels.empty() ? GlyphImage() : Store(cache, field);
    // Entered only after `Store`, which may have emptied the map. Blank glyphs are entered too, so
    // their outlines are not examined again.
    cache.images.emplace(std::pair(&font, glyph), image);
    return image;
}

Event<>& GlyphTextureCleared() {
    static Event<> cleared;
    return cleared;
}

} // namespace Corvel
