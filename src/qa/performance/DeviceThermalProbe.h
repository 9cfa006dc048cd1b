#pragma once

#include <cmath>
#include <limits>

namespace Corvel {

/// One reading of the machine's heat and battery. Each default means "not available".
struct DeviceThermalSample {
    static constexpr int UnknownThermalState = -2;

    static bool IsSupportedTemperature(float value) { return !std::isnan(value); }
    static bool IsSupportedHeadroom(float value) { return !std::isnan(value); }

    bool HasBatteryTemperature() const { return IsSupportedTemperature(BatteryTemperatureCelsius); }

    int ThermalState = UnknownThermalState;
    float ThermalHeadroom = std::numeric_limits<float>::quiet_NaN();
    float BatteryTemperatureCelsius = std::numeric_limits<float>::quiet_NaN();
    float BatteryLevel = -1.f;
    bool IsCharging = false;
};

/// Takes one reading of all that the probes know. It never fails: what the machine lacks reads as unknown.
class DeviceThermalProbe {
public:
    static DeviceThermalSample Sample();
};

} // namespace Corvel
