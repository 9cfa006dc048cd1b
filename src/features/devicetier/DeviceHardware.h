#pragma once

#include <string>

namespace Corvel {

/// What a desktop brings to drawing the game, and the segment of the tier table that this puts it in. A phone learns
/// its segment from the remote configuration; a desktop's own hardware says as much, and says it offline too.
struct DeviceHardware {
    /// As the graphics driver names it; empty until a surface is made.
    std::string Renderer;
    int Cores = 0;
    /// 0 when unknown.
    int MemoryMegabytes = 0;

    static DeviceHardware OfThisMachine();

    /// A renderer that draws on the processor, such as Mesa's llvmpipe.
    bool IsSoftwareRenderer() const;
    /// "device-low" for a small machine, "device-mid" for a modest one, "device-high" else, a step lower where the
    /// renderer draws in software; empty while no renderer is known, so that nothing is decided from half the facts.
    std::string SegmentId() const;
};

} // namespace Corvel
