#pragma once

#include "core/services/CachedService.h"
#include "engine/animation/AnimationCurve.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

class ChaptersController;
class Label;
class ParticleImage;
class RectTransform;
class SkinDisplayView;

struct ChaptersLevelCompletedScreenData : ScreenData {
    /// What the match that completed the levels earned.
    int EarnedCurrency = 0;
};

/// Celebrates the road levels just completed, in front of the chapter's road: the drops fly into the level panel,
/// each level plays on it with its text and confetti, the road moves on to the next level and its reward is paid;
/// the end of the road leads into the stadium. Then the home opens.
class ChaptersLevelCompletedScreenView final : public UIScreenViewWith<ChaptersLevelCompletedScreenData> {
public:
    static constexpr int BeforeLevelState = 3;
    static constexpr int CelebrationState = 4;
    static constexpr int AfterLevelState = 5;

    static Ref<ChaptersLevelCompletedScreenView> Build(Node& parent);

    bool SuppressLiveNotifications() const override { return true; }

    Task<> PlayLevelUp(int pendingRewardsCount, int earnedCurrency, CancellationToken token);
    Task<> PlayLevelUpProgressAsync(int earnedCurrency, int fromLevel, int toLevel, CancellationToken lifetimeToken);
    Task<> PlaySingleLevelCompletedAsync(int levelIndex, bool isFirstInSequence, CancellationToken token);
    Task<> ClaimRewardForLevelAsync(int levelIndex, CancellationToken token);
    void ScrollBackgroundToCompletedLevel(int completedLevelNumber, float duration, AnimationCurve ease);
    static void SetLevelNumberText(const Handle<Label>& label, int levelIndex);
    const Handle<Label>& LevelText() const { return _levelText; }

private:
    void SuspendOwnedBackgrounds() override;
    void ResumeOwnedBackgrounds() override;
    void OnOpen() override;
    void OnClose() override;
    void ResetView();
    void UpdateSkinView();
    void PlayLevelCompleteTween();
    void PlayNextLevelTween();

    CachedService<ChaptersController> _chapters;
    AnimationCurve _backgroundScrollEaseEco = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    AnimationCurve _backgroundScrollEaseSkin = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    Handle<Label> _levelText;
    Handle<Label> _levelTextTemp;
    Handle<SkinDisplayView> _skinDisplayView;
    Handle<ParticleImage> _bgVFX;
    Handle<ParticleImage> _confetti;
    Handle<RectTransform> _leftRewardAnchor;
    Handle<RectTransform> _rightRewardAnchor;
};

} // namespace Corvel
