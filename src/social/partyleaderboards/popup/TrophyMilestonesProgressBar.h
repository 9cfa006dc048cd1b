#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesProgression.h"

#include <optional>

namespace Corvel {

class AbstractHapticController;
class AudioManager;
class Button;
class CanvasGroup;
class Image;
class Label;
class UIButtonView;

/// The shown reward of a milestone.
struct RewardItem {
    Handle<Node> Root;
    Handle<Image> Icon;
    Handle<Label> Label;
};

/// Progress towards the next trophy milestone, with its reward and the number of rewards waiting. It replays what
/// happened since the player last looked: a full fill for each milestone reached, then the way into the next one.
class TrophyMilestonesProgressBar final : public AsyncBehaviour {
public:
    static Ref<TrophyMilestonesProgressBar> Build(Node& parent);

    Event<> OnClaimPressed;

    void SetState(const std::optional<PartyLeaderboardMilestonesAnimationPlan>& plan, bool animated,
                  float animationDelay);
    /// Ends a running animation at its last state.
    void Snap();
    bool IsCompleted() const { return _isCompleted; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void ApplyStartState();
    void ApplyFinalState();
    void SetProgress(float progress) const;
    void SetProgressLabel(int trophies, int target, int segmentBase) const;
    void SetReward(const PartyLeaderboardMilestoneReward* reward) const;
    void SetClaimablePrizesCount(int count);
    void AnimateCurrentRewardDisappear();
    void PlayMilestoneReachedFx();
    Task<> TweenSegmentAsync(float fromProgress, float toProgress, int fromTrophies, int toTrophies, int targetTrophies,
                             int segmentBase, float duration, Ease ease, CancellationToken token);
    Task<> PlayAnimationAsync(PartyLeaderboardMilestonesAnimationPlan plan, float animationDelay,
                              CancellationToken token);
    void HandleClaimClicked() { OnClaimPressed.Raise(); }

    Handle<Image> _progressBar;
    Handle<Label> _progressBarLabel;
    Handle<Node> _normalBackground;
    Handle<Node> _claimableBackground;
    Handle<Node> _notificationRoot;
    Handle<Label> _notificationText;
    RewardItem _rewardItem;
    RewardItem _rewardGhost;
    Handle<CanvasGroup> _ghostGroup;
    Handle<Node> _milestoneReachedFx;
    Handle<Button> _claimButton;
    Handle<UIButtonView> _claimClick;
    float _fullFillDuration = 0.55f;
    float _partialFillDuration = 0.4f;
    float _pauseBetweenFills = 0.1f;
    Ease _partialFillEase = Ease::OutQuad;

    CachedService<AbstractHapticController> _haptics;
    CachedService<AudioManager> _audio;
    std::optional<PartyLeaderboardMilestonesAnimationPlan> _plan;
    Tween _fillTween;
    Tween _notificationTween;
    Tween _ghostFade;
    Tween _ghostScale;
    Tween _fxTween;
    bool _isCompleted = false;
};

} // namespace Corvel
