/*
 * Carries one installation's facts as plain values, with no check of any of them.
 */
#pragma once

#include <map>
#include <string>

namespace Corvel::Backend {

/// The facts about this installation by which the server picks its configuration.
struct QnParams {
    // Counts start at zero, so one that was never set looks the same as a real zero.
    int AppOpenCount = 0;
    std::string AppVersion;
    std::string BundleId;
    std::string DeviceManufacturer;
    std::string DeviceModel;
    int GamesCount = 0;
    std::string Platform;
    int SessionCount = 0;
    std::string UserId;
    std::string QxVersion;
    std::string AdvertisingId;
    int BestScore = 0;
    std::string DeveloperDeviceId;
    std::string Level;
    std::string WinRate;
    std::string AdjustAdId;
    std::string Locale;
    std::string SessionId;
    int ActivityDaysCount = 0;
    int DaysSinceInstall = 0;
    int LastActiveSince = 0;
    // Holds one value per key and iterates in key order, whatever the order of insertion.
    std::map<std::string, std::string> CustomParams;
};

} // namespace Corvel::Backend
