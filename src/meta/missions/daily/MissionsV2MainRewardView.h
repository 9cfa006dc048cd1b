#pragma once

#include "core/async/AsyncBehaviour.h"
#include "economy/CurrencyAmount.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class MainRewardController;
class RectTransform;

/// How one kind of reward is dressed on the main reward track. For a chest, the quantity is the chest type.
struct RewardBackgroundSet {
    CurrencyAmount RewardType{};
    std::string Background;
    std::string Pattern;
    Color BackgroundColor = Colors::White;
    Color PedestalColor = Colors::White;
    Color PedestalOutlineColor = Colors::White;
};

/// The colours of an achievement's tier badge.
struct AchievementStepColor {
    Color MainColor = Colors::White;
    Color OutlineColor = Colors::White;
};

/// The main reward track above the daily missions: a bar that fills by one for each claimed mission, and then pays.
class MissionsV2MainRewardView final : public AsyncBehaviour {
public:
    static constexpr float FadeSeconds = 0.1f;
    static constexpr float GainSeconds = 0.3f;

    static Ref<MissionsV2MainRewardView> Build(Node& parent);

    void SetData(const Handle<MainRewardController>& mainReward);
    void OnClosed();
    void SetEnabled(bool enabled, bool animated);
    void Refresh();
    /// Where an earned reward flies from.
    void RefreshRewardPosition();
    /// One claimed mission's card has reached the bar.
    void PlayProgressGain();

    std::vector<RewardBackgroundSet> RewardBackgrounds;
    RewardBackgroundSet FallbackRewardBackground;

private:
    void OnDispose() override;
    void OnRewardEarned(CurrencyAmount reward, const Handle<RectTransform>& position);
    Task<> ClaimAsync(CancellationToken token);
    void SetNextReward();
    void SetRewardVisuals(const CurrencyAmount& reward);
    const RewardBackgroundSet& BackgroundFor(const CurrencyAmount& reward) const;
    void ShowProgress();

    Handle<MainRewardController> _mainReward;
    int _progress = 0;
    int _goal = 1;
    bool _isClaiming = false;
    bool _canClaim = false;

    Handle<Image> _icon;
    Handle<Image> _chestIcon;
    Handle<Label> _quantity;
    Handle<Image> _progressSlider;
    Handle<Label> _progressText;
    Handle<CanvasGroup> _canvasGroup;
    Handle<CanvasGroup> _rewardIconGroup;
    Handle<Node> _progressBarContainer;
    Handle<Image> _backgroundImage;
    Handle<Image> _patternImage;
    Handle<Image> _pedestalImage;
    Handle<Image> _pedestalOutlineImage;
    Tween _slider;
    Tween _fade;
};

} // namespace Corvel
