/*
 * Decides whether an interstitial or an app-open ad may show now. Callers report ads, finished
 * games, focus and pauses; the two state getters weigh these against the configured delays in a
 * fixed order and return the first reason that applies. Times of earlier ads are seconds on the
 * unscaled clock, kept in memory, and an empty one means no such ad has been noted. The mark of
 * the first interstitial and the summed play time are in Preferences, so they outlast the run.
 */
#include "sdk/mediation/AdDisplayConditions.h"

#include "engine/data/Preferences.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Sdk {

namespace {

// Both keys are stored on the device between runs. Renaming this one would make existing players
// count as never having seen an interstitial.
constexpr std::string_view FirstInterstitialKey = "QuorvinTallix.Interstitial.FirstAppLaunch";
constexpr std::string_view TimeSpentKey = "QuorvinTallix.Interstitial.TimeSpentInAppAfterFirstLaunch";

float SecondsSince(std::optional<float> moment) {
    return Time::UnscaledNow() - moment.value_or(0.f);
}

// False when the moment is empty, so an ad that was never noted blocks nothing. The limit is
// exclusive: with 5 seconds, 4.9 is within and 5.0 is not.
bool IsWithin(std::optional<float> moment, float seconds) {
    return moment && SecondsSince(moment) < seconds;
}

AppOpenAdConfig WithDefaults(AppOpenAdConfig config) {
    using Config = AppOpenAdConfig;
    for (const auto field : {&Config::minimumBackgroundTime, &Config::aoToAoCooldown, &Config::fsToAoCooldown,
                             &Config::rvToAoCooldown, &Config::aoToFsCooldown}) {
        // Zero is a real setting and is kept; only negative values are replaced. A
        // minimumBackgroundTime of -1 becomes 60, while 0 stays 0.
        if (config.*field < 0.f) {
            config.*field = Config().*field;
        }
    }
    return config;
}

} // namespace

AdDisplayConditions::AdDisplayConditions(AdFrequencyConfiguration frequency, AppOpenAdConfig appOpen)
    : _frequency(frequency), _appOpen(WithDefaults(appOpen)) {
    if (int& delay = _frequency.delayInSecondsBetweenRewardedVideoAndInterstitial; delay == -1) {
        delay = AdFrequencyConfiguration().delayInSecondsBetweenRewardedVideoAndInterstitial;
    }
    // The stored total is loaded only while the cumulative delay still matters. `_frequency` must
    // already be set, since WaitsForCumulativeDelay reads it.
    if (WaitsForCumulativeDelay()) {
        _timeSpentInAppSinceFirstLaunch = Preferences::GetFloat(TimeSpentKey);
    }
}

AdDisplayConditions AdDisplayConditions::WithFrequency(const AdFrequencyConfiguration& frequency,
                                                       float aoToFsCooldown) const {
    AppOpenAdConfig appOpen = _appOpen;
    appOpen.aoToFsCooldown = aoToFsCooldown;
    // The new object starts without ad times, games or background time. The switch is copied by
    // hand because the constructor leaves it off, and a negative aoToFsCooldown becomes its
    // default there.
    AdDisplayConditions fresh(frequency, appOpen);
    fresh._appOpenAdEnabled = _appOpenAdEnabled;
    return fresh;
}

// True until the first interstitial ever is marked as shown, provided a cumulative delay is
// configured. A delay of 0 counts as configured.
bool AdDisplayConditions::WaitsForCumulativeDelay() const {
    return _frequency.cumulativeDelayInSecondsBeforeFirstInterstitialAd >= 0 &&
           !Preferences::HasKey(FirstInterstitialKey);
}

std::optional<int> AdDisplayConditions::FirstInterstitialDelay() const {
    const int firstOfRun = _frequency.delayInSecondsBeforeSessionFirstInterstitialAd;
    if (WaitsForCumulativeDelay()) {
        // The cumulative total is checked by the caller, so what remains here is the delay for
        // this run. With 120 cumulative and 20 for the run, both must have passed; an unused -1
        // becomes 0.
        return std::max(firstOfRun, 0);
    }
    if (_frequency.delayInSecondsBeforeFirstInterstitialAd >= 0 && !Preferences::HasKey(FirstInterstitialKey)) {
        return _frequency.delayInSecondsBeforeFirstInterstitialAd;
    }
    if (_lastInterstitialTime) {
        return std::nullopt;
    }
    // This is the first interstitial of a run for a player who has seen one before. With the
    // defaults, -1 for the run falls back to the 30 seconds between interstitials, counted from
    // start-up.
    return firstOfRun >= 0 ? firstOfRun : _frequency.delayInSecondsBetweenInterstitialAds;
}

AdConditionState AdDisplayConditions::GetCurrentInterstitialConditionState() const {
    using enum AdConditionState;
    // The checks for other ad types come first, so neither a long wait nor enough games can
    // override them.
    if (IsWithin(_lastRewardedVideoTime,
                 static_cast<float>(_frequency.delayInSecondsBetweenRewardedVideoAndInterstitial))) {
        return RewardedVideoWasPlayedRecently;
    }
    if (_appOpenAdEnabled && IsWithin(_lastAppOpenTime, _appOpen.aoToFsCooldown)) {
        return AppOpenWasPlayedRecently;
    }
    const auto cumulativeDelay = static_cast<float>(_frequency.cumulativeDelayInSecondsBeforeFirstInterstitialAd);
    if (WaitsForCumulativeDelay() && GetTotalTimeSpentPlayingInSeconds() < cumulativeDelay) {
        return FirstInterstitialTooEarly;
    }
    if (const auto delay = FirstInterstitialDelay()) {
        // A delay of 30 gives too early at 29 seconds after start-up and ready at 30.
        return Time::UnscaledNow() < static_cast<float>(*delay) ? FirstInterstitialTooEarly
                                                                : FirstInterstitialReadyToShow;
    }
    if (!IsWithin(_lastInterstitialTime, static_cast<float>(_frequency.delayInSecondsBetweenInterstitialAds))) {
        return InterstitialReadyToShow;
    }
    // Enough games lift the delay between interstitials. With the defaults, 10 seconds after the
    // last one, 3 games allow another and 2 do not.
    const bool hasPlayedEnough = _gamesPlayedSinceLastInterstitial >= _frequency.maxGamesBetweenInterstitialAds;
    return hasPlayedEnough ? EnoughGamesWerePlayed : InterstitialTooEarlyAndNotEnoughGamesPlayed;
}

bool AdDisplayConditions::AreInterstitialConditionsMet() const {
    using enum AdConditionState;
    const AdConditionState state = GetCurrentInterstitialConditionState();
    return state == FirstInterstitialReadyToShow || state == EnoughGamesWerePlayed || state == InterstitialReadyToShow;
}

AdConditionState AdDisplayConditions::GetCurrentAppOpenConditionState() const {
    using enum AdConditionState;
    const auto isCooling = [this](std::optional<float> moment, float cooldown) {
        // Time in the background does not use up a cooldown, so it is added to the limit. With a
        // cooldown of 60 and 90 seconds away, an ad from 140 seconds ago still blocks, as 140 <
        // 150. The test for a positive cooldown keeps 0 meaning off; otherwise the background time
        // alone would block.
        return cooldown > 0.f && IsWithin(moment, cooldown + _amountOfTimeInBackground);
    };
    if (!_appOpenAdEnabled) {
        return Disabled;
    }
    // Checked before the cooldowns, so a short absence is reported as too early even when an ad
    // was also shown recently.
    if (_amountOfTimeInBackground < _appOpen.minimumBackgroundTime) {
        return AppOpenTooEarly;
    }
    if (isCooling(_lastAppOpenTime, _appOpen.aoToAoCooldown)) {
        return AppOpenWasPlayedRecently;
    }
    if (isCooling(_lastInterstitialTime, _appOpen.fsToAoCooldown)) {
        return InterstitialWasPlayedRecently;
    }
    return isCooling(_lastRewardedVideoTime, _appOpen.rvToAoCooldown) ? RewardedVideoWasPlayedRecently
                                                                      : AppOpenReadyToShow;
}

bool AdDisplayConditions::AreAppOpenConditionsMet() const {
    return GetCurrentAppOpenConditionState() == AdConditionState::AppOpenReadyToShow;
}

float AdDisplayConditions::GetTotalTimeSpentPlayingInSeconds() const {
    // The first term is the total loaded at construction and is not changed by saving. With 100
    // loaded, saving at 50 and again at 70 seconds stores 150 and then 170.
    return _timeSpentInAppSinceFirstLaunch + static_cast<float>(Time::SinceStartup());
}

void AdDisplayConditions::InterstitialDisplayed(bool shown) {
    // An interstitial that failed to show changes nothing, so the games count and the running
    // delay are kept for the next try.
    if (shown) {
        SetFirstEverInterstitialDisplayed();
        ResetGamesPlayed();
        SetLastInterstitialTime(0.f);
    }
}

void AdDisplayConditions::RewardedVideoDisplayed(bool completed) {
    if (completed) {
        SetLastRewardedVideoTime(0.f);
    }
}

void AdDisplayConditions::OnApplicationFocus(bool isFocused) const {
    // Saved on losing focus, and only until the first interstitial is marked; after that the total
    // no longer decides anything.
    if (!isFocused && WaitsForCumulativeDelay()) {
        Preferences::SetFloat(TimeSpentKey, GetTotalTimeSpentPlayingInSeconds());
        Preferences::Save();
    }
}

void AdDisplayConditions::OnApplicationPause(bool pauseStatus, bool isAdShowing) {
    // Pauses while an ad is showing are not counted as the player leaving the app.
    if (isAdShowing) {
        return;
    }
    if (pauseStatus) {
        _backgroundStartTime = Time::SinceStartup();
    } else if (const auto start = std::exchange(_backgroundStartTime, std::nullopt)) {
        // Replaces the previous background time instead of adding to it. The exchange empties the
        // start, so a resume without a recorded pause leaves the old amount as it was.
        _amountOfTimeInBackground = static_cast<float>(Time::SinceStartup() - *start);
    }
}

void AdDisplayConditions::SetLastInterstitialTime(float secondsAgo) {
    // Takes an age, not a clock reading: 10 at second 45 stores 35, so SecondsSince then answers
    // 10. Passing 0 means just now.
    _lastInterstitialTime = Time::UnscaledNow() - secondsAgo;
}

void AdDisplayConditions::SetLastRewardedVideoTime(float secondsAgo) {
    _lastRewardedVideoTime = Time::UnscaledNow() - secondsAgo;
}

void AdDisplayConditions::SetLastAppOpenTime(float secondsAgo) {
    _lastAppOpenTime = Time::UnscaledNow() - secondsAgo;
}

void AdDisplayConditions::SetFirstEverInterstitialDisplayed() {
    // HasKey looks at whether the key exists, so storing 0 is enough to mark the interstitial as
    // shown.
    Preferences::SetInt(FirstInterstitialKey, 0);
}

void AdDisplayConditions::ResetFirstEverInterstitialDisplayed() {
    Preferences::DeleteKey(FirstInterstitialKey);
}

std::string AdDisplayConditions::DescribeInterstitialConditions() const {
    const int cumulative = _frequency.cumulativeDelayInSecondsBeforeFirstInterstitialAd;
    // The cumulative delay takes the first slot when it is in use. The defaults give 30/-1/30/3,
    // and a cumulative delay of 120 gives 120(cumulative)/-1/30/3.
    const std::string first = cumulative >= 0 ? fmt::format("{}(cumulative)", cumulative)
                                              : std::to_string(_frequency.delayInSecondsBeforeFirstInterstitialAd);
    return fmt::format("Interstitial conditions set to: {}/{}/{}/{}", first,
                       _frequency.delayInSecondsBeforeSessionFirstInterstitialAd,
                       _frequency.delayInSecondsBetweenInterstitialAds, _frequency.maxGamesBetweenInterstitialAds);
}

std::string AdDisplayConditions::DescribeAppOpenConditions() const {
    return fmt::format("AppOpen conditions set to {}/{}/{}/{}/{}", _appOpen.minimumBackgroundTime,
                       _appOpen.aoToAoCooldown, _appOpen.fsToAoCooldown, _appOpen.rvToAoCooldown,
                       _appOpen.aoToFsCooldown);
}

// Follows the order of the interstitial checks, so the text shows the wait that matters now. The
// cumulative case must precede FirstInterstitialDelay, which in that state answers with the delay
// for this run.
std::string AdDisplayConditions::DescribeProgress() const {
    if (GetCurrentInterstitialConditionState() == AdConditionState::RewardedVideoWasPlayedRecently) {
        return fmt::format("{:.0f}s/{}s", SecondsSince(_lastRewardedVideoTime),
                           _frequency.delayInSecondsBetweenRewardedVideoAndInterstitial);
    }
    if (WaitsForCumulativeDelay()) {
        return fmt::format("{:.0f}s (cumulative)/ {}s", GetTotalTimeSpentPlayingInSeconds(),
                           _frequency.cumulativeDelayInSecondsBeforeFirstInterstitialAd);
    }
    if (const auto delay = FirstInterstitialDelay()) {
        return fmt::format("{:.0f}s/{}s", Time::UnscaledNow(), *delay);
    }
    // FirstInterstitialDelay is empty only once an interstitial time is set, so there is a moment
    // to count from. Twelve seconds and one game after it, the defaults give "12s/30s - 1/3".
    return fmt::format("{:.0f}s/{}s - {}/{}", SecondsSince(_lastInterstitialTime),
                       _frequency.delayInSecondsBetweenInterstitialAds, _gamesPlayedSinceLastInterstitial,
                       _frequency.maxGamesBetweenInterstitialAds);
}

} // namespace Corvel::Sdk
