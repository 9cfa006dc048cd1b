#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {

/// Facts about the machine that the game runs on.
class DeviceInfo {
public:
    static std::string Model();
    static std::string Name();
    static std::string OperatingSystem();
    static int SystemMemoryMegabytes();
    /// The memory that this process occupies.
    static std::int64_t ResidentBytes();
    /// What the allocator has handed out and not got back.
    static std::int64_t HeapBytes();
    /// From 0 to 1; nothing without a battery.
    static std::optional<float> BatteryLevel();
    static bool IsCharging();

    /// 32 random hexadecimal digits kept in the data directory. They say nothing about the hardware, and two data
    /// directories on one machine are two devices.
    static std::string UniqueIdentifier();
};

} // namespace Corvel
