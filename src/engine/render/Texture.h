#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Corvel {

struct Bitmap;

/// `R8` has one byte a pixel, which a shader reads as `.r`.
enum class TextureFormat { Rgba8, R8 };
/// `Trilinear` also builds mipmaps: use it for art that is drawn smaller than it was made.
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

/// A picture that shaders sample. Pixel (0, 0) and uv (0, 0) are its bottom left corner; alpha is straight.
class Texture : public Object {
public:
    /// All pixels start at zero.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    explicit Texture(const Bitmap& picture);
    /// A picture that never changes, whose pixels lie elsewhere (a file mapped into memory, say): `keeper` keeps
    /// `pixels` alive until the device holds them and their mipmaps, and then the texture lets both go. Its pixels
    /// cannot be written.
    Texture(int width, int height, std::span<const std::uint8_t> pixels, std::shared_ptr<const void> keeper);

    static const Ref<Texture>& White();

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2 Size() const { return {_width, _height}; }
    TextureFormat Format() const { return _format; }

    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }
    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) { _wrap = wrap; }

    /// Replaces a block of pixels, given with its bottom row first. Only the rows that changed are uploaded.
    void SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> bytes);
    /// Every pixel, the bottom row first. Empty for a render texture, and once released.
    std::span<const std::uint8_t> Pixels() const {
        return _keeper ? _borrowed : std::span<const std::uint8_t>(_pixels);
    }

    /// Lets the pixels go once the device holds them and their mipmaps, for a picture that never changes: it is then
    /// kept only once. Its pixels cannot be written after that.
    void ReleasePixelsOnceUploaded() { _releaseOnceUploaded = true; }

protected:
    struct WithoutPixels {};
    Texture(int width, int height, WithoutPixels);

    mutable GpuSlot _gpu;

private:
    friend class GpuTexture;

    std::size_t BytesPerPixel() const { return _format == TextureFormat::R8 ? 1 : 4; }
    /// Once the device holds them, for a picture that it keeps alone.
    void ReleasePixels() const;

    int _width;
    int _height;
    TextureFormat _format = TextureFormat::Rgba8;
    TextureFilter _filter = TextureFilter::Bilinear;
    TextureWrap _wrap = TextureWrap::Clamp;
    // The device lets them go when asked to, as it marks the rows it has uploaded.
    mutable std::vector<std::uint8_t> _pixels;
    mutable std::span<const std::uint8_t> _borrowed;
    mutable std::shared_ptr<const void> _keeper;
    bool _releaseOnceUploaded = false;
    mutable int _firstChangedRow = 0;
    mutable int _endChangedRow = 0;
};

} // namespace Corvel
