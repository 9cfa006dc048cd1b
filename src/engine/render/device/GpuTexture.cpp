#include "engine/render/device/GpuTexture.h"

#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

namespace Corvel {
namespace {

/// Creating a texture binds it, so that happens on a unit that no shader samples.
constexpr int ScratchUnit = 15;

GLenum PixelFormat(const Texture& texture) {
    return texture.Format() == TextureFormat::R8 ? GL_RED : GL_RGBA;
}

GLenum StorageFormat(const Texture& texture) {
    return texture.Format() == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}

GLuint AttachBuffer(const Texture& size, GLenum attachment, GLenum format, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.Width(), size.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

/// One level of a mipmap chain: half the size, each texel the filtered centre of the texels it covers, with edges
/// clamped. At an even size that is the mean of a square of four.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// Where the centres of `size` texels fall among `source` ones: the texel below, and the weight out of 256 of the one
/// above.
std::vector<std::pair<int, int>> HalvingTaps(int source, int size) {
    std::vector<std::pair<int, int>> taps(static_cast<std::size_t>(size));
    for (int index = 0; index < size; ++index) {
        const double centre = (index + 0.5) * source / size - 0.5;
        const int below = std::clamp(static_cast<int>(std::floor(centre)), 0, source - 1);
        const int weight = std::clamp(static_cast<int>(std::lround((centre - below) * 256.0)), 0, 256);
        taps[static_cast<std::size_t>(index)] = {below, weight};
    }
    return taps;
}

/// The same for even sides, where each texel is the rounded mean of four.
template <int Channels>
void HalveEven(std::span<const std::uint8_t> source, MipLevel& level) {
    const std::size_t rowBytes = static_cast<std::size_t>(level.width) * 2 * Channels;
    std::uint8_t* out = level.bytes.data();
    for (int y = 0; y < level.height; ++y) {
        const std::uint8_t* bottom = source.data() + rowBytes * 2 * y;
        const std::uint8_t* top = bottom + rowBytes;
        for (int x = 0; x < level.width; ++x, bottom += 2 * Channels, top += 2 * Channels) {
            for (int channel = 0; channel < Channels; ++channel) {
                *out++ = static_cast<std::uint8_t>(
                    (bottom[channel] + bottom[channel + Channels] + top[channel] + top[channel + Channels] + 2) >> 2);
            }
        }
    }
}

MipLevel Halve(std::span<const std::uint8_t> source, int width, int height, int channels) {
    MipLevel level{std::max(width / 2, 1), std::max(height / 2, 1), {}};
    level.bytes.resize(static_cast<std::size_t>(level.width) * level.height * channels);
    if (width % 2 == 0 && height % 2 == 0) {
        (channels == 1 ? HalveEven<1> : HalveEven<4>)(source, level);
        return level;
    }
    const auto columns = HalvingTaps(width, level.width);
    const auto rows = HalvingTaps(height, level.height);
    const auto texel = [&](int x, int y, int channel) {
        return static_cast<int>(source[(static_cast<std::size_t>(y) * width + x) * channels + channel]);
    };
    std::uint8_t* out = level.bytes.data();
    for (const auto [y, rowWeight] : rows) {
        const int above = std::min(y + 1, height - 1);
        for (const auto [x, columnWeight] : columns) {
            const int right = std::min(x + 1, width - 1);
            for (int channel = 0; channel < channels; ++channel) {
                const int bottom =
                    texel(x, y, channel) * (256 - columnWeight) + texel(right, y, channel) * columnWeight;
                const int top =
                    texel(x, above, channel) * (256 - columnWeight) + texel(right, above, channel) * columnWeight;
                *out++ = static_cast<std::uint8_t>((bottom * (256 - rowWeight) + top * rowWeight + (1 << 15)) >> 16);
            }
        }
    }
    return level;
}

int SupportedSamples(int wanted) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return wanted > 1 && most > 1 ? std::min(wanted, most) : 0;
}

} // namespace

GpuTexture::GpuTexture(const Texture& texture) : _texture(texture) {
    glGenTextures(1, &_name);
    glActiveTexture(GL_TEXTURE0 + ScratchUnit);
    glBindTexture(GL_TEXTURE_2D, _name);
    const int width = texture.Width();
    const int height = texture.Height();
    const void* pixels = texture.Pixels().empty() ? nullptr : texture.Pixels().data();
    // Room for every level at once: a device copies the whole texture each time a level is added.
    _hasAllLevels = pixels != nullptr && texture.Filter() == TextureFilter::Trilinear;
    if (_hasAllLevels) {
        glTexStorage2D(GL_TEXTURE_2D, std::bit_width(static_cast<unsigned>(std::max(width, height))),
                       StorageFormat(texture), width, height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, PixelFormat(texture), GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, StorageFormat(texture), width, height, 0, PixelFormat(texture), GL_UNSIGNED_BYTE,
                     pixels);
    }
    texture._firstChangedRow = texture._endChangedRow;
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        CreateTarget(*target);
    }
}

GpuTexture::~GpuTexture() {
    if (GraphicsDevice::Current() == nullptr) {
        return;
    }
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteFramebuffers(1, &_multisampleFramebuffer);
    glDeleteRenderbuffers(1, &_multisampleColor);
    glDeleteRenderbuffers(1, &_depthStencil);
    GraphicsDevice::Current()->Delete({.kind = BackgroundCompiler::SharedName::Kind::Texture, .name = _name});
}

GpuTexture& GpuTexture::Of(const Texture& texture) {
    if (!texture._gpu) {
        texture._gpu = std::make_unique<GpuTexture>(texture);
    }
    return static_cast<GpuTexture&>(*texture._gpu);
}

// This can happen in the middle of a pass, when a texture that nothing has drawn into yet is sampled.
void GpuTexture::CreateTarget(const RenderTexture& target) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
    // A wipe obeys the colour write mask, which the last draw may have left off (a mask of the interface writes only
    // the stencil): the texture starts clear whatever the pass was doing, and the pass finds its mask as it left it.
    std::array<GLboolean, 4> writes{};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes.data());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    constexpr GLfloat Transparent[4] = {};
    glClearBufferfv(GL_COLOR, 0, Transparent);
    glColorMask(writes[0], writes[1], writes[2], writes[3]);

    const int samples = SupportedSamples(target.Samples());
    if (samples > 0) {
        glGenFramebuffers(1, &_multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _multisampleFramebuffer);
        _multisampleColor = AttachBuffer(target, GL_COLOR_ATTACHMENT0, GL_RGBA8, samples);
    }
    if (target.HasDepth()) {
        _depthStencil = AttachBuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

void GpuTexture::BindForSampling(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _name);
    UploadChangedRows();
    ApplySampling();
    if (_staleMipmaps && _texture.Filter() == TextureFilter::Trilinear) {
        RebuildMipmaps();
        _staleMipmaps = false;
    }
    if (_texture._releaseOnceUploaded) {
        _texture.ReleasePixels();
    }
}

// A software device builds mipmaps by drawing each level, which takes several times as long as halving the pixels
// here; a render texture's pixels are only on the device.
void GpuTexture::RebuildMipmaps() {
    std::span<const std::uint8_t> pixels = _texture.Pixels();
    if (pixels.empty()) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    const int channels = static_cast<int>(_texture.BytesPerPixel());
    MipLevel level{_texture.Width(), _texture.Height(), {}};
    for (int index = 1; level.width > 1 || level.height > 1; ++index) {
        level = Halve(pixels, level.width, level.height, channels);
        pixels = level.bytes;
        if (_hasAllLevels) {
            glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, level.width, level.height, PixelFormat(_texture),
                            GL_UNSIGNED_BYTE, level.bytes.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, StorageFormat(_texture), level.width, level.height, 0,
                         PixelFormat(_texture), GL_UNSIGNED_BYTE, level.bytes.data());
        }
    }
}

void GpuTexture::UploadChangedRows() {
    const int first = _texture._firstChangedRow;
    const int count = _texture._endChangedRow - first;
    if (count <= 0) {
        return;
    }
    const std::size_t offset = _texture.BytesPerPixel() * _texture.Width() * first;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, _texture.Width(), count, PixelFormat(_texture), GL_UNSIGNED_BYTE,
                    _texture._pixels.data() + offset);
    _texture._firstChangedRow = _texture._endChangedRow;
    _staleMipmaps = true;
}

void GpuTexture::ApplySampling() {
    const std::pair wanted(_texture.Filter(), _texture.Wrap());
    if (_sampling == wanted) {
        return;
    }
    _sampling = wanted;
    const GLint enlarge = wanted.first == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint shrink = wanted.first == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : enlarge;
    const GLint wrap = wanted.second == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shrink);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GpuTexture::BindAsTarget() {
    _unresolved = _multisampleFramebuffer != 0;
    _staleMipmaps = true;
    glBindFramebuffer(GL_FRAMEBUFFER, _unresolved ? _multisampleFramebuffer : _framebuffer);
    glViewport(0, 0, _texture.Width(), _texture.Height());
}

void GpuTexture::BindForReading() {
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
}

void GpuTexture::Resolve() {
    if (!std::exchange(_unresolved, false)) {
        return;
    }
    const int width = _texture.Width();
    const int height = _texture.Height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampleFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace Corvel
