/*
 * Fills a ring toward the current prize and, when that prize is won, plays a ceremony that ends on
 * the next one. SetPrize starts it: PlayCompleted shows the tick, PlayRoulette spins the reel, and
 * RollTo moves the reel by one picture. The ceremony runs as one chain of tasks on the main token,
 * so a new prize or a reset cancels it at its next wait and puts the widgets back. SetValue may be
 * called at any point.
 */
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

namespace Corvel {

namespace {

constexpr std::array Decorations{"coin", "gem", "gift", "chests/common", "star"};
constexpr float SpinSeconds = 1.5f;
constexpr float StepSeconds = 0.1f;
constexpr float PopSeconds = 0.2f;

} // namespace

void GameplayRadialProgressBar::SetColor(const Color& color, const Color& secondaryColor) const {
    _gradient->SetFirstColor(color);
    _gradient->SetSecondColor(secondaryColor);
}

void GameplayRadialProgressBar::SetValue(float value) {
    _currentValue = value;
    // While the tick shows, the ring stays full and the new value is only stored; PlayCompleted
    // paints it afterwards.
    if (!_rouletteAboutToPlay) {
        _fill->SetFillAmount(value);
    }
}

void GameplayRadialProgressBar::CancelCurrentAnimations() {
    // A cancelled ceremony can stop at any of its waits, so the scales, the tick, the reel and the
    // title have to be put back by hand.
    ClearMainTokenSource();
    Tween::KillAll(*_checkmark);
    for (const auto& image : {_checkmark, _icon, _rouletteImage1, _rouletteImage2}) {
        HudMotion::Settle(image->Owner());
    }
    _checkmark->Owner().SetActive(false);
    _rouletteContainer->SetActive(false);
    _title->SetActive(true);
    _rouletteAboutToPlay = false;
}

void GameplayRadialProgressBar::ResetProgress() {
    CancelCurrentAnimations();
    // Without a current prize the next SetPrize counts as a first one and skips the ceremony.
    _currentPrize = nullptr;
    _icon->Owner().SetActive(false);
    SetValue(0.f);
}

void GameplayRadialProgressBar::SetPrize(Ref<GameplayMilestonesPrize> prize, bool downgrade) {
    CancelCurrentAnimations();
    // Has to be read before the new prize is stored. After a win the icon keeps the old picture
    // until the reel has stopped.
    const bool wasWon = _currentPrize && !downgrade;
    _currentPrize = std::move(prize);
    _icon->Owner().SetActive(true);
    if (wasWon) {
        PlayCompleted(InitMainTokenSource()).Forget();
    } else {
        _icon->SetSprite(CurrencySpriteHelper::GetSpriteForGameplayMilestones(*_currentPrize));
        // A cancelled ceremony may have left the ring full, so the stored value is painted again.
        SetValue(_currentValue);
    }
}

Task<> GameplayRadialProgressBar::PlayCompleted(CancellationToken token) {
    _rouletteAboutToPlay = true;
    _fill->SetFillAmount(1.f);
    HudMotion::Settle(_wave->Owner());
    // The rays fade out from 0.9 s to 1.1 s, so they vanish just as their turn ends.
    Tween::Sequence()
        .Append(Tween::LocalRotate(_wave->Owner(), {0.f, 0.f, -360.f}, 1.1f, RotateMode::Exact).Ease(Ease::Linear))
        .Join(Tween::Fade(*_wave, 1.f, PopSeconds))
        .Insert(0.9f, Tween::Fade(*_wave, 0.f, PopSeconds))
        .Target(_wave->Owner());

    Node& check = _checkmark->Owner();
    _title->SetActive(false);
    check.SetActive(true);
    Tween::Fade(*_checkmark, 1.f, PopSeconds).From(0.f);
    Tween::Scale(check, 1.f, PopSeconds).From(3.f).Ease(Ease::OutBack);
    _shockwave->Play();
    Tween::Scale(_icon->Owner(), 1.1f, 0.45f).Ease(Ease::InOutBack).Delay(0.1f);

    co_await Wait::Seconds(1.f, token);
    Tween::Scale(check, 0.f, PopSeconds).Ease(Ease::InBack);
    co_await Wait::Seconds(PopSeconds, token);
    check.SetActive(false);
    // The flag has to fall before SetValue, or the ring would stay full.
    _rouletteAboutToPlay = false;
    SetValue(_currentValue);
    co_await PlayRoulette(token);
}

Task<> GameplayRadialProgressBar::PlayRoulette(CancellationToken token) {
    _rouletteContainer->SetActive(true);
    Tween::Scale(_icon->Owner(), 0.f, PopSeconds);
    // RollTo hands the second picture's sprite to the first, so the second needs one before the
    // first roll.
    _rouletteImage2->SetSprite(NextDecoration());
    const float end = Time::Now() + SpinSeconds;
    // At 0.1 s a roll, 1.5 s leaves room for about 15 decorations; one more roll then brings in
    // the prize.
    while (Time::Now() < end) {
        co_await RollTo(NextDecoration(), token);
    }

    const Ref<Sprite> sprite = CurrencySpriteHelper::GetSpriteForGameplayMilestones(*_currentPrize);
    _stars->Play();
    co_await RollTo(sprite, token);
    _rouletteContainer->SetActive(false);
    _icon->SetSprite(sprite);
    Tween::Scale(_icon->Owner(), 1.f, PopSeconds).From(0.7f).Ease(Ease::OutBack);
    _title->SetActive(true);
}

Task<> GameplayRadialProgressBar::RollTo(Ref<Sprite> sprite, CancellationToken token) {
    // The first picture takes over what the second showed, at the place where it stopped, so the
    // jump back is not seen. The first then runs from 0 to 68 and the second from -68 to 0.
    _rouletteImage1->SetSprite(_rouletteImage2->GetSprite());
    _rouletteImage2->SetSprite(std::move(sprite));
    float y = 0.f;
    for (const auto& image : {_rouletteImage1, _rouletteImage2}) {
        Tween::KillAll(image->Owner());
        Tween::LocalMoveY(image->Owner(), y + ReelStep, StepSeconds).From(y).Ease(Ease::Linear);
        y -= ReelStep;
    }
    return Wait::Seconds(StepSeconds, std::move(token));
}

Ref<Sprite> GameplayRadialProgressBar::NextDecoration() {
    // The index carries on from the previous spin. The very first call gives index 1, and index 4
    // is followed by 0.
    _rouletteIndex = (_rouletteIndex + 1) % Decorations.size();
    return Art::Get(Decorations[_rouletteIndex]);
}

} // namespace Corvel
