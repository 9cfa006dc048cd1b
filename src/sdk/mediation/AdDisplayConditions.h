#pragma once

#include "sdk/mediation/AdsConfiguration.h"

#include <optional>
#include <string>

namespace Corvel::Sdk {

enum class AdConditionState {
    FirstInterstitialReadyToShow,
    FirstInterstitialTooEarly,
    InterstitialTooEarlyAndNotEnoughGamesPlayed,
    EnoughGamesWerePlayed,
    RewardedVideoWasPlayedRecently,
    InterstitialReadyToShow,
    InterstitialWasPlayedRecently,
    AppOpenWasPlayedRecently,
    AppOpenReadyToShow,
    AppOpenTooEarly,
    Disabled,
};

/// The SDK's own pacing: whether an interstitial or an app-open ad may show now. A new one has seen nothing in this
/// run.
class AdDisplayConditions {
public:
    explicit AdDisplayConditions(AdFrequencyConfiguration frequency = {}, AppOpenAdConfig appOpen = {});

    AdConditionState GetCurrentInterstitialConditionState() const;
    bool AreInterstitialConditionsMet() const;
    AdConditionState GetCurrentAppOpenConditionState() const;
    bool AreAppOpenConditionsMet() const;
    float GetTotalTimeSpentPlayingInSeconds() const;
    const AdFrequencyConfiguration& Frequency() const { return _frequency; }
    /// Fresh conditions that keep the app-open values and switch of these.
    AdDisplayConditions WithFrequency(const AdFrequencyConfiguration& frequency, float aoToFsCooldown) const;

    void IncrementGamesPlayed() { ++_gamesPlayedSinceLastInterstitial; }
    void InterstitialDisplayed(bool shown);
    void RewardedVideoDisplayed(bool completed);
    void AppOpenDisplayed() { SetLastAppOpenTime(0.f); }

    void OnApplicationFocus(bool isFocused) const;
    void OnApplicationPause(bool pauseStatus, bool isAdShowing);
    void IncrementBackgroundTime(float seconds) { _amountOfTimeInBackground += seconds; }
    void ResetBackgroundTimer() { _amountOfTimeInBackground = 0.f; }
    void EnableAppOpenAd() { _appOpenAdEnabled = true; }
    void DisableAppOpenAd() { _appOpenAdEnabled = false; }

    // For the debugger
    void SetLastInterstitialTime(float secondsAgo);
    void ResetLastInterstitialTime() { _lastInterstitialTime.reset(); }
    void SetLastRewardedVideoTime(float secondsAgo);
    void ResetLastRewardedVideoTime() { _lastRewardedVideoTime.reset(); }
    void SetLastAppOpenTime(float secondsAgo);
    void ResetLastAppOpenTime() { _lastAppOpenTime.reset(); }
    void SetGamesPlayed(int gamesPlayed) { _gamesPlayedSinceLastInterstitial = gamesPlayed; }
    void ResetGamesPlayed() { SetGamesPlayed(0); }
    static void SetFirstEverInterstitialDisplayed();
    static void ResetFirstEverInterstitialDisplayed();
    std::string DescribeInterstitialConditions() const;
    std::string DescribeAppOpenConditions() const;
    std::string DescribeProgress() const;

private:
    bool WaitsForCumulativeDelay() const;
    /// The time from start-up that the next interstitial must wait for, when it is the first and has such a delay.
    std::optional<int> FirstInterstitialDelay() const;

    AdFrequencyConfiguration _frequency;
    AppOpenAdConfig _appOpen;
    int _gamesPlayedSinceLastInterstitial = 0;
    std::optional<float> _lastInterstitialTime;
    std::optional<float> _lastRewardedVideoTime;
    std::optional<float> _lastAppOpenTime;
    bool _appOpenAdEnabled = false;
    float _amountOfTimeInBackground = 0.f;
    std::optional<double> _backgroundStartTime;
    float _timeSpentInAppSinceFirstLaunch = 0.f;
};

} // namespace Corvel::Sdk
