#include "features/devicetier/DeviceHardware.h"

#include "engine/data/Strings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/window/GraphicsInfo.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>

namespace Corvel {
namespace {

/// Words by which drivers name renderers that run on the processor.
constexpr std::array<std::string_view, 6> SoftwareRendererWords{"llvmpipe", "softpipe",    "swrast",
                                                                "software", "swiftshader", "lavapipe"};

/// At most this much and the machine is small: it runs the game, but only at its lightest.
constexpr int LowCores = 2;
constexpr int LowMemoryMegabytes = 4096;
/// Below this much a machine with a graphics chip still leaves out the heavier effects.
constexpr int MidCores = 4;
constexpr int MidMemoryMegabytes = 8192;

/// Unknown counts as plenty.
bool IsAtMost(int value, int most) {
    return value > 0 && value <= most;
}

bool IsBelow(int value, int limit) {
    return value > 0 && value < limit;
}

} // namespace

DeviceHardware DeviceHardware::OfThisMachine() {
    return {.Renderer = GraphicsInfo::DeviceName(),
            .Cores = static_cast<int>(std::thread::hardware_concurrency()),
            .MemoryMegabytes = DeviceInfo::SystemMemoryMegabytes()};
}

bool DeviceHardware::IsSoftwareRenderer() const {
    const std::string name = Strings::ToLower(Renderer);
    return std::ranges::any_of(SoftwareRendererWords,
                               [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

std::string DeviceHardware::SegmentId() const {
    if (Renderer.empty()) {
        return {};
    }
    // What the cores and the memory allow, one step lower where the processor also draws: a software renderer
    // shares the cores it runs on, so a large machine still plays well a step down and a small one at its lightest.
    int step = IsAtMost(Cores, LowCores) || IsBelow(MemoryMegabytes, LowMemoryMegabytes)   ? 2
               : IsAtMost(Cores, MidCores) || IsBelow(MemoryMegabytes, MidMemoryMegabytes) ? 1
                                                                                           : 0;
    if (IsSoftwareRenderer()) {
        step = std::min(step + 1, 2);
    }
    static constexpr std::array<std::string_view, 3> Segments{"device-high", "device-mid", "device-low"};
    return std::string(Segments[static_cast<std::size_t>(step)]);
}

} // namespace Corvel
