#pragma once

#include <memory>

namespace Corvel {

/// What the graphics device keeps for a texture, mesh or shader. It is made at the first draw, so that all of them
/// can be built and used with no device at all.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

using GpuSlot = std::unique_ptr<GpuResource>;

} // namespace Corvel
