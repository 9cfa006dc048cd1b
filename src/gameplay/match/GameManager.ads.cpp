/*
 * Decides whether an interstitial may be shown, and shows it. Three gates are asked in the same
 * order by `InterstitialWouldShow` and `ShowInterstitial`: the first-week ban, then the adaptive
 * pacing, which takes over entirely when present, then the grace period. Keep the two methods in
 * step, or the forecast will differ from what happens.
 */
#include "gameplay/match/GameManager.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "meta/missions/FirstWeekController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/AdaptiveFsFrequencyService.h"
#include "sdk/ads/FSGracePeriodConfig.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/UserQualityController.h"

namespace Corvel {

namespace {

bool AreInterstitialsBanned() {
    return FirstWeekController::IsChangeActive(FtueChange::ForceNoInterstitial);
}

/// Empty while the fixed rules apply instead.
Handle<AdaptiveFsFrequencyService> AdaptivePacing() {
    const bool isOn = FeatureManager::Configuration().AdaptiveFsFrequency.IsEnabled();
    return isOn ? ServiceController::Get<AdaptiveFsFrequencyService>() : nullptr;
}

// Either limit ends the grace period. With a limit of 3 games, a total count of 3 ends it, however
// short the current match is.
bool IsInGracePeriod() {
    return FeatureManager::Configuration().FSGracePeriodConfig.IsEnabled() &&
           !GameManager::IsGamesCountGraceReached() && !GameManager::IsTimePlayedGraceReached();
}

} // namespace

bool GameManager::IsGamesCountGraceReached() {
    return TotalGameCount() >= FeatureManager::Configuration().FSGracePeriodConfig.Config().FSDisabledUntilMatch;
}

bool GameManager::IsTimePlayedGraceReached() {
    const auto& grace = FeatureManager::Configuration().FSGracePeriodConfig.Config();
    const auto match = ServiceController::TryGet<GameplayController>();
    // Only the current match counts, and without one the time is 0.
    const float secondsPlayed = match ? match->MatchDurationInSeconds() : 0.f;
    return grace.IsTimeGraceFsEnabled && secondsPlayed >= grace.FSDisabledUntilSecondsPlayed;
}

bool GameManager::InterstitialWouldShow(bool ignoreConditions, const std::string& interstitialType) const {
    // `ignoreConditions` lifts the grace period but not this ban.
    if (AreInterstitialsBanned()) {
        return false;
    }
    if (const auto pacing = AdaptivePacing()) {
        return pacing->WouldShow(interstitialType, /*checkFsAvailable=*/true, ignoreConditions);
    }
    return (ignoreConditions || !IsInGracePeriod()) && Sdk::QuorvinTallix::InterstitialCanBeShown();
}

void GameManager::ShowInterstitial(std::function<void(bool)> onComplete, bool ignoreConditions,
                                   const std::string& interstitialType) const {
    // Every path below calls `onComplete`, so an empty one is replaced first.
    if (!onComplete) {
        onComplete = [](bool) {};
    }
    if (AreInterstitialsBanned()) {
        // A skipped interstitial completes with true, within this call, so the caller can go on at
        // once.
        onComplete(true);
        return;
    }
    if (const auto pacing = AdaptivePacing()) {
        pacing->ShowInterstitial(onComplete, ignoreConditions, interstitialType, /*checkFsAvailable=*/true);
        return;
    }
    if (!ignoreConditions && IsInGracePeriod()) {
        onComplete(true);
        return;
    }

    const auto haptics = ServiceController::Get<AbstractHapticController>();
    haptics->ReleaseNativeEngine();
    // Runs when the ad is closed, after this method may have returned, so it keeps its own copies.
    // The haptic engine is restored before the caller continues.
    const auto onClosed = [haptics, onComplete](bool wasShown) {
        if (haptics) {
            haptics->RestoreNativeEngine();
        }
        onComplete(wasShown);
    };
    ServiceController::Get<QuorvinTallixWrapper>()->ShowInterstitial(onClosed, ignoreConditions, interstitialType);
    if (const auto quality = ServiceController::TryGet<UserQualityController>()) {
        quality->IncreaseAdImpressions();
    }
}

Task<bool> GameManager::ShowInterstitialAsync(bool ignoreConditions, const std::string& interstitialType) const {
    // With no ad loaded, the answer is false and the ban and grace rules are not consulted.
    if (!Sdk::QuorvinTallix::IsInterstitialAvailable(/*showLogs=*/false)) {
        return FromResult(false);
    }
    // The callback gets a copy of the source because the ad can close after this method has
    // returned. For a skipped ad the result is already set when the task is handed out.
    const CompletionSource<bool> closed;
    ShowInterstitial([closed](bool wasShown) { closed.TrySetResult(wasShown); }, ignoreConditions, interstitialType);
    return closed.GetTask();
}

} // namespace Corvel
