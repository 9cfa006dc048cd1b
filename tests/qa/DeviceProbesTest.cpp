/*
 * Runs the battery and thermal probes against files laid out like the Linux sysfs class folders,
 * so that no real sensor is needed. The fixture points both probes at a temporary root, and the
 * tests write supplies, zones and trip points there before asking for readings. The probes keep
 * their root and their switched-off state between calls, so they are reset around each test.
 * Unknown readings come back as -2 or NaN instead of as errors.
 */
#include "qa/performance/BatteryProbe.h"
#include "qa/performance/DeviceThermalProbe.h"
#include "qa/performance/ThermalProbe.h"
#include "support/EngineTest.h"

#include <fstream>

namespace Corvel {

namespace {

/// A made-up kernel device tree in the test's own folder.
class DeviceProbesTest : public EngineTest {
protected:
    DeviceProbesTest() : _root(TempFolder() / "sys" / "class") {
        std::filesystem::create_directories(_root / "power_supply");
        std::filesystem::create_directories(_root / "thermal");
        BatteryProbe::Reset(_root);
        ThermalProbe::Reset(_root);
    }
    // Points the probes back at their default root; otherwise later tests would read this test's
    // temporary folder.
    ~DeviceProbesTest() override {
        BatteryProbe::Reset();
        ThermalProbe::Reset();
    }

    // Replaces the file if it exists, which lets a test change a reading midway. The temporary
    // stream closes at the end of its statement, so a probe called next reads the complete text.
    void Write(const std::filesystem::path& relative, std::string_view text) {
        std::filesystem::create_directories((_root / relative).parent_path());
        std::ofstream(_root / relative) << text;
    }
    void AddBattery(std::string_view temperature) {
        Write("power_supply/BAT0/type", "Battery\n");
        Write("power_supply/BAT0/temp", temperature);
    }
    // Trip points are numbered from zero as the kernel does. Writing a zone again overwrites its
    // files but removes none, so a shorter list would leave the earlier trip points in place.
    void AddZone(int index, int milliCelsius, std::vector<std::pair<std::string, int>> trips) {
        const std::string zone = "thermal/thermal_zone" + std::to_string(index) + "/";
        Write(zone + "temp", std::to_string(milliCelsius) + "\n");
        for (std::size_t trip = 0; trip < trips.size(); ++trip) {
            const std::string prefix = zone + "trip_point_" + std::to_string(trip);
            Write(prefix + "_type", trips[trip].first + "\n");
            Write(prefix + "_temp", std::to_string(trips[trip].second) + "\n");
        }
    }

    std::filesystem::path _root;
};

TEST_F(DeviceProbesTest, AMachineWithoutSensorsReadsAsUnknownAndNeverFails) {
    // A mains supply is present but must not be taken for a battery.
    Write("power_supply/AC/type", "Mains\n");
    const DeviceThermalSample sample = DeviceThermalProbe::Sample();
    EXPECT_EQ(sample.ThermalState, -2);
    EXPECT_TRUE(std::isnan(sample.ThermalHeadroom));
    EXPECT_FALSE(sample.HasBatteryTemperature());
    EXPECT_GE(sample.BatteryLevel, -1.f);
}

TEST_F(DeviceProbesTest, TheBatteryTemperatureIsReadInTenthsOfADegree) {
    AddBattery("325\n");
    EXPECT_FLOAT_EQ(BatteryProbe::GetBatteryTemperatureCelsius(), 32.5f);
    EXPECT_FLOAT_EQ(DeviceThermalProbe::Sample().BatteryTemperatureCelsius, 32.5f);
}

TEST_F(DeviceProbesTest, AnImplausibleTemperatureSwitchesTheSourceOffForGood) {
    // In tenths of a degree these are 0, 100 and -0.5 degrees, and one is not a number at all.
    for (const char* value : {"0", "1000", "warm", "-5"}) {
        SCOPED_TRACE(value);
        // Clears the switched-off state left by the value before; without this the later values
        // would pass untested.
        BatteryProbe::Reset(_root);
        AddBattery(value);
        EXPECT_TRUE(std::isnan(BatteryProbe::GetBatteryTemperatureCelsius()));
        // 30 degrees is plausible, yet the reading stays NaN: after one bad value the source is
        // not asked again until a reset.
        AddBattery("300");
        EXPECT_TRUE(std::isnan(BatteryProbe::GetBatteryTemperatureCelsius()));
    }
}

TEST_F(DeviceProbesTest, TheThermalStateIsTheWorstTripPointReachedInAnyZone) {
    // At 45 degrees the zone has passed its active point at 40 but not the passive one at 80,
    // which gives state 1. Zone 1 then passes its passive point, 61 against 60, and its 3 outranks
    // the 1.
    AddZone(0, 45000, {{"active", 40000}, {"passive", 80000}, {"critical", 100000}});
    AddZone(1, 30000, {{"passive", 60000}});
    EXPECT_EQ(ThermalProbe::GetThermalState(), 1);
    AddZone(1, 61000, {{"passive", 60000}});
    EXPECT_EQ(ThermalProbe::GetThermalState(), 3);
}

TEST_F(DeviceProbesTest, TheHeadroomIsHowNearTheHottestZoneIsToItsThrottlingPoint) {
    // The lowest throttling point counts: 40 / 80 = 0.5 here and 30 / 50 = 0.6 in the other zone.
    // The result is the largest ratio, so the cooler zone decides because it is nearer to its
    // limit.
    AddZone(0, 40000, {{"passive", 80000}, {"hot", 90000}});
    AddZone(1, 30000, {{"hot", 50000}});
    EXPECT_FLOAT_EQ(ThermalProbe::GetThermalHeadroom(), 0.6f);
}

TEST_F(DeviceProbesTest, ZonesWithoutTripPointsSwitchBothThermalSourcesOff) {
    AddZone(0, 40000, {});
    EXPECT_EQ(ThermalProbe::GetThermalState(), -2);
    EXPECT_TRUE(std::isnan(ThermalProbe::GetThermalHeadroom()));
    // A trip point that turns up later changes nothing, since both sources were already switched
    // off by the first reading.
    AddZone(0, 40000, {{"passive", 80000}});
    EXPECT_EQ(ThermalProbe::GetThermalState(), -2);
    EXPECT_TRUE(std::isnan(ThermalProbe::GetThermalHeadroom()));
}

TEST_F(DeviceProbesTest, InfinitiesCountAsSupportedAndNaNDoesNot) {
    // NaN alone marks a missing reading, so the check must not be a test for finite numbers.
    EXPECT_TRUE(DeviceThermalSample::IsSupportedTemperature(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(DeviceThermalSample::IsSupportedTemperature(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(DeviceThermalSample::IsSupportedHeadroom(-std::numeric_limits<float>::infinity()));
}

} // namespace

} // namespace Corvel
