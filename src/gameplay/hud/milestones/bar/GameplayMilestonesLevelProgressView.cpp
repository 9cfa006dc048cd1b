/*
 * Moves the bar on and off the screen and draws a value between 0 and 1 as fill, percentage text
 * and, where there is one, a ring. Each drawn value goes through ApplyValue, whether it is set at
 * once or comes from a running tween. _slide holds the bar's vertical movement and _virtualTween
 * the value's, and each is killed before its successor starts. _animatedValue remembers what was
 * last drawn, so an interrupted change continues from there.
 */
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"
#include "gameplay/match/GameplayController.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Kit.h"
#include "ui/progress/ProgressDividerView.h"
#include "ui/texts/PercentageTextView.h"
#include "utils/extensions/Transforms.h"

#include <utility>

namespace Corvel {

namespace {

/// From the top of the screen. At the level's end the header is above the bar.
constexpr float OutY = 400.f;
constexpr float GameplayY = -100.f;
constexpr float LevelEndY = -290.f;
constexpr float SlideSeconds = 0.2f;
constexpr float CustomShowSeconds = 0.45f;
constexpr float CustomShowDelay = 0.1f;
constexpr float TrailFillDelay = 0.5f;
/// The percentage follows the fill, but stays this far from the bar's ends.
constexpr float TextMargin = 44.f;
// Wider than the left margin. On an 868 wide bar the text's x stays between 44 and 728.
constexpr float TextEndMargin = 140.f;
constexpr float GlowingGain = 0.01f;
constexpr int MostSkippedFrames = 4;
/// A change of this many points is drawn in every frame.
constexpr float SmoothChange = 2.5f;

/// 0.53f times 100 falls just short of 53.
int WholePercent(float fraction) {
    // The small addend lifts 52.999997 to 53, yet 52.9 still gives 52.
    return Math::FloorToInt(static_cast<double>(fraction) * 100. + 1e-4);
}

// Small changes are redrawn less often. A change of 0.01 is 1 point, so 4 * (1 - 0.4) = 2.4 gives
// 2 skipped frames and every third one is drawn. From 2.5 points up nothing is skipped.
int FramesToSkip(float change) {
    return Math::RoundToInt(MostSkippedFrames * (1.f - Math::Clamp01(std::abs(change) * 100.f / SmoothChange)));
}

} // namespace

void GameplayMilestonesLevelProgressView::OnWake() {
    // OnUpdate does nothing but work through staged prizes, so the other designs go without it.
    SetEnabled(_style.UseStagedMilestoneReach);
    Hide(/*instantly=*/true);
}

// Show, Hide and SetPosition share this one slide, so two of them can't pull the bar in different
// directions. A Show that comes during a Hide thereby ends the slide that would have switched the
// canvas off.
Tween GameplayMilestonesLevelProgressView::SlideTo(float y, float seconds) {
    _slide.Kill();
    _slide = Tween::AnchoredMoveY(RectTransform::Of(Owner()), y, seconds).Unscaled();
    return _slide;
}

void GameplayMilestonesLevelProgressView::Show(bool instantly) {
    // Done ahead of the early return, so a repeated Show still swaps bar and ring.
    UpdateRadialProgressBarState();
    if (std::exchange(_isShowing, true)) {
        return;
    }
    // Leftovers of an earlier glow or text animation are cleared before the canvas is drawn again.
    _glow->Fade(0.f, 0.f);
    HudMotion::Settle(_percentageTextView->Owner());
    _canvas->SetEnabled(true);
    if (instantly) {
        SlideTo(GameplayY, SlideSeconds).Complete();
    } else if (_style.UseCustomShowAnimation) {
        SlideTo(GameplayY, CustomShowSeconds).Delay(CustomShowDelay).Ease(Ease::OutBack, 0.9f);
    } else {
        SlideTo(GameplayY, SlideSeconds);
    }
}

void GameplayMilestonesLevelProgressView::Hide(bool instantly) {
    if (!std::exchange(_isShowing, false)) {
        return;
    }
    // The canvas stays on until the bar has left the screen. Switching it off earlier would cut
    // the slide short.
    const Tween slide = SlideTo(OutY, SlideSeconds).OnComplete(this, [this] { _canvas->SetEnabled(false); });
    if (instantly) {
        slide.Complete();
    }
}

bool GameplayMilestonesLevelProgressView::IsRadial() const {
    const auto& reskin = FeatureManager::Configuration().GameplayReskin;
    return _radialProgressBar && reskin.IsEnabled() && reskin.Config().RadialFillbar;
}

void GameplayMilestonesLevelProgressView::UpdateRadialProgressBarState() const {
    const auto match = ServiceController::TryGet<GameplayController>();
    if (!_radialProgressBar || !match) {
        return;
    }
    // Exactly one of ring and bar is active after this. Waiting for a revive brings the bar back.
    const bool showsRing = IsRadial() && match->IsInGame() && !match->IsWaitingForRevive();
    _radialProgressBar->Owner().SetActive(showsRing);
    _bar->SetActive(!showsRing);
}

// Draws one value without touching running tweens, which lets the value's own tween call it on its
// way.
void GameplayMilestonesLevelProgressView::ApplyValue(float fraction) {
    // For 0.537 the top bar mode hands the text 53.7 and keeps 0.53 as the current value. The
    // other mode hands it 53 and keeps 0.537.
    if (_showPercentageInTopBarConfig) {
        _percentageTextView->SetFloatValue(fraction * 100.f);
        _currentValue = static_cast<float>(WholePercent(fraction)) / 100.f;
    } else {
        _percentageTextView->SetValue(WholePercent(fraction));
        _currentValue = fraction;
    }
    // While the main fill trails, its width belongs to the tween in SetValueAsync. Writing it here
    // would pull it forward to the percentage.
    if (!FillTrails()) {
        _fillRect->SetSizeDelta(FillSize(fraction));
        _leadFillRect->SetSizeDelta(FillSize(fraction));
    }
    _animatedValue = fraction;

    RectTransform& text = RectTransform::Of(_percentageTextView->Owner());
    const float x = std::clamp(FillSize(fraction).x, TextMargin, _style.InlayWidth - TextEndMargin);
    Transforms::SetAnchoredX(text, x);
    if (_radialProgressBar) {
        _radialProgressBar->SetValue(GetNormalizedRadialFill(_currentValue));
    }
}

void GameplayMilestonesLevelProgressView::SetValue(float fraction) {
    // Running tweens go first, or their next step would overwrite the value set here.
    Tween::KillAll(_fillRect->Owner());
    _virtualTween.Kill();
    ApplyValue(fraction);
    // ApplyValue leaves the widths alone while the fill trails, so an immediate change has to
    // write them itself.
    _fillRect->SetSizeDelta(FillSize(fraction));
    _leadFillRect->SetSizeDelta(FillSize(fraction));
}

void GameplayMilestonesLevelProgressView::SetValue(float fraction, float duration, Ease ease,
                                                   float originalZonePercent) {
    SetValueAsync(fraction, duration, /*isOverfill=*/false, ease, originalZonePercent, {}).Forget();
}

Task<> GameplayMilestonesLevelProgressView::SetValueAsync(float fraction, float duration, bool /*isOverfill*/,
                                                          Ease ease, float originalZonePercent,
                                                          CancellationToken token) {
    // Without a duration the fraction itself is shown, and originalZonePercent plays no part.
    if (duration <= 0.f) {
        SetValue(fraction);
        return {};
    }
    Tween::KillAll(_fillRect->Owner());
    _virtualTween.Kill();
    _currentValue = fraction;
    // A gain of more than one point lights the glow. Losses and smaller gains leave it as it is.
    if (fraction - _animatedValue > GlowingGain) {
        _glow->Fade(1.f, 1.f);
    }
    // In the top bar mode an originalZonePercent of 53.7 makes the target 0.537 whatever the
    // fraction says. Zero or less falls back to the fraction.
    const float target =
        _showPercentageInTopBarConfig && originalZonePercent > 0.f ? originalZonePercent / 100.f : fraction;
    // The pale fill takes its final width at once, and the main one sets off half a second later.
    // It therefore arrives after the percentage does.
    if (FillTrails()) {
        _leadFillRect->SetSizeDelta(FillSize(target));
        Tween::SizeDelta(*_fillRect, FillSize(target), duration).Ease(ease).Delay(TrailFillDelay);
    }
    // The count sits behind a shared pointer, so copies of the callback go on with the same count,
    // and the lambda can change it without being mutable.
    const auto draw = [this, toSkip = FramesToSkip(target - _animatedValue),
                       skipped = std::make_shared<int>(0)](float value) {
        if (++*skipped > toSkip) {
            *skipped = 0;
            ApplyValue(value);
        }
    };
    _virtualTween =
        Tween::Value(this, _animatedValue, target, duration, draw).Ease(ease).OnComplete(this, [this, target] {
            // The last step may have been one of the skipped ones, so the exact target is drawn at
            // the end.
            ApplyValue(target);
            _glow->Fade(0.f, 0.25f);
        });
    // The task follows the percentage's tween. With a trailing fill it can finish while the main
    // fill is still on its way.
    return _virtualTween.Await(std::move(token));
}

void GameplayMilestonesLevelProgressView::SetBest(float percent, float duration) {
    const Vector2 range = BestMinMaxVisibleRange();
    const float x = FillSize(percent / 100.f).x;
    // Both bounds are exclusive: with 5 and 100, a best of 5 or of 100 hides the mark.
    _bestIndicator->Owner().SetActive(percent > range.x && percent < range.y);
    Tween::KillAll(_bestIndicator->Owner());
    if (duration > 0.f) {
        Tween::AnchoredMoveX(*_bestIndicator, x, duration);
    } else {
        _bestIndicator->SetAnchoredPosition({x, 0.f});
    }
}

void GameplayMilestonesLevelProgressView::SetSkin(const SkinModel& skinModel) {
    const Color color = skinModel.GetCountryColors().Fill;
    _fillImage->SetTone(Kit::Tone::From(color));
    _glow->SetColor(color);
    // IsRadial is false when no ring was built, so it also guards the pointer.
    if (IsRadial()) {
        _radialProgressBar->SetColor(skinModel.ZoneColor(), skinModel.ZoneShadowColor());
    }
}

// Changes state without moving the bar, which is SetPosition's part. At the level's end FillTrails
// turns false, and both fills then follow the value together.
void GameplayMilestonesLevelProgressView::SetRect(LevelProgressViewType type) {
    _isLevelEnd = type == LevelProgressViewType::LevelEnd;
    for (const Icon& icon : _prizeViews) {
        icon->SetLevelEnd(_isLevelEnd);
    }
}

void GameplayMilestonesLevelProgressView::SetPosition(LevelProgressViewType type) {
    SlideTo(type == LevelProgressViewType::LevelEnd ? LevelEndY : GameplayY, SlideSeconds);
}

void GameplayMilestonesLevelProgressView::SetSortingOrder(int order) {
    _canvas->SetSortingOrder(order);
}

Vector3 GameplayMilestonesLevelProgressView::PostFillPosition() const {
    // The fill's pivot is on its left edge, so its width as a local x is the tip of the fill.
    return _fillRect->Owner().TransformPoint({_fillRect->Size().x, 0.f, 0.f});
}

Vector3 GameplayMilestonesLevelProgressView::PostTextPosition() const {
    return _percentageTextView->Owner().Position();
}

} // namespace Corvel
