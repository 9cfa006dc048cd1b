#pragma once

#include <filesystem>
#include <optional>

namespace Corvel {

/// The machine's thermal zones, as the kernel lists them under `thermal/`. Each zone reports its temperature and the
/// trip points at which the kernel cools it, all in thousandths of a degree.
class ThermalStateService {
public:
    static constexpr int NotSupported = -2;

    explicit ThermalStateService(std::filesystem::path classRoot);

    /// The worst state over all zones, on the phone's scale: 0 none, 1 light (fans), 3 severe (throttled), 4 critical
    /// (hot), 6 shutdown. `NotSupported` when no zone has a trip point.
    int tryGetThermalStateValue() const;
    /// How near the hottest zone is to being throttled: 1 at its first passive or hot trip point. Nothing without one.
    std::optional<float> ThermalHeadroom() const;

private:
    struct TripPoint {
        float Celsius = 0.f;
        int State = 0;
    };
    struct ZoneReading {
        float Celsius = 0.f;
        std::optional<TripPoint> Throttle;
        int State = 0;
        bool HasTrips = false;
    };

    std::optional<ZoneReading> ReadZone(const std::filesystem::path& directory) const;

    std::filesystem::path _classRoot;
};

/// Reads the machine's thermal state and thermal headroom. A source that failed once is not asked again in this run.
class ThermalProbe {
public:
    /// `ThermalStateService::NotSupported` when unknown.
    static int GetThermalState();
    /// NaN when unknown.
    static float GetThermalHeadroom();

    static void Reset(std::filesystem::path classRoot = "/sys/class");
};

} // namespace Corvel
