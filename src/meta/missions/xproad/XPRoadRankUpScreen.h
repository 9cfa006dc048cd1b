#pragma once

#include "core/async/AsyncBehaviour.h"
#include "economy/CurrencyAmount.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <optional>
#include <vector>

namespace Corvel {

class Animator;
class CanvasGroup;
class Image;
class Label;
class NoThanksView;
class ParticleImage;
class RectTransform;
class XPRoadProgressView;
class XPRoadRankLabelView;
class XPRoadTransitionSender;
struct AnimationEvent;
enum class HapticGroups;

/// One reward card of the rank-up screen.
class XPRoadPrizeView final : public Component {
public:
    static Ref<XPRoadPrizeView> Build(Node& parent);

    void SetData(CurrencyAmount reward, int index);

private:
    Handle<Label> _prizeText;
    Handle<Image> _prizeIcon;
    Handle<Image> _background;
    Handle<CanvasGroup> _group;
    Handle<RectTransform> _panel;
};

/// Gives the badge's graphics materials of their own, so that its animation can tint them alone.
class XPRoadBadgeMaterialAnimator final : public Component {
public:
    void UpdateMaterials();

private:
    void OnDestroy() override { Undo(); }
    void Undo();

    std::vector<Handle<Component>> _changed;
};

/// The overlay of the XP road screen that celebrates the steps reached since the last visit, and claims them: the
/// badge changes from the previous step's to the new one, the rewards are laid out, and on continue they are granted
/// and the badge and label fly into the current step of the list.
class XPRoadRankUpScreen final : public AsyncBehaviour {
public:
    static Ref<XPRoadRankUpScreen> Build(Node& parent, Handle<XPRoadProgressView> progressView);

    void Show(std::vector<XPRoadStepModel> completedSteps, const XPRoadStepModel& prevStep, Action onAnimationComplete);
    void Continue();

    // Called by the badge's clips.
    void OnRanked();
    void HapticDuration(float duration) const;
    void HapticTrigger(HapticGroups group) const;
    void HapticTriggerForStars(HapticGroups group);

private:
    void OnStart() override;
    void OnDispose() override;
    bool Play();
    void OnAnimationEvent(const AnimationEvent& event);
    bool ClaimRewards();
    Task<> CloseRankUpScreen(float delay, bool hideHeader, CancellationToken token);
    Task<> HapticsForStars(HapticGroups group, int count, CancellationToken token);
    void CollectRewards();
    void ShowRanks();
    void ShowStars(int starLevel) const;

    std::vector<XPRoadStepModel> _completedSteps;
    std::vector<CurrencyAmount> _rewards;
    Action _onAnimationComplete;
    const XPRoadRankModel* _currentRank = nullptr;
    const XPRoadRankModel* _previousRank = nullptr;
    std::optional<XPRoadStepModel> _currentStep;
    std::optional<XPRoadStepModel> _previousStep;
    bool _canContinue = false;
    Handle<Animator> _animator;
    Handle<ParticleImage> _backgroundRush;
    Handle<XPRoadRankLabelView> _rankLabel;
    Handle<XPRoadProgressView> _progressView;
    Handle<NoThanksView> _continueButton;
    Handle<CanvasGroup> _badgeGroup;
    Handle<CanvasGroup> _screenGroup;
    Handle<CanvasGroup> _backgroundGroup;
    Handle<Node> _previousRankContainer;
    Handle<Image> _nextRankIcon;
    Handle<Image> _nextRankDisc;
    Handle<XPRoadTransitionSender> _badgeSender;
    Handle<XPRoadTransitionSender> _labelSender;
    std::vector<Handle<Image>> _stars;
    Handle<XPRoadBadgeMaterialAnimator> _badgeMaterialAnimator;
    Handle<Node> _prizeContainer;
    Handle<Label> _topPlayersText;
    Handle<RectTransform> _badgeRect;
    float _badgeDefaultY = 0.f;
    float _badgePrizeY = 0.f;
    Tween _fade;
    Tween _topPlayersMove;
};

} // namespace Corvel
