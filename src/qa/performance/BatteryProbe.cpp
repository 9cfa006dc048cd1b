/*
 * Answers battery questions from two places: temperature from the kernel's power supply files,
 * level and charging from DeviceInfo. Temperature passes two switches in shared state that lasts
 * until shutdown: a failed file read turns off the first, and the fallback called right after it
 * turns off the second. From then on the temperature is NaN without any further reading, until
 * Reset replaces the state.
 */
#include "qa/performance/BatteryProbe.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/UntilShutdown.h"
#include "qa/performance/SysfsText.h"

#include <limits>

namespace Corvel {

namespace {

constexpr float NotAvailable = std::numeric_limits<float>::quiet_NaN();
constexpr float TenthsPerDegree = 10.f;
constexpr float HottestPlausibleCelsius = 100.f;

struct BatteryProbeState {
    std::filesystem::path ClassRoot = BatteryProbe::DefaultClassRoot;
    // Each only ever goes from true to false.
    bool AndroidTempSupportedCache = true;
    bool SysfsAvailable = true;
};

BatteryProbeState& State() {
    return Engine::UntilShutdown<BatteryProbeState>();
}

bool IsBattery(const std::filesystem::path& supply) {
    const std::optional<std::string> type = SysfsText::Read(supply / "type");
    return type && type->starts_with("Battery");
}

} // namespace

float BatteryProbe::GetBatteryTemperatureCelsius() {
    BatteryProbeState& state = State();
    if (!state.AndroidTempSupportedCache) {
        return NotAvailable;
    }
    if (state.SysfsAvailable) {
        const float celsius = ReadFromSysfs();
        if (!std::isnan(celsius)) {
            return celsius;
        }
        state.SysfsAvailable = false;
    }
    return ReadFromStickyIntent();
}

float BatteryProbe::GetBatteryLevel() {
    const std::optional<float> level = DeviceInfo::BatteryLevel();
    // A missing or negative level becomes -1, and so does NaN, since it fails the comparison too.
    return level && *level >= 0.f ? *level : -1.f;
}

bool BatteryProbe::IsCharging() {
    return DeviceInfo::IsCharging();
}

float BatteryProbe::ReadFromSysfs() {
    for (const std::filesystem::path& supply : SysfsText::Entries(State().ClassRoot / "power_supply")) {
        if (!IsBattery(supply)) {
            continue;
        }
        const std::optional<int> tenths = SysfsText::ReadInt(supply / "temp");
        // A battery without a readable temperature is passed over, so a later one can still
        // answer; a reading below zero ends the search.
        if (!tenths) {
            continue;
        }
        if (*tenths < 0) {
            return NotAvailable;
        }
        const float celsius = static_cast<float>(*tenths) / TenthsPerDegree;
        // Both limits are exclusive: 345 gives 34.5, while 0 and 1000 (100.0 degrees) give NaN.
        return celsius > 0.f && celsius < HottestPlausibleCelsius ? celsius : NotAvailable;
    }
    return NotAvailable;
}

float BatteryProbe::ReadFromStickyIntent() {
    State().AndroidTempSupportedCache = false;
    return NotAvailable;
}

void BatteryProbe::Reset(std::filesystem::path classRoot) {
    State() = BatteryProbeState{.ClassRoot = std::move(classRoot)};
}

} // namespace Corvel
