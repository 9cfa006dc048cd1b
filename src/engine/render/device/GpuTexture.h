#pragma once

#include "engine/render/RenderTexture.h"

#include <optional>

namespace Corvel {

/// A texture's copy on the device and, for a render texture, the buffers that are drawn into.
class GpuTexture final : public GpuResource {
public:
    explicit GpuTexture(const Texture& texture);
    ~GpuTexture() override;

    static GpuTexture& Of(const Texture& texture);
    /// The texture's name on the device, which contexts that share its objects may bind too.
    unsigned Name() const { return _name; }

    /// Also uploads what changed.
    void BindForSampling(int unit);
    void BindAsTarget();
    void BindForReading();
    /// Brings what was drawn with several samples a pixel into the texture.
    void Resolve();

private:
    void CreateTarget(const RenderTexture& target);
    void UploadChangedRows();
    void RebuildMipmaps();
    void ApplySampling();

    const Texture& _texture;
    unsigned _name = 0;
    unsigned _framebuffer = 0;
    unsigned _multisampleFramebuffer = 0;
    unsigned _multisampleColor = 0;
    unsigned _depthStencil = 0;
    std::optional<std::pair<TextureFilter, TextureWrap>> _sampling;
    bool _unresolved = false;
    bool _staleMipmaps = true;
    bool _hasAllLevels = false;
};

} // namespace Corvel
