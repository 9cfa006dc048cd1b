#pragma once

#include "core/async/AsyncBehaviour.h"
#include "economy/CurrencyAmount.h"
#include "engine/tween/Tween.h"
#include "meta/missions/daily/MissionsV2MainRewardView.h"

#include <array>

namespace Corvel {

class Button;
class CanvasGroup;
class Image;
class Label;
class MissionsV2RewardView;
class UIButtonView;
class V2Achievement;
class V2Mission;

/// One row of the missions screen: a daily mission or a lifetime achievement, with its progress and reward. A finished
/// one is claimed here; an unfinished daily mission can be swapped for another after a video.
class MissionsV2SlotView final : public AsyncBehaviour {
public:
    static constexpr float ClaimAnimationDelay = 0.8f;
    static constexpr float MinVisibleProgress = 0.13f;
    static constexpr float Height = 230.f;

    static Ref<MissionsV2SlotView> Build(Node& parent, std::string name);

    void SetData(const Handle<V2Mission>& mission, int slotIdx, bool animated);
    void SetData(const Handle<V2Achievement>& achievement);
    void ResetReplaceState();
    /// Moves the row's content to another row's place.
    Task<> Reorder(Handle<Node> target);

    bool IsClaimAnimating() const { return _isClaimAnimating; }
    bool IsAchievement() const { return _isAchievement; }
    const Handle<V2Mission>& Mission() const { return _mission; }
    const Handle<V2Achievement>& Achievement() const { return _achievement; }
    bool IsReplacePromptShown() const;
    Handle<Node> Content() const { return _missionContainer; }

    /// Where a claimed mission's card flies, and what it advances when it lands.
    Handle<MissionsV2MainRewardView> MainRewardView;
    Handle<Node> CompletionTarget;
    std::array<AchievementStepColor, 3> StepColors{};

    static void ResetStaticState() { _ongoingRv = false; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void OnApplicationPause(bool paused) override;

    void ShowDefaultState(bool showDefault);
    void UpdateRvOptionVisibility(bool visible, bool immediate);
    bool IsRvAvailable() const;
    void SetStep(int number, int colorIndex);
    void SetSlider(float ratio);

    void OnUpdateClicked();
    void OnKeepClicked();
    void OnReplaceClicked();
    void OnClaimClicked();
    Task<> PlayMissionClaimAsync(CurrencyAmount reward, CancellationToken token);
    Task<> PlayTierClaimAsync(CurrencyAmount reward, int tier, CancellationToken token);
    Task<> PlayCompletionAsync(CurrencyAmount reward, CancellationToken token);
    void ShowFlyingXp(const CurrencyAmount& reward) const;
    void ResetContainer();
    /// Stops a tier's claim animation and puts back what it had faded, scaled or turned.
    void StopClaimAnimation();

    static inline bool _ongoingRv = false;

    bool _isAchievement = false;
    Handle<V2Mission> _mission;
    Handle<V2Achievement> _achievement;
    int _slotIdx = -1;
    bool _isClaimAnimating = false;

    Handle<Node> _missionContainer;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _defaultPanelContainer;
    Handle<Node> _defaultState;
    Handle<Node> _replaceState;
    Handle<UIButtonView> _keepButton;
    Handle<UIButtonView> _replaceButton;
    Handle<Label> _missionText;
    Handle<Label> _progressText;
    Handle<Image> _missionProgress;
    Handle<Image> _iconImage;
    Handle<MissionsV2RewardView> _rewardView;
    Handle<Node> _rewardFrame;
    Handle<Node> _claimPanelContainer;
    Handle<CanvasGroup> _claimPanelFade;
    Handle<Button> _claimButton;
    Handle<UIButtonView> _claimButtonView;
    Handle<Label> _claimMissionText;
    Handle<Image> _claimIconImage;
    Handle<MissionsV2RewardView> _claimRewardView;
    Handle<Node> _updateButton;
    Handle<UIButtonView> _updateButtonView;
    Handle<CanvasGroup> _updateButtonCanvas;
    Handle<Node> _stepContainerGroup;
    Handle<Label> _stepText;
    Handle<Image> _stepBackground;
    Handle<Image> _stepOutline;
    Handle<Image> _stepShiny;
    Handle<Node> _checkmarkImage;
    Handle<Image> _checkmarkShiny;
    Tween _rvFade;
};

} // namespace Corvel
