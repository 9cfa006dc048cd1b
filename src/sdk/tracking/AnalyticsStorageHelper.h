#pragma once

#include "engine/data/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

enum class AnalyticsCounter {
    Games,
    SuccessfulGames,
    AppLaunches,
    ActivityDays,
    InterstitialsShown,
    RewardedVideosShown,
    AppOpenAdsShown,
    NativeAdsShown,
    MrecsShown,
    AudioAdsShown,
    InterstitialsWatched,
    RewardedVideosWatched,
    AppOpenAdsWatched,
    CrossPromosShown,
    BackupInterstitialsShown,
    BackupRewardedVideosShown,
};

/// The SDK's counters in the local save. They are read straight from it, so a save that is loaded or deleted shows at
/// once.
class AnalyticsStorageHelper {
public:
    static int Get(AnalyticsCounter counter);
    /// Answers the new count.
    static int Increment(AnalyticsCounter counter, int amount = 1);

    /// Includes the game that is being played.
    static int GetGameCount() { return Get(AnalyticsCounter::Games); }
    static void IncrementGameCount() { Increment(AnalyticsCounter::Games); }
    static void DecreaseGameCount() { Increment(AnalyticsCounter::Games, -1); }

    /// Also notes the first launch's date and today's activity.
    static void CountAppLaunch();
    static int GetAppLaunchCount() { return Get(AnalyticsCounter::AppLaunches); }
    static bool IsFirstAppLaunch() { return GetAppLaunchCount() <= 1; }
    static std::optional<DateTime> GetFirstAppLaunchDate();
    /// The days between the launch before this one and this one.
    static int GetDaysSinceLastActive();

    static std::string GetCurrentLevel();
    static void UpdateCurrentLevel(std::string_view level);
    static float GetHighScore();
    /// True for a new best.
    static bool UpdateHighScore(float score);

    static std::string GetGameRoundId();
    static void BeginGameRound();
    static bool IsRvUsed();
    static void SetRvUsed(bool isUsed);
};

} // namespace Corvel::Sdk
