#pragma once

#include "engine/render/RenderState.h"
#include "engine/render/device/PropertyChain.h"

#include <optional>

namespace Corvel {

/// How a draw blends, culls and uses depth and stencil.
struct PipelineState {
    struct Faces {
        CullMode cull = CullMode::Off;
        bool mirrored = false;

        bool operator==(const Faces&) const = default;
    };
    struct Depth {
        CompareFunction test = CompareFunction::LessEqual;
        bool write = true;

        bool operator==(const Depth&) const = default;
    };
    struct Stencil {
        int reference = 0;
        CompareFunction test = CompareFunction::Always;
        StencilOperation pass = StencilOperation::Keep;
        StencilOperation fail = StencilOperation::Keep;
        StencilOperation depthFail = StencilOperation::Keep;
        int readMask = 255;
        int writeMask = 255;

        bool operator==(const Stencil&) const = default;
    };

    BlendMode blend = BlendMode::Opaque;
    int colorMask = 15;
    Faces faces;
    Depth depth;
    Stencil stencil;

    static PipelineState From(const PropertyChain& values, bool mirrored);
    /// False when the depth and stencil tests are off, and neither buffer is read or written.
    bool UsesDepthOrStencil() const;
    /// Sets what differs from `applied`, and becomes it.
    void Apply(std::optional<PipelineState>& applied) const;
};

} // namespace Corvel
