/*
 * Fills one sample by asking ThermalProbe for state and headroom and BatteryProbe for the rest;
 * the battery temperature call may change what BatteryProbe remembers for later calls.
 */
#include "qa/performance/DeviceThermalProbe.h"

#include "qa/performance/BatteryProbe.h"
#include "qa/performance/ThermalProbe.h"

namespace Corvel {

DeviceThermalSample DeviceThermalProbe::Sample() {
    DeviceThermalSample sample;
    sample.ThermalState = ThermalProbe::GetThermalState();
    sample.ThermalHeadroom = ThermalProbe::GetThermalHeadroom();
    sample.BatteryTemperatureCelsius = BatteryProbe::GetBatteryTemperatureCelsius();
    sample.BatteryLevel = BatteryProbe::GetBatteryLevel();
    sample.IsCharging = BatteryProbe::IsCharging();
    return sample;
}

} // namespace Corvel
