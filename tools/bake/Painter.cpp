/*
 * Paints one piece of artwork into a Bitmap, or loads it from the disk cache when a picture is
 * already stored under its key. SVGs and flags are drawn by librsvg; an emoji is shaped by
 * HarfBuzz into a glyph whose embedded PNG cairo decodes. Both routes end in Capture, which turns
 * cairo's premultiplied pixels into straight RGBA, bottom row first. Failures are thrown as
 * std::runtime_error, and owning pointers release the C libraries' handles on the way out.
 */
#include "Painter.h"

#include <cairo.h>
#include <hb-ot.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace Corvel::Bake {

namespace {

constexpr int FlagWidth = 128;
constexpr int FlagHeight = 96;

template <typename T, typename Release>
std::unique_ptr<T, Release> Own(T* pointer, Release release) {
    return {pointer, release};
}

/// Runs `draw` on a clear surface and answers what it drew.
template <typename Draw>
Bitmap Capture(int width, int height, Draw draw) {
    const auto surface = Own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    draw(Own(cairo_create(surface.get()), cairo_destroy).get());
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface.get());

    Bitmap bitmap(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const ptrdiff_t stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            std::memcpy(&argb, data + y * stride + x * sizeof argb, sizeof argb);
            const uint32_t alpha = argb >> 24;
            // ARGB32 colors are premultiplied, so each is divided by alpha, with half of alpha
            // added to round: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is
            // handled apart, as it would divide by zero.
            const auto channel = [&](int shift) {
                return static_cast<uint8_t>(alpha == 0 ? 0 : (((argb >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
            };
            // Cairo's row 0 is the top one; in a picture 4 pixels high it lands in row 3.
            bitmap.At(x, height - 1 - y) = {channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha)};
        }
    }
    return bitmap;
}

Bitmap PaintSvg(const Artwork& artwork) {
    GError* error = nullptr;
    const auto svg = Own(rsvg_handle_new_from_file(artwork.Source.c_str(), &error), g_object_unref);
    if (!svg) {
        // The temporary owner lives until the exception has copied the message, then frees the
        // error.
        throw std::runtime_error(artwork.Source + ": " + Own(error, g_error_free)->message);
    }
    // Flags keep this fixed viewport whatever size their file declares; other SVGs overwrite it
    // with their own.
    RsvgRectangle viewport{0, 0, FlagWidth, FlagHeight};
    if (artwork.Type != Artwork::Kind::Flag &&
        !rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &viewport.width, &viewport.height)) {
        throw std::runtime_error(artwork.Source + " needs a width and a height");
    }
    // Rounding up keeps a fractional edge: 23.2 wide gives 24 columns, the last partly covered.
    const auto width = static_cast<int>(std::ceil(viewport.width));
    const auto height = static_cast<int>(std::ceil(viewport.height));
    return Capture(width, height, [&](cairo_t* cairo) {
        if (!rsvg_handle_render_document(svg.get(), cairo, &viewport, &error)) {
            throw std::runtime_error(artwork.Source + ": " + Own(error, g_error_free)->message);
        }
    });
}

// Hands cairo the next bytes and shortens the view behind `closure`, so the following call
// continues there. Asking for more than is left fails, so an empty PNG fails at its first read.
cairo_status_t ReadBytes(void* closure, unsigned char* into, unsigned length) {
    auto& rest = *static_cast<std::string_view*>(closure);
    if (length > rest.size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(into, rest.data(), length);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Painter::Painter(const std::filesystem::path& emojiFont, std::filesystem::path cacheFolder)
    : _cacheFolder(std::move(cacheFolder)) {
    const auto file = Own(hb_blob_create_from_file(emojiFont.c_str()), hb_blob_destroy);
    const auto face = Own(hb_face_create(file.get(), 0), hb_face_destroy);
    // The font holds a reference to the face, and the face to the blob, so both locals can be
    // released here.
    _emojiFont = Own(hb_font_create(face.get()), hb_font_destroy);
    std::filesystem::create_directories(_cacheFolder);
}

Bitmap Painter::Paint(const Artwork& artwork) const {
    const std::filesystem::path cached = _cacheFolder / artwork.Key;
    if (auto bitmap = Bitmap::Load(cached)) {
        return std::move(*bitmap);
    }
    Bitmap bitmap = artwork.Type == Artwork::Kind::Emoji ? PaintEmoji(artwork.Source) : PaintSvg(artwork);
    // Bleeding comes before saving, so a picture loaded from the cache needs no further work.
    bitmap.BleedColors();
    bitmap.Save(cached);
    return bitmap;
}

Bitmap Painter::PaintEmoji(const std::string& emoji) const {
    const auto buffer = Own(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_add_utf8(buffer.get(), emoji.c_str(), -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(_emojiFont.get(), buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // Shaping has replaced code points with glyph indices. A sequence that doesn't fuse leaves
    // several glyphs, and index 0 means the font lacks the character.
    if (count != 1 || glyphs->codepoint == 0) {
        throw std::runtime_error("\"" + emoji + "\" is not one emoji of the emoji font");
    }

    const auto png = Own(hb_ot_color_glyph_reference_png(_emojiFont.get(), glyphs->codepoint), hb_blob_destroy);
    std::string_view bytes(hb_blob_get_data(png.get(), nullptr), hb_blob_get_length(png.get()));
    const auto image = Own(cairo_image_surface_create_from_png_stream(ReadBytes, &bytes), cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("\"" + emoji + "\" has no picture in the emoji font");
    }
    // The font's pictures are a little wider than tall; icons are easier to lay out as squares.
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    const int side = std::max(width, height);
    // A 136 by 128 picture gets side 136, left 0 and top 4; the added rows stay transparent.
    const int left = (side - width) / 2;
    const int top = (side - height) / 2;
    return Capture(side, side, [&](cairo_t* cairo) {
        cairo_set_source_surface(cairo, image.get(), left, top);
        cairo_paint(cairo);
    });
}

} // namespace Corvel::Bake
