/*
 * Slides, fills and colours the plain progress bar. The timed setters end in the instant SetValue,
 * which writes the fill's width, the label and _currentValue together, so a new animation starts
 * from the value on screen. Show and Hide share one slide tween and one flag. The canvas goes on
 * before the slide in, and off when the slide out has arrived.
 */
#include "ui/progress/LevelProgressView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "meta/bonus/BonusGameController.h"
#include "skins/model/SkinModel.h"
#include "ui/texts/PercentageTextView.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float SlideSeconds = 0.2f;
constexpr float ShownY = 0.f;
constexpr float OutY = 500.f;
/// Below the top of the screen. At the level's end, the header is above the bar.
constexpr float GameplayY = -100.f;
constexpr float LevelEndY = -270.f;
/// The label stops short of the bonus balloon.
constexpr float MaxTextX = LevelProgressView::MaxFillWidth - 110.f;
constexpr float BalloonSeconds = 0.5f;

} // namespace

void LevelProgressView::Show(bool instantly) {
    // The exchange stores the new state and returns the old one, so a second Show restarts neither
    // the slide nor the balloon's pop.
    if (std::exchange(_isShowing, true)) {
        return;
    }
    _canvas->SetEnabled(true);
    SlideTo(ShownY, instantly, [] {});
    if (OffersBonusGame()) {
        ShowBonusGameBalloon(instantly);
    }
}

void LevelProgressView::Hide(bool instantly) {
    // The flag starts as true, so the Hide in OnWake passes this check and really puts the bar
    // away.
    if (std::exchange(_isShowing, false)) {
        SlideTo(OutY, instantly, [this] {
            _canvas->SetEnabled(false);
            HideBonusGameBalloon();
        });
    }
}

void LevelProgressView::SlideTo(float y, bool instantly, Action onArrived) {
    // One slide at a time: a Hide still on its way would otherwise switch off the canvas of a
    // newer Show.
    _slide.Kill();
    _slide = Tween::AnchoredMoveY(RectTransform::Of(Owner()), y, SlideSeconds).OnComplete(this, std::move(onArrived));
    // Completing the tween, instead of placing the bar by hand, lets the instant case end through
    // the same onArrived step.
    if (instantly) {
        _slide.Complete();
    }
}

void LevelProgressView::SetValue(float fraction) {
    _currentValue = fraction;
    // The width is held between 0 and 868, but the label gets the raw value: 1.2 gives a full bar
    // and the number 120.
    const float width = Math::Clamp01(fraction) * MaxFillWidth;
    _fillRect->SetSize(HorizontalAxis, width);
    _fillRect->Owner().SetActive(width > 0.f);
    _percentageText->SetValue(Math::RoundToInt(fraction * 100.f));
    RectTransform& label = RectTransform::Of(_percentageText->Owner());
    // The label follows the fill's end up to 868 - 110 = 758. At 0.5 it stands at 434; at 0.9 the
    // fill is 781.2 wide and the label stays at 758.
    Transforms::SetAnchoredX(label, std::min(width, MaxTextX));
}

void LevelProgressView::SetValue(float fraction, float duration, Ease ease, float originalZonePercent) {
    SetValueAsync(fraction, duration, false, ease, originalZonePercent, {}).Forget();
}

Task<> LevelProgressView::SetValueAsync(float fraction, float duration, bool /*isOverfill*/, Ease ease,
                                        float /*originalZonePercent*/, CancellationToken token) {
    // This comes before the instant case too, or a running tween would overwrite the new value on
    // its next step.
    _valueTween.Kill();
    if (duration <= 0.f) {
        SetValue(fraction);
        return {};
    }
    _valueTween = Tween::Value(this, _currentValue, fraction, duration, [this](float value) { SetValue(value); });
    return _valueTween.Ease(ease).Await(std::move(token));
}

void LevelProgressView::SetBest(float percent, float duration) {
    const Vector2 range = BestMinMaxVisibleRange();
    Node& mark = _bestIndicator->Owner();
    // Both ends of the range are left out: with {5, 100} the mark is hidden at 5 and at 100, while
    // 50 shows it at 434.
    mark.SetActive(percent > range.x && percent < range.y);
    Tween::KillAll(mark);
    const Tween move = Tween::AnchoredMoveX(*_bestIndicator, percent / 100.f * MaxFillWidth, std::max(duration, 0.f));
    if (duration <= 0.f) {
        move.Complete();
    }
}

void LevelProgressView::SetSkin(const SkinModel& skinModel) {
    const Color base = skinModel.GetCountryColors().Fill;
    _fillTopImage->SetColor(base);
    // A skin's own shadow colour wins. Otherwise the base is shifted by the designed step from top
    // to back, which in red is 201 - 255, so the back comes out darker.
    _fillBackImage->SetColor(skinModel.OverrideHudShadowColor() ? skinModel.HudShadowColor()
                                                                : base + (BackColor - TopColor));
    _fillOverlayImage->SetColor(skinModel.OverrideHudSpecularColor() ? skinModel.HudSpecularColor()
                                                                     : base + (OverlayColor - BackColor));
}

void LevelProgressView::SetRect(LevelProgressViewType type) {
    _content->SetAnchoredPosition({0.f, type == LevelProgressViewType::Gameplay ? GameplayY : LevelEndY});
}

void LevelProgressView::SetSortingOrder(int order) {
    _canvas->SetSortingOrder(order);
}

Vector3 LevelProgressView::PostFillPosition() const {
    // The fill's pivot is at its left end, so its width is also the local x of its right end,
    // which is then turned into a world position.
    return _fillRect->Owner().TransformPoint({_fillRect->Size().x, 0.f, 0.f});
}

Vector3 LevelProgressView::PostTextPosition() const {
    return _percentageText->Owner().Position();
}

bool LevelProgressView::OffersBonusGame() {
    const auto match = ServiceController::TryGet<GameplayController>();
    // The match is tested before it is used, since the service can be absent.
    return BonusGameController::IsEnabled() && match && match->IsInGame();
}

void LevelProgressView::ShowBonusGameBalloon(bool instantly) const {
    _bonusGameBalloonCheck->Owner().SetActive(false);
    _bonusGameBalloon->SetActive(true);
    Tween::KillAll(*_bonusGameBalloon);
    // A pop that was killed partway may have left the balloon small, so the scale is reset for the
    // instant case as well.
    _bonusGameBalloon->SetLocalScale(1.f);
    if (!instantly) {
        Tween::Scale(*_bonusGameBalloon, 1.f, BalloonSeconds).From(0.f).Ease(Ease::OutBack);
    }
}

void LevelProgressView::HideBonusGameBalloon() const {
    _bonusGameBalloon->SetActive(false);
}

Tween LevelProgressView::AnimateBonusGameCheckmark() const {
    if (!OffersBonusGame()) {
        return {};
    }
    Node& check = _bonusGameBalloonCheck->Owner();
    check.SetActive(true);
    // The 0.1 s fade and the 0.25 s shrink start together, and the balloon's 0.2 s punch follows
    // the longer of them, 0.45 s in total. The tick's node is already active by now, but the
    // sequence waits for the caller.
    return Tween::Sequence()
        .Append(Tween::Fade(*_bonusGameBalloonCheck, 1.f, 0.1f).From(0.f))
        .Join(Tween::Scale(check, 1.f, 0.25f).From(1.4f).Ease(Ease::Linear))
        .Append(Tween::PunchScale(*_bonusGameBalloon, Vector3(-0.1f), 0.2f, 0, 0.f))
        .Pause();
}

} // namespace Corvel
