#include "engine/render/Bitmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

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

// Pictures are written far more often than they are kept, by the driver's shots above all: the fastest compression,
// each row told from the one pixel before it, writes one in a third of the time for a sixth more bytes.
constexpr int CompressionLevel = 1;

// The caller tells of a picture that could not be written; the library's own words go nowhere.
[[noreturn]] void Refuse(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void Ignore(png_structp /*png*/, png_const_charp /*message*/) {}

// Holds nothing that needs destroying, since an error in the library jumps back out of it.
bool WritePng(std::FILE* out, int width, int height, const png_byte* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, CompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const auto stride = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgba + stride * static_cast<std::size_t>(row));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Bitmap::Bitmap(int columns, int rows, Color32 fill)
    : width(columns), height(rows), pixels(static_cast<std::size_t>(columns) * rows, fill) {}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    png_image image{.version = PNG_IMAGE_VERSION};
    return png_image_begin_read_from_file(&image, file.c_str()) != 0 ? FinishReading(image) : std::nullopt;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool isWritten = WritePng(out, width, height, reinterpret_cast<const png_byte*>(pixels.data()));
    return std::fclose(out) == 0 && isWritten;
}

void Bitmap::FlipRows() {
    for (int top = 0, bottom = height - 1; width > 0 && top < bottom; ++top, --bottom) {
        std::swap_ranges(&At(0, top), &At(0, top) + width, &At(0, bottom));
    }
}

} // namespace Corvel
