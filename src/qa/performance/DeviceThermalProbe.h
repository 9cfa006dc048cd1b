#pragma once

#include "engine/platform/DeviceInfo.h"

#include <limits>

namespace Corvel {

/// One reading of the machine's heat and battery. Each default means "not available".
struct DeviceThermalSample {
    int ThermalState = -2;
    float ThermalHeadroom = std::numeric_limits<float>::quiet_NaN();
    float BatteryTemperatureCelsius = std::numeric_limits<float>::quiet_NaN();
    float BatteryLevel = -1.f;
    bool IsCharging = false;
};

/// Reads the machine's heat and battery.
// TODO(qa/performance): the battery's temperature
class DeviceThermalProbe {
public:
    static DeviceThermalSample Sample() {
        return {.BatteryLevel = DeviceInfo::BatteryLevel().value_or(-1.f), .IsCharging = DeviceInfo::IsCharging()};
    }
};

} // namespace Corvel
