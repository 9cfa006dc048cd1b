/*
 * Draws the debugger page of the pacing service: its live state, its configuration, and buttons
 * that run the service's own methods. The labels are given functions that read _session and
 * Config(), and a loop refreshes the page about once a second while the feature is on.
 */
#include "sdk/ads/AdaptiveFsFrequencyService.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/IGameModeController.h"
#include "sdk/ads/AdaptiveFsFrequencyConfig.h"

namespace Corvel {

namespace {

std::string InSeconds(int seconds) {
    return FormatText("{0}s", seconds);
}

std::string DescribeMoment(std::optional<int> clock) {
    return clock ? InSeconds(*clock) : "None";
}

std::string DescribeGrace(int secondsLeft) {
    return secondsLeft > 0 ? FormatText("Blocked, {0}s remaining", secondsLeft) : "Passed";
}

// Only a negative limit reads as off; 0 is shown as "0s" because a ceiling of 0 does take effect.
std::string DescribeLimit(int seconds) {
    return seconds < 0 ? "Off" : InSeconds(seconds);
}

std::string DescribeCap(int count, int cap) {
    return cap < 0 ? "Off" : FormatText("{0}/{1}", count, cap);
}

std::string DescribeDecision(const AdaptiveFsFrequencyDecision& decision) {
    // Caps and a missing ad have no waiting time, so they show 0 seconds. Before the first
    // decision the reason is NotEvaluated, which also reads as blocked.
    return decision.IsAllowed() ? "Allowed: " + decision.Placement
                                : FormatText("Blocked: {0} ({1:0}s)", decision.Reason, decision.RemainingSeconds);
}

std::string DescribeCurrentMode() {
    const auto game = ServiceController::TryGet<GameManager>();
    const auto match = game ? game->CurrentGameModeController() : nullptr;
    return match ? FormatText("{0}: {1:0.0}s", match.AsObject()->TypeName(), match->MatchDurationInSeconds())
                 : "None: 0.0s";
}

} // namespace

void AdaptiveFsFrequencyService::DrawDebuggerMenu(FieldGroup& group) {
    DrawState(group);
    DrawConfiguration(group);
    group.EnumField("FS Placement", /*multiline=*/true, _debugFsPlacement,
                    [this](FsPlacementType placement) { _debugFsPlacement = placement; });
    const auto addButton = [&](std::string name, const Action& action) {
        // The action is captured by value, because the button is pressed long after this function
        // and its locals are gone.
        const auto runAndRefresh = [this, action] {
            action();
            VandorDebugger::TryRefresh(this);
        };
        group.ButtonField(std::move(name), runAndRefresh, IsEnabled);
    };
    // The placement is read at the press, so it follows the field above. Conditions are not
    // ignored here, so a press may show nothing and only change "Last Decision".
    addButton("Try Show FS", [this] { ShowInterstitial({}, false, std::string(Enum::Name(_debugFsPlacement)), true); });
    addButton("Reset Cooldowns", [this] { ResetAdaptiveCooldowns(); });
    // Counts as a real one: it raises the stored count of the day too, which "Reset Cooldowns"
    // does not bring back down.
    addButton("Simulate FS Watched", [this] { RecordCountedInterstitial(); });
    addButton("Simulate RV Watched", [this] { NotifyRewardedVideoCompleted(); });
}

void AdaptiveFsFrequencyService::DrawState(FieldGroup& group) {
    group.LabelField("Adaptive Clock", [this] { return InSeconds(GetAdaptiveClockSeconds()); });
    group.LabelField("Current Cooldown", [this] {
        // The cooldown for the present count, shown even when nothing waits for it. With no
        // interstitial counted and the defaults, this reads "30s" while "FS Cooldown Remaining"
        // reads "0s".
        return InSeconds(AdaptiveFsFrequencyRules::GetCooldownSeconds(Config(), _session.CountedFsCount));
    });
    group.LabelField("Last Decision", [this] { return DescribeDecision(_session.LastDecision); });
    group.LabelField("First-Session Grace", [this] { return DescribeGrace(FirstSessionGraceLeft()); });
    group.LabelField("Session Grace", [this] { return DescribeGrace(SessionGraceLeft()); });
    group.LabelField("FS Cooldown Remaining", [this] { return InSeconds(PreviousFsCooldownLeft()); });
    group.LabelField("RV Cooldown Remaining", [this] { return InSeconds(PostRvCooldownLeft()); });
    group.LabelField("Last Counted FS Time", [this] { return DescribeMoment(_session.LastCountedFsTimestamp); });
    group.LabelField("Last Successful RV Time", [this] { return DescribeMoment(_session.LastRewardedVideoTimestamp); });
    group.LabelField("Current Mode Duration", DescribeCurrentMode);
}

void AdaptiveFsFrequencyService::DrawConfiguration(FieldGroup& group) {
    group.LabelField("FS Cooldown Start", [] { return InSeconds(Config().FSCooldownStart); });
    group.LabelField("FS Cooldown Increment", [] { return InSeconds(Config().FSCooldownIncrement); });
    group.LabelField("FS Cooldown Floor", [] { return DescribeLimit(Config().FSCooldownFloor); });
    group.LabelField("FS Cooldown Ceiling", [] { return DescribeLimit(Config().FSCooldownCeiling); });
    group.LabelField("Session Cap",
                     [this] { return DescribeCap(_session.CountedFsCount, Config().FSSessionImpressionCap); });
    // Reading the count for this label can itself reset the stored one when the day has changed.
    group.LabelField("Day Cap", [] { return DescribeCap(GetDayImpressionCount(), Config().FSDayImpressionCap); });
    // This and the minimum duration below are shown as the service uses them, with negative values
    // raised to 0, unlike the raw start and increment above.
    group.LabelField("FS During Game Interval", [] { return InSeconds(GetFSDuringGameInterval()); });
    group.LabelField("FS Min Game Duration", [] { return InSeconds(std::max(0, Config().FSMinGameDuration)); });
    group.LabelField("Gameplay Timer Only", [] { return Config().FSTimerGameplayOnly ? "On" : "Off"; });
}

Task<> AdaptiveFsFrequencyService::RefreshDebuggerLoop() {
    while (true) {
        // The loop has no exit of its own; it relies on the lifetime token to end it at this wait.
        co_await Wait::Seconds(1.f, LifetimeToken());
        // Checked on each pass instead of once, so the page comes to life when the feature is
        // turned on later.
        if (IsEnabled()) {
            VandorDebugger::TryRefresh(this);
        }
    }
}

} // namespace Corvel
