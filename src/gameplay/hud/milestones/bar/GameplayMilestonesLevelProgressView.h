/*
 * Declares a progress bar whose fill, percentage and prize icons share one scale, where 1 is the
 * full InlayWidth. Build picks a Style for the design, and the other methods branch on that style
 * instead of on the design. Values come in through SetValue and SetValueAsync. Prizes come in
 * through SetPrizes and are then marked by PrizeReached and PrizeLose. In staged designs the two
 * meet in OnUpdate, which holds a reached prize back until the fill has come to its place.
 */
#pragma once

#include "core/signals/GameMode.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"
#include "ui/progress/ILevelProgressView.h"
#include "ui/progress/LevelProgressController.h"

#include <vector>

namespace Corvel {

class Canvas;
class GameplayRadialProgressBar;
class Image;
class ParticleImage;
class PercentageTextView;
class ProgressDividerView;
class RectTransform;
class SkinModel;

namespace Kit {
class Plate;
}

/// The progress bar with the match's prizes along it.
class GameplayMilestonesLevelProgressView final : public Component, public ILevelProgressView {
public:
    /// What tells the bar's designs apart.
    struct Style {
        // The length that stands for 100 percent. Fill, best mark, percentage and prize places are
        // all scaled by it.
        float InlayWidth = 868.f;
        float Height = 48.f;
        Color Track{};
        /// Clear for none.
        Color Rim = Colors::Clear;
        MilestoneIconStyle Icon{};
        /// A pale fill jumps ahead, and the main one follows.
        bool UseDoubleFill = false;
        /// A prize waits for the fill to arrive before it celebrates.
        bool UseStagedMilestoneReach = false;
        // Without it PlayLevelEndReach returns a finished task and plays nothing.
        bool PlayReachOnLevelEnd = false;
        bool UseCustomShowAnimation = false;
        bool HasRadialBar = false;
    };

    /// It starts hidden.
    static Ref<GameplayMilestonesLevelProgressView> Build(Node& parent, LevelProgressDesign design);

    void Setup() override {}
    void Show(bool instantly) override;
    void Hide(bool instantly) override;
    void SetValue(float fraction) override;
    void SetValue(float fraction, float duration, Ease ease, float originalZonePercent) override;
    Task<> SetValueAsync(float fraction, float duration, bool isOverfill, Ease ease, float originalZonePercent,
                         CancellationToken token) override;
    // During an animated change this moves along with the drawn value. In the top bar mode it is
    // rounded down to whole percents there.
    float GetValue() const { return _currentValue; }
    void SetBest(float percent, float duration) override;
    void SetSkin(const SkinModel& skinModel) override;
    void SetRect(LevelProgressViewType type) override;
    void SetPosition(LevelProgressViewType type);
    void SetSortingOrder(int order) override;
    Vector3 PostFillPosition() const override;
    Vector3 PostTextPosition() const override;
    // In percent. SetBest treats both ends as exclusive.
    Vector2Int BestMinMaxVisibleRange() const override { return {5, 100}; }
    bool IsRadial() const;
    /// The ring stands in for the bar only while the player is steering.
    void UpdateRadialProgressBarState() const;

    // The prizes: GameplayMilestonesLevelProgressView.prizes.cpp

    void OnGameStart(GameMode mode);
    void SetPrizes(const MilestonePrizes& prizes);
    void PrizeReached(const Ref<GameplayMilestonesPrize>& prize);
    void PrizeLose(const Ref<GameplayMilestonesPrize>& prize);
    /// By rising place.
    const std::vector<Handle<GameplayMilestonesPrizeView>>& PrizeViews() const { return _prizeViews; }
    // The icon with the highest place, reached or not, or null when there are no icons.
    Handle<Node> LatestMilestoneTransform() const;
    Task<> PlayLevelEndReach(Ref<GameplayMilestonesPrize> prize, CancellationToken token);
    void PopCrown() const;
    /// Points out those that are still to be won.
    void BlinkPrizes() const;
    void HidePrizes() const;

private:
    using Icon = Handle<GameplayMilestonesPrizeView>;

    void OnWake() override;
    void OnUpdate() override;
    Tween SlideTo(float y, float seconds);
    void ApplyValue(float fraction);
    // For 0.5 on the default style this gives 434 by 48. The fraction isn't clamped here.
    Vector2 FillSize(float fraction) const { return {fraction * _style.InlayWidth, _style.Height}; }
    // At the level's end both fills move together, even in a design with two.
    bool FillTrails() const { return _style.UseDoubleFill && !_isLevelEnd; }
    float GetNormalizedRadialFill(float value) const;
    void UpdateRadialProgressBar(bool downgrade) const;
    // Null for a prize without an icon, such as a hidden one, so callers have to check.
    Icon IconOf(const Ref<GameplayMilestonesPrize>& prize) const;
    // Depends on _prizeViews being sorted by place. Null once every shown prize is reached.
    Icon FirstUnreached() const;
    void UpdateUpcomingMilestone() const;
    // The bar's own punch is optional, so that a batch of prizes can shake it once.
    void PlayPrizeReached(GameplayMilestonesPrizeView& icon, bool playBarFeedback) const;
    void PlayNextStagedPrize();

    Style _style;
    Handle<Canvas> _canvas;
    Handle<Node> _bar;
    Handle<RectTransform> _fillRect;
    Handle<RectTransform> _leadFillRect;
    Handle<Kit::Plate> _fillImage;
    Handle<Image> _pulse;
    Handle<ParticleImage> _barFullBurst;
    Handle<PercentageTextView> _percentageTextView;
    Handle<Node> _prizesContainer;
    Handle<RectTransform> _bestIndicator;
    Handle<ProgressDividerView> _glow;
    Handle<GameplayRadialProgressBar> _radialProgressBar;

    // Sorted by place at the end of SetPrizes. The search for the next prize and the ring's range
    // rely on that order.
    std::vector<Icon> _prizeViews;
    // Reached prizes that haven't celebrated yet, also by rising place. They are handles to icons
    // in _prizeViews, so both lists are emptied together.
    std::vector<Icon> _stagedPrizes;
    Tween _slide;
    Tween _virtualTween;
    // The last drawn fraction, unrounded. The next tween starts from it.
    float _animatedValue = 0.f;
    float _currentValue = 0.f;
    // The earliest time at which the next staged prize may celebrate.
    float _nextStagedReachTime = 0.f;
    // True from the first celebration of a batch until the queue is empty and no icon is still
    // playing.
    bool _isStagedBatchStarted = false;
    // Starts as true although the bar starts hidden. Otherwise the Hide call in OnWake would
    // return early and leave the bar on the screen.
    bool _isShowing = true;
    bool _isLevelEnd = false;
    // Chosen in OnGameStart for the whole match. It decides how the percentage is rounded and
    // whether originalZonePercent counts.
    bool _showPercentageInTopBarConfig = false;
};

} // namespace Corvel
