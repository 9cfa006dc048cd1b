#pragma once

#include <filesystem>

namespace Corvel {

/// Reads the battery's temperature, charge and charging. A source that failed once is not asked again in this run.
///
/// The kernel lists its power supplies under `power_supply/`; the battery is the first of type "Battery" that reports
/// a temperature, in tenths of a degree. A machine without one reads as unknown.
class BatteryProbe {
public:
    static float GetBatteryTemperatureCelsius();
    /// From 0 to 1, or -1 when unknown.
    static float GetBatteryLevel();
    static bool IsCharging();

    /// Both answer NaN for "not available".
    static float ReadFromSysfs();
    /// The desktop keeps no last battery report to fall back on, so this always switches the temperature off.
    static float ReadFromStickyIntent();

    /// Starts afresh over the kernel's device classes at `classRoot`.
    static void Reset(std::filesystem::path classRoot = DefaultClassRoot);

    static constexpr const char* DefaultClassRoot = "/sys/class";
};

} // namespace Corvel
