#pragma once

#include <string_view>

namespace Corvel {

/// Reads the machine's thermal state and battery temperature for the lab metrics; -1 wherever a value is not
/// available. The desktop has no thermal service of the kind a phone's power manager is, so the thermal status and
/// headroom always read -1; the battery's temperature comes from the kernel when there is a battery.
class TestLabThermalProvider {
public:
    static int GetThermalStatus() { return -1; }
    static float GetThermalHeadroom() { return -1.f; }
    /// Degrees Celsius; tried again at every call.
    static float GetBatteryTemperature();
    static std::string_view ThermalStatusToString(int status);
};

} // namespace Corvel
