#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "engine/assets/AssetReference.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/ChapterDataModel.h"

#include <limits>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class ParticleEmitter;
class RectTransform;
class UIButtonView;

/// The home's panel in the chapter: the season's title, the progress inside the current level as a bar and as points
/// over its cost, the next level's number and the next reward on the road. At the stadium it shows the stadium's
/// points and the world rank or medal. A tap opens the season's road, or the leaderboard at the stadium.
class ChaptersLevelPanelView final : public AsyncBehaviour {
public:
    static constexpr const char* ProgressFormat = "{0}<size=80%>/</size>{1}";
    /// A part-filled bar keeps between 8 % and 92 % of its length.
    static constexpr float BordersMargin = 0.08f;
    static constexpr float SegmentSeconds = 0.35f;

    static Ref<ChaptersLevelPanelView> Build(Node& parent);

    /// Where the claimed rewards and the season currency fly to.
    Handle<RectTransform> RewardIconTransform() const;
    Handle<RectTransform> CurrencyIconTransform() const;

    /// Slides in or out.
    void SetEnabled(bool enabled, bool instant);
    void SetValue(bool instant);
    /// Shows the controller's level and points, from what is shown unless `instant`.
    Task<> SetValueAsync(bool instant);
    void Refresh();
    /// Reads the controller again and fills the bar quickly.
    Task<> RefreshAsync();
    /// Shows one level and its points at once, leaving any completed state.
    void PrepareLevel(int levelIndex, int points);
    /// Fills one level's bar up to `points`; a `duration` of 0 is the usual segment's.
    Task<> FillLevelToAsync(int levelIndex, int points, CancellationToken token, float duration = 0.f);
    /// Fills one level to its cost and holds the completed look.
    Task<> CompleteLevelAsync(int levelIndex, CancellationToken token);
    void StartHit();
    void StopHit();

    int DisplayedLevel() const { return _displayedLevel; }
    int DisplayedPoints() const { return _displayedPoints; }
    /// The bar's value, 0..1.
    float DisplayedFill() const;
    /// For tests: the map from a level's points and cost to the bar.
    static float FillFor(float points, int threshold);

private:
    void OnWake() override;
    void OnDispose() override;

    Task<> StartAsync();
    void Initialize();
    void OnProgressionModeChanged(ProgressionMode mode);
    void ResetVisuals(bool instant);
    void ApplyProgress(int level, int points);
    void ApplyLabels(int level, int points, int threshold);
    void ApplyFill(float points, int threshold);
    void ApplyReward(int fromLevelIndex);
    Task<> LoadRewardIconAsync(int rewardLevelIndex, bool isStadium);
    void ClearRewardIcon();
    Task<> AnimateSegmentAsync(int level, int fromPoints, int toPoints, CancellationToken token, float duration);
    void StopCompletedState();
    void KillFillTween();
    void PlayLevelCompletedTween();
    void StopLevelCompletedTween();
    void CacheShownAnchoredY();
    void SetAnchoredY(float y);
    void OnClick();

    Tween _fillTween;
    Tween _slideTween;
    Tween _modeTween;
    Tween _completedTween;
    Tween _iconTween;
    int _displayedLevel = 0;
    int _displayedPoints = 0;
    int _loadedRewardLevelIndex = std::numeric_limits<int>::min();
    bool _hasDisplayedValue = false;
    bool _holdingCompletedState = false;
    float _shownAnchoredY = 0.f;
    bool _hasShownAnchoredY = false;
    bool _initialized = false;

    Handle<CanvasGroup> _canvasGroup;
    Handle<RectTransform> _rectTransform;
    Handle<Node> _body;
    Handle<ParticleEmitter> _hitParticles;
    Handle<Image> _fillSlider;
    Handle<Image> _currencyIcon;
    Handle<Label> _title;
    Handle<Label> _currencyText;
    Handle<Label> _nextLevelNumberText;
    Handle<Label> _rewardLevelText;
    Handle<Image> _rewardIcon;
    Handle<Image> _medalIcon;
    Handle<UIButtonView> _hitbox;
    Handle<Node> _nextLevelContainer;
    Handle<Node> _completedGlow;
    float _fillValue = 0.f;

    float _quickFillDuration = 0.2f;
    float _panelSlideDuration = 0.2f;
    float _panelSlideOffset = 150.f;
    Ease _fillEase = Ease::OutSine;
    AssetReference _stadiumIconRef{"ChaptersStadiumIcon"};

    AsyncWatcher _iconSwapAsync;
};

} // namespace Corvel
