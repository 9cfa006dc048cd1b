/*
 * Holds a picture's pixels in memory until they are uploaded, either in a buffer of its own or
 * borrowed from memory that a keeper holds. Every constructor goes through the one that checks the
 * size. Writes go to the own buffer only and widen a range of changed rows, and a release empties
 * both kinds of storage.
 */
#include "engine/render/Texture.h"

#include "engine/render/Bitmap.h"

#include <stdexcept>

namespace Corvel {

Texture::Texture(int width, int height, WithoutPixels) : _width(width), _height(height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument(fmt::format("A texture cannot be {}x{}.", width, height));
    }
}

Texture::Texture(int width, int height, TextureFormat format) : Texture(width, height, WithoutPixels{}) {
    _format = format;
    // Sizes below 1 have been refused by now, and the format must be set first, as the bytes per
    // pixel depend on it.
    _pixels.resize(BytesPerPixel() * width * height);
}

Texture::Texture(const Bitmap& picture) : Texture(picture.width, picture.height) {
    const std::size_t rowSize = BytesPerPixel() * _width;
    for (int row = 0; row < _height; ++row) {
        // Flips the picture, since row 0 here is the bottom one: with four rows, row 0 comes from
        // source row 3.
        const Color32* source = &picture.pixels[static_cast<std::size_t>(_height - 1 - row) * _width];
        std::memcpy(&_pixels[rowSize * row], source, rowSize);
    }
}

Texture::Texture(int width, int height, std::span<const std::uint8_t> pixels, std::shared_ptr<const void> keeper)
    : Texture(width, height, WithoutPixels{}) {
    if (!keeper || pixels.size() != BytesPerPixel() * width * height) {
        throw std::invalid_argument(fmt::format("{} bytes are no {}x{} picture.", pixels.size(), width, height));
    }
    _borrowed = pixels;
    _keeper = std::move(keeper);
    _releaseOnceUploaded = true;
}

const Ref<Texture>& Texture::White() {
    static const auto white = MakeRef<Texture>(Bitmap(1, 1, {255, 255, 255, 255}));
    return white;
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> bytes) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Own pixels that are marked for release can still be written until they are gone; borrowed
    // ones never can.
    if (_releaseOnceUploaded && _pixels.empty()) {
        throw std::logic_error(_keeper ? "The texture's pixels cannot be written."
                                       : "The texture's pixels were released once uploaded.");
    }
    const std::size_t rowSize = BytesPerPixel() * width;
    const bool inside = x >= 0 && y >= 0 && x + width <= _width && y + height <= _height;
    if (!inside || _pixels.empty() || bytes.size() < rowSize * height) {
        throw std::out_of_range("The pixels do not fit the texture.");
    }
    for (int row = 0; row < height; ++row) {
        const std::size_t pixel = static_cast<std::size_t>(y + row) * _width + x;
        std::memcpy(&_pixels[pixel * BytesPerPixel()], &bytes[rowSize * row], rowSize);
    }
    // The range excludes its end and is empty when the start reaches it. Writing rows 2 to 3 and
    // then row 8 gives 2 up to 9, untouched rows between included.
    const bool unchanged = _firstChangedRow >= _endChangedRow;
    _firstChangedRow = unchanged ? y : std::min(_firstChangedRow, y);
    _endChangedRow = unchanged ? y + height : std::max(_endChangedRow, y + height);
}

void Texture::ReleasePixels() const {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(_pixels);
    _borrowed = {};
    _keeper.reset();
}

} // namespace Corvel
