/*
 * Decides whether an interstitial may be shown now, shows it, and records it for the next
 * decision. Evaluate runs the checks in a fixed order and returns the first that blocks;
 * ShowInterstitial acts on that and, once the ad was really shown, updates the counts. Session
 * state lives in _session and is cleared with each new analytics session, while the count of the
 * day is in storage and survives a restart. Timestamps are readings of GetAdaptiveClockSeconds,
 * not times of day.
 */
#include "sdk/ads/AdaptiveFsFrequencyService.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/IGameModeController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/AdaptiveFsFrequencyConfig.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/UserQualityController.h"
#include "sdk/tracking/AnalyticsSessionManager.h"

namespace Corvel {

namespace {

// The stamp says which day the count belongs to, so the count means nothing until
// GetDayImpressionCount has compared the two.
constexpr std::string_view DayStampKey = "AdaptiveFsFrequency.DayStamp";
constexpr std::string_view DayImpressionsKey = "AdaptiveFsFrequency.DayImpressions";

Handle<IGameModeController> CurrentMatch() {
    const auto game = ServiceController::TryGet<GameManager>();
    return game ? game->CurrentGameModeController() : nullptr;
}

// Tells whether a placement belongs to the mode of the match that just ended. After a TeamBattle
// match, After_Game_Complete does not, so the length of that match is not credited to it.
bool FollowsMode(FsPlacementType placement, GameMode mode) {
    if (mode == GameMode::PartyMode) {
        return placement != FsPlacementType::TB_Game_Complete;
    }
    return (mode == GameMode::Default && placement == FsPlacementType::After_Game_Complete) ||
           (mode == GameMode::TeamBattle && placement == FsPlacementType::TB_Game_Complete);
}

// A negative cap is off, but a cap of 0 is a real one and blocks from the start, as 0 >= 0.
bool HasReachedCap(int count, int cap) {
    return cap >= 0 && count >= cap;
}

} // namespace

int AdaptiveFsFrequencyRules::GetCooldownSeconds(const AdaptiveFsFrequencyConfig& config, int countedFsCount) {
    // With a start of 30, an increment of 15 and two counted interstitials this is 60; a ceiling
    // of 50 lowers it to 50, and a floor of 55 then raises it to 55.
    int cooldown = config.FSCooldownStart + config.FSCooldownIncrement * std::max(countedFsCount, 0);
    if (config.FSCooldownCeiling >= 0) {
        cooldown = std::min(cooldown, config.FSCooldownCeiling);
    }
    return std::max({cooldown, config.FSCooldownFloor, 0});
}

int AdaptiveFsFrequencyRules::GetPreviousFsCooldownRemainingSeconds(const AdaptiveFsFrequencyConfig& config,
                                                                    int currentClockSeconds,
                                                                    std::optional<int> lastCountedFsTimestamp,
                                                                    int countedFsCount) {
    // The first interstitial of a session has none before it to wait for, so even FSCooldownStart
    // does not hold it back.
    if (countedFsCount <= 0 || !lastCountedFsTimestamp) {
        return 0;
    }
    // Clamped so that a clock reading below the timestamp cannot lengthen the wait. Counted at 100
    // with a cooldown of 30, a clock of 120 leaves 10 seconds.
    const int elapsed = std::max(0, currentClockSeconds - *lastCountedFsTimestamp);
    return std::max(0, GetCooldownSeconds(config, countedFsCount) - elapsed);
}

bool AdaptiveFsFrequencyService::IsEnabled() {
    return FeatureManager::Configuration().AdaptiveFsFrequency.IsEnabled();
}

const AdaptiveFsFrequencyConfig& AdaptiveFsFrequencyService::Config() {
    return FeatureManager::Configuration().AdaptiveFsFrequency.Config();
}

int AdaptiveFsFrequencyService::GetFSDuringGameInterval() {
    return std::max(0, Config().FSDuringGameInterval);
}

int AdaptiveFsFrequencyService::GetDayImpressionCount() {
    const std::string today = ITimeController::LocalNowOrDevice().ToString("yyyyMMdd");
    // Reading the count also starts a new day: any stamp other than today's, older or newer,
    // resets it to 0. Code that writes the count must therefore read it through here first.
    if (VandorStorage::GetString(DayStampKey) != today) {
        VandorStorage::SetString(DayStampKey, today);
        VandorStorage::SetInt(DayImpressionsKey, 0);
    }
    return VandorStorage::GetInt(DayImpressionsKey);
}

void AdaptiveFsFrequencyService::OnServiceInitialize() {
    Sdk::AnalyticsSessionManager::Instance().OnNewSession.Subscribe(
        this, [this](const Sdk::SessionInfo&) { ResetAdaptiveCooldowns(); });
    EventBus::GameStartedAllModes.Subscribe(this, &AdaptiveFsFrequencyService::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &AdaptiveFsFrequencyService::OnGameFinished);
    Application::FocusChanged().Subscribe(this, &AdaptiveFsFrequencyService::OnFocusChanged);
    VandorDebugger::TryAdd(this, "Adaptive FS Frequency");
    RefreshDebuggerLoop().Forget();
}

void AdaptiveFsFrequencyService::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    Application::FocusChanged().UnsubscribeAll(this);
    VandorDebugger::TryRemove(this);
}

void AdaptiveFsFrequencyService::OnGameStarted(GameMode) {
    // Forgets the previous match, so that its length cannot satisfy the minimum duration for this
    // one.
    _session.LastCompletedGameMode = GameMode::None;
    _isGameplayActive = true;
    RunGameplayClock(true);
}

void AdaptiveFsFrequencyService::OnGameFinished(GameMode mode) {
    _isGameplayActive = false;
    RunGameplayClock(false);
    // The mode and length are copied because the controller may no longer be there when the
    // interstitial is asked for.
    if (const auto match = CurrentMatch()) {
        _session.LastCompletedGameMode = mode;
        _session.LastCompletedMatchDuration = std::max(0.f, match->MatchDurationInSeconds());
    }
}

void AdaptiveFsFrequencyService::OnFocusChanged(bool isFocused) {
    // Time away from the game is left out of the match clock. Regaining the focus outside a match
    // does not start it.
    RunGameplayClock(isFocused && _isGameplayActive);
}

void AdaptiveFsFrequencyService::RunGameplayClock(bool isRunning) {
    const double now = Time::SinceStartup();
    // Adds the open segment, then opens a new one or leaves the clock stopped. Started at 10 and
    // called at 25, it adds 15; with no open segment, value_or(now) makes the addition 0, so
    // repeated calls count nothing twice.
    _session.GameplayElapsedSeconds += now - _gameplaySegmentStartRealtime.value_or(now);
    _gameplaySegmentStartRealtime = isRunning ? std::optional(now) : std::nullopt;
}

int AdaptiveFsFrequencyService::GetAdaptiveClockSeconds() const {
    if (!Config().FSTimerGameplayOnly) {
        return std::max(0, Sdk::AnalyticsSessionManager::Instance().GetSessionInfo().length);
    }
    const double now = Time::SinceStartup();
    // Includes the segment still running without closing it, so reading the clock changes nothing.
    return static_cast<int>(_session.GameplayElapsedSeconds + now - _gameplaySegmentStartRealtime.value_or(now));
}

void AdaptiveFsFrequencyService::ResetAdaptiveCooldowns() {
    // Must come before the clearing: it moves the start of a running segment to now, otherwise the
    // match time from before the reset would flow into the new session.
    RunGameplayClock(_isGameplayActive);
    _session = {};
}

int AdaptiveFsFrequencyService::FirstSessionGraceLeft() const {
    const bool isFirstSession = AnalyticsHelper::GetSessionCount() <= 1;
    // Both grace periods run on the same clock and overlap. With the defaults of 60 and 30, a
    // first session waits 60 seconds, not 90.
    return isFirstSession ? std::max(0, Config().FSFirstSessionGracePeriod - GetAdaptiveClockSeconds()) : 0;
}

int AdaptiveFsFrequencyService::SessionGraceLeft() const {
    return std::max(0, Config().FSSessionGracePeriod - GetAdaptiveClockSeconds());
}

int AdaptiveFsFrequencyService::PostRvCooldownLeft() const {
    const std::optional<int> watchedAt = _session.LastRewardedVideoTimestamp;
    // A cooldown of -1 needs no check of its own, since the difference is then negative and
    // clamped to 0.
    return watchedAt ? std::max(0, *watchedAt + Config().FSPostRVCooldown - GetAdaptiveClockSeconds()) : 0;
}

int AdaptiveFsFrequencyService::PreviousFsCooldownLeft() const {
    return AdaptiveFsFrequencyRules::GetPreviousFsCooldownRemainingSeconds(
        Config(), GetAdaptiveClockSeconds(), _session.LastCountedFsTimestamp, _session.CountedFsCount);
}

float AdaptiveFsFrequencyService::MatchSecondsMissing(const std::string& placement) const {
    const auto type = Enum::TryParse<FsPlacementType>(placement);
    // Names that are not in the enum, and breaks in the middle of a match, have no minimum
    // duration.
    if (!type || type == FsPlacementType::break_time) {
        return 0.f;
    }
    float duration = FollowsMode(*type, _session.LastCompletedGameMode) ? _session.LastCompletedMatchDuration : 0.f;
    if (const auto match = CurrentMatch()) {
        // A match that still exists takes precedence over the remembered one. With a minimum of 60
        // and a match of 45 seconds, 15 are missing.
        duration = match->MatchDurationInSeconds();
    }
    return std::max(0.f, static_cast<float>(Config().FSMinGameDuration) - duration);
}

AdaptiveFsFrequencyDecision AdaptiveFsFrequencyService::Evaluate(const std::string& interstitialType,
                                                                 bool checkFsAvailable, bool ignoreConditions) const {
    using enum AdaptiveFsFrequencyDecisionReason;
    if (!IsEnabled()) {
        return {.Reason = FeatureDisabled};
    }
    const std::string placement = interstitialType.empty() ? "After_Game_Complete" : interstitialType;
    // Skips the pacing and the check for a loaded ad, but not the feature switch above.
    if (ignoreConditions) {
        return {.Reason = Allowed, .Placement = placement};
    }
    // The order decides which reason is reported, and the time left is that of the first blocker,
    // not the longest. With 5 seconds of session grace and 40 of the rewarded cooldown left, the
    // answer is 5.
    for (const auto& [reason, secondsLeft] :
         {std::pair(FirstSessionGrace, FirstSessionGraceLeft()), std::pair(SessionGrace, SessionGraceLeft()),
          std::pair(PostRvCooldown, PostRvCooldownLeft()), std::pair(PreviousFsCooldown, PreviousFsCooldownLeft())}) {
        if (secondsLeft > 0) {
            return {.Reason = reason, .RemainingSeconds = static_cast<float>(secondsLeft)};
        }
    }
    if (HasReachedCap(_session.CountedFsCount, Config().FSSessionImpressionCap)) {
        return {.Reason = SessionImpressionCap};
    }
    if (HasReachedCap(GetDayImpressionCount(), Config().FSDayImpressionCap)) {
        return {.Reason = DayImpressionCap};
    }
    if (const float missing = MatchSecondsMissing(placement); missing > 0.f) {
        return {.Reason = MinGameDuration, .RemainingSeconds = missing};
    }
    if (checkFsAvailable && !Sdk::QuorvinTallix::IsInterstitialAvailable(/*showLogs=*/false)) {
        return {.Reason = InterstitialNotLoaded};
    }
    return {.Reason = Allowed, .Placement = placement};
}

bool AdaptiveFsFrequencyService::WouldShow(const std::string& interstitialType, bool checkFsAvailable,
                                           bool ignoreConditions) {
    // Evaluate leaves _session alone; the decision is stored here for the debugger.
    _session.LastDecision = Evaluate(interstitialType, checkFsAvailable, ignoreConditions);
    return _session.LastDecision.IsAllowed();
}

void AdaptiveFsFrequencyService::ShowInterstitial(const std::function<void(bool)>& onComplete, bool ignoreConditions,
                                                  const std::string& interstitialType, bool checkFsAvailable) {
    if (!WouldShow(interstitialType, checkFsAvailable, ignoreConditions)) {
        if (onComplete) {
            // Since a blocked show also reports true, the caller cannot take true as proof that an
            // ad was seen.
            onComplete(true);
        }
        return;
    }
    // Released before the ad opens and restored in the callback whether or not it was shown, so
    // the two calls must stay paired.
    ServiceController::Get<AbstractHapticController>()->ReleaseNativeEngine();
    const auto complete = WhileAlive(this, [this, onComplete](bool wasShown) {
        ServiceController::Get<AbstractHapticController>()->RestoreNativeEngine();
        if (wasShown) {
            ServiceController::Get<UserQualityController>()->IncreaseAdImpressions();
            // Recorded before the caller is told, so a new request made from onComplete already
            // meets the cooldown.
            RecordCountedInterstitial();
        }
        if (onComplete) {
            onComplete(wasShown);
        }
    });
    // The decision is made, so the SDK's own pacing has no say.
    ServiceController::Get<QuorvinTallixWrapper>()->ShowInterstitial(complete, /*ignoreConditions=*/true,
                                                                     interstitialType);
}

void AdaptiveFsFrequencyService::RecordCountedInterstitial() {
    _session.LastCountedFsTimestamp = GetAdaptiveClockSeconds();
    ++_session.CountedFsCount;
    // The argument is evaluated first, so for the first interstitial after midnight the count is
    // reset to 0 and then stored as 1.
    VandorStorage::SetInt(DayImpressionsKey, GetDayImpressionCount() + 1);
}

void AdaptiveFsFrequencyService::NotifyRewardedVideoCompleted() {
    // Videos watched while the feature is off leave no timestamp, so turning it on later does not
    // start a cooldown for them.
    if (IsEnabled()) {
        _session.LastRewardedVideoTimestamp = GetAdaptiveClockSeconds();
    }
}

} // namespace Corvel
