/*
 * Draws the trophy milestones bar from a plan, either at once in its final state or as a run of
 * fills. SetState stores the plan and chooses between the two; PlayAnimationAsync then plays one
 * full fill for each milestone reached and one last fill to the ending progress. Both ways end in
 * ApplyFinalState, which reads the stored plan, so the picture at rest is the same with or without
 * motion. SetState and Snap share the token source, the fill tween and the completed flag, and
 * each drops the running animation before it writes a state of its own.
 */
#include "social/partyleaderboards/popup/TrophyMilestonesProgressBar.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/logging/VandorLogger.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {
namespace {

// The tolerance grows with the larger value: 0.5 and 0.5000004 count as equal, as they differ by
// less than 0.0000005. Against zero it is far stricter, so 0 and 0.000001 differ.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) <= tolerance;
}

// Takes an index outside the list, including -1 and any index into an empty list, and gives the
// fallback. Callers count on this at both ends of the thresholds.
int ThresholdOr(const std::vector<int>& thresholds, int index, int fallback) {
    return index >= 0 && index < std::ssize(thresholds) ? thresholds[static_cast<std::size_t>(index)] : fallback;
}

/// Where the bar's fill number `fill` starts: the first goes on from where the player stood, each later one from the
/// milestone before it, empty.
struct FillStart {
    float Progress;
    int Trophies;
    int SegmentBase;
};

// With thresholds 10, 25 and 50, fill 1 starts empty at 10 trophies and counts from 10. It is also
// called with the fill count itself, for the last partial fill; when no milestone was reached that
// is fill 0, which goes on from the anchor.
FillStart StartOfFill(const PartyLeaderboardMilestonesAnimationPlan& plan, int fill) {
    if (fill == 0) {
        return {
            .Progress = plan.StartingProgress, .Trophies = plan.AnchorTrophies, .SegmentBase = plan.AnchorSegmentBase};
    }
    const auto& thresholds = plan.MilestoneThresholds;
    return {.Progress = 0.f,
            .Trophies = ThresholdOr(thresholds, fill - 1, plan.AnchorTrophies),
            .SegmentBase = ThresholdOr(thresholds, fill - 1, plan.AnchorSegmentBase)};
}

} // namespace

void TrophyMilestonesProgressBar::OnEnable() {
    _claimClick->Click.Subscribe(this, &TrophyMilestonesProgressBar::HandleClaimClicked);
}

void TrophyMilestonesProgressBar::OnDisable() {
    _claimClick->Click.Unsubscribe(this, &TrophyMilestonesProgressBar::HandleClaimClicked);
}

// The callbacks of the fill, ghost and effect tweens capture this, so they must not run once the
// bar is gone.
void TrophyMilestonesProgressBar::OnDispose() {
    _fillTween.Kill();
    _ghostFade.Kill();
    _ghostScale.Kill();
    _fxTween.Kill();
    _notificationTween.Kill();
}

// An empty plan changes nothing: the last state stays, and an animation under way goes on. Any
// other plan replaces the old one, whose token source and fill tween are dropped first so that two
// runs don't write to the same bar.
void TrophyMilestonesProgressBar::SetState(const std::optional<PartyLeaderboardMilestonesAnimationPlan>& plan,
                                           bool animated, float animationDelay) {
    if (!plan) {
        return;
    }
    ClearMainTokenSource();
    _fillTween.Kill();
    _plan = plan;
    _isCompleted = false;
    // A plan with no fills and equal progress, say 0.4 to 0.4, has nothing to play and goes
    // straight to its final state, without the delay.
    const bool hasMotion = plan->FillCount() != 0 || !Approximately(plan->StartingProgress, plan->EndingProgress);
    if (animated && hasMotion) {
        // Drawn before the coroutine starts, so the starting state is what shows during the delay.
        ApplyStartState();
        PlayAnimationAsync(*plan, animationDelay, InitMainTokenSource(LifetimeToken())).Forget();
        return;
    }
    ApplyFinalState();
    _isCompleted = true;
}

// Does nothing before the first plan or after the end, so it can be called at any time.
void TrophyMilestonesProgressBar::Snap() {
    if (_isCompleted || !_plan) {
        return;
    }
    ClearMainTokenSource();
    _fillTween.Kill();
    ApplyFinalState();
    _isCompleted = true;
}

void TrophyMilestonesProgressBar::ApplyStartState() {
    const auto& plan = *_plan;
    SetProgress(plan.StartingProgress);
    SetClaimablePrizesCount(plan.StartingClaimableCount);
    // Without rewards this passes null, which SetReward logs as an error, leaving the reward shown
    // before.
    SetReward(plan.Rewards.empty() ? nullptr : &plan.Rewards.front());
    SetProgressLabel(plan.AnchorTrophies, ThresholdOr(plan.MilestoneThresholds, 0, plan.AnchorTrophies),
                     plan.AnchorSegmentBase);
}

void TrophyMilestonesProgressBar::ApplyFinalState() {
    const auto& plan = *_plan;
    const auto& thresholds = plan.MilestoneThresholds;
    SetProgress(plan.EndingProgress);
    SetClaimablePrizesCount(plan.EndingClaimableCount);
    SetReward(plan.Rewards.empty() ? nullptr : &plan.Rewards.back());
    const int last = static_cast<int>(thresholds.size()) - 1;
    // The segment runs from the last threshold but one to the last. With a single threshold that
    // index is -1, and the segment starts at the anchor's base instead.
    SetProgressLabel(plan.FinalTrophies, ThresholdOr(thresholds, last, plan.FinalTrophies),
                     ThresholdOr(thresholds, last - 1, plan.AnchorSegmentBase));
}

void TrophyMilestonesProgressBar::SetProgress(float progress) const {
    _progressBar->SetFillAmount(progress);
}

// Counts both numbers from the start of the segment, not from zero: 18 trophies with a target of
// 25 and a base of 10 read 8/15. Neither number goes below 0.
void TrophyMilestonesProgressBar::SetProgressLabel(int trophies, int target, int segmentBase) const {
    _progressBarLabel->SetText(
        fmt::format("{}<size=80%>/</size>{}", std::max(0, trophies - segmentBase), std::max(0, target - segmentBase)));
}

void TrophyMilestonesProgressBar::SetReward(const PartyLeaderboardMilestoneReward* reward) const {
    if (!reward) {
        VandorLogger::LogError("Tried to set null reward on milestone progress bar");
        return;
    }
    const CurrencyAmount& amount = reward->CurrencyAmount;
    _rewardItem.Label->SetText(std::to_string(amount.Quantity));
    if (const auto gradient = _rewardItem.Label->Owner().Get<GradientEffect>()) {
        const TextGradient colors = CurrencySpriteHelper::GetTextColorGradientForCurrency(amount.Currency);
        gradient->SetFirstColor(colors.Top);
        gradient->SetSecondColor(colors.Bottom);
    }
    _rewardItem.Icon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(amount));
    // A reward without a currency hides the whole item; the next one with a currency brings it
    // back.
    _rewardItem.Root->SetActive(amount.Currency != Currency::None);
}

void TrophyMilestonesProgressBar::SetClaimablePrizesCount(int count) {
    // Both comparisons must be made before the badge is written to, or the change that triggers
    // the pop would be lost. An unchanged count on a badge already shown doesn't pop again.
    const bool wasActive = _notificationRoot->ActiveSelf();
    const std::string text = std::to_string(count);
    const bool textChanged = _notificationText->Text() != text;
    _notificationRoot->SetActive(count > 0);
    _notificationText->SetText(text);
    _normalBackground->SetActive(count == 0);
    _claimableBackground->SetActive(count > 0);
    _claimButton->SetInteractable(count > 0);
    _notificationTween.Kill();
    if (count > 0 && (!wasActive || textChanged)) {
        _notificationRoot->SetLocalScale(0.6f);
        _notificationTween = Tween::Scale(*_notificationRoot, 1.f, 0.3f).Ease(Ease::OutBack);
    } else if (count == 0) {
        _notificationRoot->SetLocalScale(1.f);
    }
}

// Must run before SetReward puts in the next reward, as it copies the icon, text and colours from
// the item on show.
void TrophyMilestonesProgressBar::AnimateCurrentRewardDisappear() {
    // A copy of the reward leaves while the next one takes its place.
    _rewardGhost.Icon->SetSprite(_rewardItem.Icon->GetSprite());
    _rewardGhost.Label->SetText(_rewardItem.Label->Text());
    const auto shown = _rewardItem.Label->Owner().Get<GradientEffect>();
    const auto ghostColors = _rewardGhost.Label->Owner().Get<GradientEffect>();
    if (shown && ghostColors) {
        ghostColors->SetFirstColor(shown->FirstColor());
        ghostColors->SetSecondColor(shown->SecondColor());
    }
    Node& ghost = *_rewardGhost.Root;
    ghost.SetActive(true);
    ghost.SetLocalScale(1.f);
    _ghostGroup->SetAlpha(1.f);
    _ghostFade.Kill();
    _ghostScale.Kill();
    _ghostFade = Tween::Fade(*_ghostGroup, 0.f, 0.2f).Delay(0.3f).Ease(Ease::OutSine);
    // The fade waits 0.3 s and lasts 0.2 s, so it ends together with this 0.5 s shrink, and one
    // completion callback is enough to hide the ghost.
    _ghostScale = Tween::Scale(ghost, 0.f, 0.5f).Ease(Ease::OutSine).OnComplete(this, [this] {
        _rewardGhost.Root->SetActive(false);
    });
}

void TrophyMilestonesProgressBar::PlayMilestoneReachedFx() {
    Node& fx = *_milestoneReachedFx;
    _fxTween.Kill();
    fx.SetLocalScale(0.4f);
    fx.SetActive(true);
    _fxTween = Tween::Scale(fx, 1.2f, 0.35f).Ease(Ease::OutQuad).OnComplete(this, [this] {
        _milestoneReachedFx->SetActive(false);
    });
}

// Moves the fill and the trophy count by the same eased t: from 12 to 20 trophies, t = 0.5 shows
// 16 while the fill is halfway between its own ends. With no duration, or nothing to change, it
// writes the end values and returns without a tween.
Task<> TrophyMilestonesProgressBar::TweenSegmentAsync(float fromProgress, float toProgress, int fromTrophies,
                                                      int toTrophies, int targetTrophies, int segmentBase,
                                                      float duration, Ease ease, CancellationToken token) {
    if (duration <= 0.f || (Approximately(fromProgress, toProgress) && fromTrophies == toTrophies)) {
        SetProgress(toProgress);
        SetProgressLabel(toTrophies, targetTrophies, segmentBase);
        co_return;
    }
    _fillTween.Kill();
    _fillTween = Tween::Progress(this, duration, [=, this](float t) {
                     // An ease that overshoots would otherwise carry the fill and the count past
                     // their ends.
                     t = std::clamp(t, 0.f, 1.f);
                     SetProgress(fromProgress + t * (toProgress - fromProgress));
                     const float trophies =
                         static_cast<float>(fromTrophies) + t * static_cast<float>(toTrophies - fromTrophies);
                     SetProgressLabel(Math::RoundToInt(static_cast<double>(trophies)), targetTrophies, segmentBase);
                 }).Ease(ease);
    co_await _fillTween.Await(token);
}

// Takes the plan by value, so the coroutine keeps its own copy across each wait. With thresholds
// 10, 25 and 50, a base of 0, two fills and trophies going from 6 to 30, the label runs 6/10 to
// 10/10, 0/15 to 15/15, then 0/25 to 5/25.
Task<> TrophyMilestonesProgressBar::PlayAnimationAsync(PartyLeaderboardMilestonesAnimationPlan plan,
                                                       float animationDelay, CancellationToken token) {
    co_await Delay(animationDelay, token);
    const auto& thresholds = plan.MilestoneThresholds;
    int claimable = plan.StartingClaimableCount;
    for (int i = 0; i < plan.FillCount(); ++i) {
        const FillStart start = StartOfFill(plan, i);
        const float fromProgress = start.Progress;
        const int fromTrophies = start.Trophies;
        const int toTrophies = ThresholdOr(thresholds, i, fromTrophies);
        const int segmentBase = start.SegmentBase;
        SetProgress(fromProgress);
        SetProgressLabel(fromTrophies, toTrophies, segmentBase);
        if (i < std::ssize(plan.Rewards)) {
            SetReward(&plan.Rewards[static_cast<std::size_t>(i)]);
        }
        _haptics->PlayDuration(_fullFillDuration);
        _audio->Play("StarLevelFill");
        co_await TweenSegmentAsync(fromProgress, 1.f, fromTrophies, toTrophies, toTrophies, segmentBase,
                                   _fullFillDuration, Ease::Linear, token);

        _haptics->Play(HapticGroups::GameplayPickupLarge);
        AnimateCurrentRewardDisappear();
        PlayMilestoneReachedFx();
        // Adds one for each milestone but stops at the plan's final count: from 1 with an ending
        // count of 2, two fills give 2 and 2.
        claimable = std::min(claimable + 1, plan.EndingClaimableCount);
        SetClaimablePrizesCount(claimable);
        if (i + 1 < std::ssize(plan.Rewards)) {
            SetReward(&plan.Rewards[static_cast<std::size_t>(i + 1)]);
            // The next reward starts at scale 0 and waits 0.2 s, which leaves room for the ghost
            // of the old one to shrink.
            _rewardItem.Root->SetLocalScale(0.f);
            Tween::Scale(*_rewardItem.Root, 1.f, 0.3f).Delay(0.2f).Ease(Ease::OutBounce);
        }
        // Empties the bar before the pause, so the pause already shows the next segment: after
        // reaching 10 with 25 next, the label reads 0/15.
        SetProgress(0.f);
        SetProgressLabel(toTrophies, ThresholdOr(thresholds, i + 1, toTrophies), toTrophies);
        if (_pauseBetweenFills > 0.f) {
            co_await Delay(_pauseBetweenFills, token);
        }
    }
    const int fills = plan.FillCount();
    const FillStart start = StartOfFill(plan, fills);
    const float fromProgress = start.Progress;
    const int fromTrophies = start.Trophies;
    const int target = ThresholdOr(thresholds, fills, plan.FinalTrophies);
    const int segmentBase = start.SegmentBase;
    SetProgress(fromProgress);
    SetProgressLabel(fromTrophies, target, segmentBase);
    _haptics->PlayDuration(_partialFillDuration);
    _audio->Play("StarLevelFill");
    co_await TweenSegmentAsync(fromProgress, plan.EndingProgress, fromTrophies, plan.FinalTrophies, target, segmentBase,
                               _partialFillDuration, _partialFillEase, token);
    ApplyFinalState();
    // Set only once the last fill is done, so until then Snap can still jump to the end.
    _isCompleted = true;
}

} // namespace Corvel
