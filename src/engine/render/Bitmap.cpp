#include "engine/render/Bitmap.h"

#include <png.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr png_uint_32 LongestSide = 8192;

std::optional<Bitmap> FinishReading(png_image& image) {
    if (image.width > LongestSide || image.height > LongestSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Bitmap picture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

Bitmap::Bitmap(int columns, int rows, Color32 fill)
    : width(columns), height(rows), pixels(static_cast<std::size_t>(columns) * rows, fill) {}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    png_image image{.version = PNG_IMAGE_VERSION};
    return png_image_begin_read_from_file(&image, file.c_str()) != 0 ? FinishReading(image) : std::nullopt;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(width),
                    .height = static_cast<png_uint_32>(height),
                    .format = PNG_FORMAT_RGBA};
    return png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

void Bitmap::FlipRows() {
    for (int top = 0, bottom = height - 1; width > 0 && top < bottom; ++top, --bottom) {
        std::swap_ranges(&At(0, top), &At(0, top) + width, &At(0, bottom));
    }
}

} // namespace Corvel
