#include "engine/render/device/GpuTexture.h"

#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>

namespace Corvel {
namespace {

/// Creating a texture binds it, so that happens on a unit that no shader samples.
constexpr int ScratchUnit = 15;

GLenum PixelFormat(const Texture& texture) {
    return texture.Format() == TextureFormat::R8 ? GL_RED : GL_RGBA;
}

GLuint AttachBuffer(const Texture& size, GLenum attachment, GLenum format, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.Width(), size.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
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
    glTexImage2D(GL_TEXTURE_2D, 0, texture.Format() == TextureFormat::R8 ? GL_R8 : GL_RGBA8, texture.Width(),
                 texture.Height(), 0, PixelFormat(texture), GL_UNSIGNED_BYTE,
                 texture._pixels.empty() ? nullptr : texture._pixels.data());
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
    glDeleteTextures(1, &_name);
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
    constexpr GLfloat Transparent[4] = {};
    glClearBufferfv(GL_COLOR, 0, Transparent);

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
        glGenerateMipmap(GL_TEXTURE_2D);
        _staleMipmaps = false;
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
