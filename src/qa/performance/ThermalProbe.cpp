/*
 * Derives a thermal state and a headroom from the kernel's thermal zones. Each query walks the
 * zone folders, compares each zone's temperature with its trip points and keeps the worst result.
 * The static probe functions share one state object, which holds the class root, the service built
 * on it when first needed, and two flags that stop further reads once a query has found nothing to
 * work with.
 */
#include "qa/performance/ThermalProbe.h"

#include "engine/runtime/UntilShutdown.h"
#include "qa/performance/SysfsText.h"

#include <algorithm>
#include <limits>

namespace Corvel {

namespace {

constexpr float MilliPerDegree = 1000.f;
constexpr int MaxTripPoints = 32;

struct TripKind {
    std::string_view Type;
    int State = 0;
    bool Throttles = false;
};

// Where a zone of each kind of trip point leaves the machine, on the phone's scale of states.
constexpr TripKind TripKinds[] = {
    {.Type = "active", .State = 1},
    {.Type = "passive", .State = 3, .Throttles = true},
    {.Type = "hot", .State = 4, .Throttles = true},
    {.Type = "critical", .State = 6},
};

// The kernel ends the type with a newline, so "passive\n" has to be trimmed before it can match.
// An unlisted type returns nothing, and the caller skips that trip point.
std::optional<TripKind> KindOf(std::string_view type) {
    while (!type.empty() && (type.back() == '\n' || type.back() == ' ')) {
        type.remove_suffix(1);
    }
    for (const TripKind& kind : TripKinds) {
        if (kind.Type == type) {
            return kind;
        }
    }
    return std::nullopt;
}

struct ThermalProbeState {
    std::filesystem::path ClassRoot = "/sys/class";
    // Each only ever goes from true to false.
    bool AndroidStateSupportedCache = true;
    bool AndroidHeadroomSupportedCache = true;
    std::optional<ThermalStateService> ThermalService;
};

ThermalProbeState& State() {
    return Engine::UntilShutdown<ThermalProbeState>();
}

ThermalStateService& Service() {
    ThermalProbeState& state = State();
    // Built at first use, so it picks up the root set by the last Reset.
    if (!state.ThermalService) {
        state.ThermalService.emplace(state.ClassRoot);
    }
    return *state.ThermalService;
}

} // namespace

ThermalStateService::ThermalStateService(std::filesystem::path classRoot) : _classRoot(std::move(classRoot)) {}

// With a temp of 72000, a passive trip at 70000 and a critical one at 95000, the zone reads 72
// degrees, state 3 and a throttle point of 70 degrees.
std::optional<ThermalStateService::ZoneReading>
ThermalStateService::ReadZone(const std::filesystem::path& directory) const {
    const std::optional<int> milli = SysfsText::ReadInt(directory / "temp");
    if (!milli) {
        return std::nullopt;
    }
    ZoneReading zone{.Celsius = static_cast<float>(*milli) / MilliPerDegree};
    for (int trip = 0; trip < MaxTripPoints; ++trip) {
        const std::string prefix = "trip_point_" + std::to_string(trip);
        const std::optional<std::string> type = SysfsText::Read(directory / (prefix + "_type"));
        const std::optional<int> tripMilli = SysfsText::ReadInt(directory / (prefix + "_temp"));
        if (!type || !tripMilli) {
            // Trip points are numbered without gaps, so the first one that cannot be read ends the
            // list.
            break;
        }
        const std::optional<TripKind> kind = KindOf(*type);
        // A trip point at or below zero is one that the firmware left unset.
        if (!kind || *tripMilli <= 0) {
            continue;
        }
        zone.HasTrips = true;
        const float tripCelsius = static_cast<float>(*tripMilli) / MilliPerDegree;
        if (zone.Celsius >= tripCelsius) {
            zone.State = std::max(zone.State, kind->State);
        }
        // Keeps the lowest throttling trip point, the first that a warming zone reaches.
        if (kind->Throttles && (!zone.Throttle || tripCelsius < zone.Throttle->Celsius)) {
            zone.Throttle = TripPoint{.Celsius = tripCelsius, .State = kind->State};
        }
    }
    return zone;
}

int ThermalStateService::tryGetThermalStateValue() const {
    int worst = NotSupported;
    for (const std::filesystem::path& directory : SysfsText::Entries(_classRoot / "thermal")) {
        if (!directory.filename().string().starts_with("thermal_zone")) {
            continue;
        }
        // Zones without usable trip points are passed over, so NotSupported is returned only if no
        // zone has any. The maximum relies on NotSupported being lower than the zones' states.
        if (const std::optional<ZoneReading> zone = ReadZone(directory); zone && zone->HasTrips) {
            worst = std::max(worst, zone->State);
        }
    }
    return worst;
}

std::optional<float> ThermalStateService::ThermalHeadroom() const {
    std::optional<float> nearest;
    for (const std::filesystem::path& directory : SysfsText::Entries(_classRoot / "thermal")) {
        if (!directory.filename().string().starts_with("thermal_zone")) {
            continue;
        }
        const std::optional<ZoneReading> zone = ReadZone(directory);
        if (!zone || !zone->Throttle) {
            continue;
        }
        // A zone at 63 degrees that throttles at 70 gives 0.9, and 1 means the point is reached.
        // The divisor is above zero because ReadZone skips unset trips. The largest ratio wins, as
        // that zone is closest to throttling.
        const float headroom = zone->Celsius / zone->Throttle->Celsius;
        nearest = std::max(nearest.value_or(headroom), headroom);
    }
    return nearest;
}

int ThermalProbe::GetThermalState() {
    ThermalProbeState& state = State();
    if (!state.AndroidStateSupportedCache) {
        return ThermalStateService::NotSupported;
    }
    const int value = Service().tryGetThermalStateValue();
    // One unsupported answer is remembered, and the zone files are not read again for the state
    // until Reset.
    if (value == ThermalStateService::NotSupported) {
        state.AndroidStateSupportedCache = false;
    }
    return value;
}

float ThermalProbe::GetThermalHeadroom() {
    ThermalProbeState& state = State();
    if (!state.AndroidHeadroomSupportedCache) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const std::optional<float> headroom = Service().ThermalHeadroom();
    // Follows the same rule with its own flag, since zones can have trip points of which none
    // throttles. NaN stands for no value, so callers must test with isnan, not by equality.
    if (!headroom) {
        state.AndroidHeadroomSupportedCache = false;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return *headroom;
}

void ThermalProbe::Reset(std::filesystem::path classRoot) {
    // Replacing the whole state also sets both flags back to true and drops the old service, so
    // the next query starts afresh on the new root.
    State() = ThermalProbeState{.ClassRoot = std::move(classRoot)};
}

} // namespace Corvel
