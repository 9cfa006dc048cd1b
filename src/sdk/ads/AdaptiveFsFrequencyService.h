#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/signals/GameMode.h"

#include <functional>
#include <optional>
#include <string>

namespace Corvel {

struct AdaptiveFsFrequencyConfig;

enum class AdaptiveFsFrequencyDecisionReason {
    NotEvaluated,
    Allowed,
    FeatureDisabled,
    FirstSessionGrace,
    SessionGrace,
    PostRvCooldown,
    PreviousFsCooldown,
    SessionImpressionCap,
    DayImpressionCap,
    MinGameDuration,
    InterstitialNotLoaded,
};

struct AdaptiveFsFrequencyDecision {
    AdaptiveFsFrequencyDecisionReason Reason = AdaptiveFsFrequencyDecisionReason::NotEvaluated;
    float RemainingSeconds = 0.f;
    /// Empty when blocked.
    std::string Placement;

    bool IsAllowed() const { return Reason == AdaptiveFsFrequencyDecisionReason::Allowed; }
};

enum class FsPlacementType { After_Game_Complete, break_time, TB_Game_Complete, after_mp_complete };

/// The cooldown that grows with each interstitial of a session.
class AdaptiveFsFrequencyRules {
public:
    /// The floor wins over a lower ceiling.
    static int GetCooldownSeconds(const AdaptiveFsFrequencyConfig& config, int countedFsCount);
    static int GetPreviousFsCooldownRemainingSeconds(const AdaptiveFsFrequencyConfig& config, int currentClockSeconds,
                                                     std::optional<int> lastCountedFsTimestamp, int countedFsCount);
};

/// Paces the interstitials by grace periods, cooldowns and caps, and shows those that it allows.
class AdaptiveFsFrequencyService final : public AsyncService, public IDebuggable {
public:
    static bool IsEnabled();
    static const AdaptiveFsFrequencyConfig& Config();
    static int GetFSDuringGameInterval();
    static int GetDayImpressionCount();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    AdaptiveFsFrequencyDecision Evaluate(const std::string& interstitialType, bool checkFsAvailable,
                                         bool ignoreConditions) const;
    bool WouldShow(const std::string& interstitialType, bool checkFsAvailable, bool ignoreConditions);
    /// One that is blocked completes at once, with true.
    void ShowInterstitial(const std::function<void(bool)>& onComplete, bool ignoreConditions,
                          const std::string& interstitialType, bool checkFsAvailable);
    void NotifyRewardedVideoCompleted();

    /// The length of the analytics session, or of its matches.
    int GetAdaptiveClockSeconds() const;
    /// Starts afresh but for the day's count.
    void ResetAdaptiveCooldowns();

private:
    /// What lasts for one analytics session.
    struct Session {
        int CountedFsCount = 0;
        std::optional<int> LastCountedFsTimestamp;
        std::optional<int> LastRewardedVideoTimestamp;
        GameMode LastCompletedGameMode = GameMode::None;
        float LastCompletedMatchDuration = 0.f;
        double GameplayElapsedSeconds = 0;
        AdaptiveFsFrequencyDecision LastDecision;
    };

    void OnDispose() override;
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnFocusChanged(bool isFocused);
    void RunGameplayClock(bool isRunning);

    int FirstSessionGraceLeft() const;
    int SessionGraceLeft() const;
    int PostRvCooldownLeft() const;
    int PreviousFsCooldownLeft() const;
    float MatchSecondsMissing(const std::string& placement) const;
    void RecordCountedInterstitial();

    void DrawState(FieldGroup& group);
    void DrawConfiguration(FieldGroup& group);
    Task<> RefreshDebuggerLoop();

    Session _session;
    bool _isGameplayActive = false;
    /// Set while the match's clock runs.
    std::optional<double> _gameplaySegmentStartRealtime;
    FsPlacementType _debugFsPlacement = FsPlacementType::After_Game_Complete;
};

} // namespace Corvel
